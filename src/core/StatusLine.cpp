/*
 * One file-level pointer holds the registered status line; install swaps it, returning the old.
 */
#include "core/StatusLine.h"

namespace {
StatusLine* g_line = nullptr;
}

StatusLine* StatusLine::current() {
    return g_line;
}

StatusLine* StatusLine::install(StatusLine* line) {
    StatusLine* previous = g_line;
    g_line = line;
    return previous;
}
