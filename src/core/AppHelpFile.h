#pragma once

#include <QString>

// The application help file that context help opens; set at start-up.
QString AppHelpFile();
void setAppHelpFile(const QString& path);
