/*
 * Creates the Qt application, then runs Main on a fresh AppContext.
 */
#include <QApplication>

#include "core/AppContext.h"
#include "mainwin/Main.h"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    SetApplicationInfo();

    AppContext context;
    return Main(context);
}
