#pragma once

#include "platform/base/ValuesByType.h"

// What the platform layers keep for the run: the drive table, the settings files read, the
// readable copies, the links between files, the scratch folder, the help windows. Each layer
// keeps its value private to its own file and reaches it through platformState(). The
// program's context owns one and installs it while it is current, so what one test leaves is
// not another's.
class PlatformState : public ValuesByType {};

// The installed state. Outside every PlatformStateScope (tools, the helper programs) a
// process-wide one serves. Background threads of the current context read the same one.
PlatformState& platformState();

// Makes `state` the installed one for the scope's life; the one before comes back after.
class PlatformStateScope {
  public:
    explicit PlatformStateScope(PlatformState& state);
    ~PlatformStateScope();
    PlatformStateScope(const PlatformStateScope&) = delete;
    PlatformStateScope& operator=(const PlatformStateScope&) = delete;

  private:
    PlatformState* m_previous;
};
