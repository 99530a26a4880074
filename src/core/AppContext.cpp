/*
 * Keeps a pointer to the current AppContext, which ContextScope swaps in and out, and sends each
 * part accessor through appContext(); outside every scope a function-local static context serves.
 */
#include "core/AppContext.h"

namespace {
AppContext* g_current = nullptr;
}

AppContext& appContext() {
    if (g_current == nullptr) {
        static AppContext processWide;
        return processWide;
    }
    return *g_current;
}

ContextScope::ContextScope(AppContext& context)
    : m_platform(context.platform), m_previous(g_current) {
    g_current = &context;
}

ContextScope::~ContextScope() {
    g_current = m_previous;
}

Folders& folders() {
    return appContext().folders;
}

DDConnections& ddConnections() {
    return appContext().connections;
}

LookupCaches& lookups() {
    return appContext().lookups;
}

FinderCriteria& finderCriteria() {
    return appContext().finder;
}

DisplayPrefs& displayPrefs() {
    return appContext().prefs;
}

DocumentShown& documentShown() {
    return appContext().document;
}

WindowState& windowState() {
    return appContext().windows;
}
