#include "core/AppHelpFile.h"

namespace {
QString g_helpFile;
}

QString AppHelpFile() {
    return g_helpFile;
}

void setAppHelpFile(const QString& path) {
    g_helpFile = path;
}
