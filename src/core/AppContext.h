#pragma once

#include "core/DDConnections.h"
#include "core/DisplayPrefs.h"
#include "core/DocumentShown.h"
#include "core/FinderCriteria.h"
#include "core/LookupCaches.h"
#include "core/Tarvo2002.h"
#include "core/WindowState.h"
#include "platform/base/PlatformState.h"

class Shell;

// The program's state, in one object with one owner: Main() makes one for the run, each test
// gets a fresh one. Code reaches the current one through the accessors beside each part
// (folders(), ddConnections(), lookups(), finderCriteria(), displayPrefs(), shell()); the
// platform layers reach theirs through platformState().
struct AppContext {
    PlatformState platform;            // drives, settings, copies ...: declared first, goes last
    Folders folders;                   // folders, start mode, the file being opened
    DDConnections connections;         // the data-dictionary connections
    LookupCaches lookups;              // lookup caches, symbols, column records
    FinderCriteria finder;             // the finder's criteria
    DisplayPrefs prefs;                // the grid windows' display preferences
    DocumentShown document;            // the footnote and document window's properties
    WindowState windows;               // what windows keep between their openings
    Shell* shell = nullptr;            // the main window while it exists
    bool settingsProblemSaid = false;  // the user knows the settings cannot be saved
};

// The current context. Outside every ContextScope (tools, benchmarks) a process-wide one
// serves.
AppContext& appContext();

// Makes `context` the current one, and its platform state the installed one, for the scope's
// life; the ones before come back after.
class ContextScope {
  public:
    explicit ContextScope(AppContext& context);
    ~ContextScope();
    ContextScope(const ContextScope&) = delete;
    ContextScope& operator=(const ContextScope&) = delete;

  private:
    PlatformStateScope m_platform;
    AppContext* m_previous;
};
