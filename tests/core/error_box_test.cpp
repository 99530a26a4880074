/*
 * Tests SetStatus and ShowError. RecordedStatus captures the status-bar text, the ui busy-pointer
 * calls are checked directly, and ScriptedDialogs records each message box and answers it.
 * ShowError is called inside a catch block and reports the exception being handled. Afterwards it
 * leaves the status text and pointer as an empty SetStatus would.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "core/ErrorBox.h"
#include "core/RecordedStatus.h"
#include "platform/base/AppError.h"
#include "platform/ui/Hourglass.h"
#include "support/QStringPrinter.h"
#include "support/ScriptedDialogs.h"

TEST(SetStatus, TextsAndPointer) {
    struct Case {
        const char* text;
        int busy;
        const char* shown;
        bool pointerRestored;
    };
    // An empty text shows "Harnwick" and restores the pointer whatever busy is. A nonempty text
    // with busy 0 is shown as given and leaves the pointer busy. Any nonzero busy, including -1,
    // appends ", please wait...".
    const Case cases[] = {
        {"", 1, "Harnwick", true},
        {"", 0, "Harnwick", true},
        {"Ready", 0, "Ready", false},
        {"Loading table...", 1, "Loading table..., please wait...", false},
        {"Opening DataBase", -1, "Opening DataBase, please wait...", false},
    };
    RecordedStatus status;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The busy pointer is set before every case so each row can check whether SetStatus
        // restored it.
        ui::setBusyPointer();
        SetStatus(QString::fromLatin1(c.text), c.busy);
        EXPECT_EQ(status.statusText(), QString::fromLatin1(c.shown));
        EXPECT_EQ(ui::isBusyPointer(), !c.pointerRestored);
    }
    // The last rows leave the pointer busy, so it is restored here to keep it from carrying into
    // other tests.
    ui::restorePointer();
}

TEST(ShowError, BoxTextTitleAndReset) {
    struct Case {
        std::function<void()> raise;
        QString text;
    };
    // Each box shows a fixed preamble, the message, then "Number:" and the error number. An
    // AppError with only a number gets its standard text (53 gives "File not found"), and an empty
    // message leaves a blank line. A non-AppError exception is shown with its what() text as
    // number 51, and "%" sequences in a message are shown literally.
    const std::vector<Case> cases = {
        {[] { throw AppError(53); },
         QStringLiteral("The following Error occurred:\n\nFile not found\nNumber: 53")},
        {[] { throw AppError(err::ProviderFailure, QStringLiteral("Unspecified error")); },
         QStringLiteral("The following Error occurred:\n\nUnspecified error\nNumber: -2147467259")},
        {[] { throw AppError(5, QString()); },
         QStringLiteral("The following Error occurred:\n\n\nNumber: 5")},
        {[] { throw std::runtime_error("bad row"); },
         QStringLiteral("The following Error occurred:\n\nbad row\nNumber: 51")},
        {[] { throw AppError(3075, QStringLiteral("Syntax error in 'NAICS LIKE 31%2%1'")); },
         QStringLiteral("The following Error occurred:\n\nSyntax error in 'NAICS LIKE "
                        "31%2%1'\nNumber: 3075")},
    };
    RecordedStatus status;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        ScriptedDialogs dialogs;
        // Exactly one OK box is expected per case. The status is set busy first so the reset to
        // "Harnwick" with a normal pointer can be seen.
        dialogs.expectMsgBox(ui::Answer::OK);
        ui::setBusyPointer();
        SetStatus(QStringLiteral("Working"), 1);
        try {
            c.raise();
        } catch (...) {
            ShowError();
        }
        ASSERT_EQ(dialogs.shown().size(), 1u);
        const ui::ShownDialog& box = dialogs.last();
        EXPECT_EQ(box.text, c.text);
        EXPECT_EQ(box.style, ui::MsgStyle::OKOnly);
        EXPECT_EQ(box.title, ui::titleOrAppTitle(QString()));
        EXPECT_EQ(status.statusText(), QStringLiteral("Harnwick"));
        EXPECT_FALSE(ui::isBusyPointer());
    }
}
