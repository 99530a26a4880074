/*
 * Shows errors and notices in message boxes and writes the status line through the shell;
 * ShowError resets the pointer and the status line before its box.
 */
#include "core/ErrorBox.h"

#include <exception>

#include "core/Settings.h"
#include "core/Shell.h"
#include "platform/base/AppError.h"
#include "platform/base/CurrentError.h"
#include "platform/ui/Hourglass.h"
#include "platform/ui/MsgBox.h"

void SetStatus(const QString& text, int busy) {
    QString shown;
    if (text.isEmpty()) {
        ui::restorePointer();
        shown = kIdleStatus;
    } else {
        shown = busy != 0 ? text + kBusySuffix : text;
    }
    // Without a shell the status text is dropped silently.
    if (Shell* line = shell()) {
        line->showStatusText(shown);
    }
}

// Example: number 3704 with description x gives the heading, an empty line, x, and "Number: 3704"
// on the last line.
QString errorBoxText(long number, const QString& description) {
    // Joined, not formatted: a description may hold "%1" or "%2" of its own (a LIKE pattern).
    return QStringLiteral("The following Error occurred:\n\n") + description +
           QStringLiteral("\nNumber: ") + QString::number(number);
}

void ShowError(const AppError& error) {
    ui::restorePointer();
    SetStatus(QString(), 0);
    ui::msgBox(errorBoxText(error.number(), error.description()), ui::MsgStyle::OKOnly);
}

void ShowNotice(const QString& text) {
    ui::msgBox(text, ui::MsgStyle::OKOnly, kAppTitle);
}

void ShowError() {
    // Outside a catch block there is no current exception, and nothing is shown.
    if (std::current_exception()) {
        ShowError(currentError());
    }
}
