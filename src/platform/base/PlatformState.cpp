#include "platform/base/PlatformState.h"

#include <atomic>

namespace {
// Written when a context becomes current or stops being so, read by every thread.
std::atomic<PlatformState*> g_installed = nullptr;
}  // namespace

PlatformState& platformState() {
    PlatformState* installed = g_installed.load();
    if (installed == nullptr) {
        static PlatformState processWide;
        return processWide;
    }
    return *installed;
}

PlatformStateScope::PlatformStateScope(PlatformState& state)
    : m_previous(g_installed.exchange(&state)) {}

PlatformStateScope::~PlatformStateScope() {
    g_installed.store(m_previous);
}
