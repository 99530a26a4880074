#pragma once

#include <QString>

// The program's log is its standard error, which the Jet helper's complaints join: one line
// per event, "tarvo02: " and the text.
void logLine(const QString& text);
