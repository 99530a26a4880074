/*
 * Reads and writes the help file path kept in the current context's folders.
 */
#include "core/AppHelpFile.h"

#include "core/Tarvo2002.h"

QString AppHelpFile() {
    return folders().helpFile;
}

void setAppHelpFile(const QString& path) {
    folders().helpFile = path;
}
