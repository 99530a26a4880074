#include "core/Shell.h"

namespace {
Shell* g_shell = nullptr;
}

Shell* shell() {
    return g_shell;
}

Shell* installShell(Shell* main) {
    Shell* previous = g_shell;
    g_shell = main;
    return previous;
}
