#pragma once

#include <QString>

class AppError;

// The common error box and the status line.

inline const QString kIdleStatus = QStringLiteral("Harnwick");
inline const QString kBusySuffix = QStringLiteral(", please wait...");

// Status line: empty text shows the idle text and restores the mouse pointer; a non-zero
// `busy` appends ", please wait...". Never sets the hourglass itself.
void SetStatus(const QString& text, int busy = 0);

// Reports `error` in the common box after resetting the pointer and the status line. It
// neither ends nor undoes anything.
void ShowError(const AppError& error);
// Reports the exception being handled (call it from a catch block).
void ShowError();
// A problem that is no error number, in an OK box under the program's title (a data loader's
// notice).
void ShowNotice(const QString& text);

// The box's text for an error: "The following Error occurred:", an empty line, the
// description and "Number: " with the number.
QString errorBoxText(long number, const QString& description);
