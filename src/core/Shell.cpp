#include "core/Shell.h"

#include "core/AppContext.h"

Shell* shell() {
    return appContext().shell;
}

Shell* installShell(Shell* main) {
    Shell* previous = appContext().shell;
    appContext().shell = main;
    return previous;
}
