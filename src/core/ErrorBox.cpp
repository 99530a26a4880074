#include "core/ErrorBox.h"

#include <exception>
#include <new>

#include "core/Settings.h"
#include "core/Shell.h"
#include "platform/base/AppError.h"
#include "platform/ui/Hourglass.h"
#include "platform/ui/MsgBox.h"

namespace {
// Errors that are not the program's own: the numbers the original runtime gave them.
constexpr long kOutOfMemory = 7;
constexpr long kInternalError = 51;
}  // namespace

void SetStatus(const QString& text, int busy) {
    QString shown;
    if (text.isEmpty()) {
        ui::restorePointer();
        shown = kIdleStatus;
    } else {
        shown = busy != 0 ? text + kBusySuffix : text;
    }
    if (Shell* line = shell()) {
        line->showStatusText(shown);
    }
}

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
    const std::exception_ptr current = std::current_exception();
    if (!current) {
        return;
    }
    try {
        std::rethrow_exception(current);
    } catch (const AppError& error) {
        ShowError(error);
    } catch (const std::bad_alloc&) {
        ShowError(AppError(kOutOfMemory, QStringLiteral("Out of memory")));
    } catch (const std::exception& error) {
        ShowError(AppError(kInternalError, QString::fromLocal8Bit(error.what())));
    } catch (...) {
        ShowError(AppError(kInternalError, QStringLiteral("Internal error")));
    }
}
