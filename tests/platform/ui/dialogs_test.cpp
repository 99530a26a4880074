/*
 * Tests the program's dialog layer. Scripted responders answer ui::msgBox, inputBox,
 * browseForFolder, showFont and the file dialogs from answers queued in advance, and record every
 * dialog the code asks for; the Qt setup functions are checked on real widgets under the offscreen
 * platform. A responder becomes ui::dialogProvider while it lives and gives the previous provider
 * back when destroyed, so nested responders behave like a stack. Mismatched, unscripted or
 * never-used answers go to the responder's failure handler. Death tests cover a real dialog in a
 * headless run and a dialog from a worker thread, and ModalWatchdog closes modal windows that
 * nobody answers.
 */
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>
#include <thread>

#include "platform/base/AppError.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/QtDialogs.h"
#include "support/ModalWatchdog.h"
#include "support/ScriptedDialogs.h"

using ui::Answer;
using ui::DialogKind;
using ui::MsgStyle;

// Five answers are queued before any dialog is shown, and each call takes the next one, so the
// calls below must come in the same order as the expect lines.
TEST(Dialogs, ScriptedAnswersComeInOrderAndEveryDialogIsRecordedExactly) {
    ScriptedDialogs dialogs;
    dialogs.expectMsgBox(Answer::Retry);
    dialogs.expectInput(QStringLiteral(" 12 "));
    dialogs.expectMsgBox(Answer::OK);
    dialogs.expectFolder(QStringLiteral("E:\\"));
    const ui::FontChoice chosen{QStringLiteral("Courier New"), 12, true};
    dialogs.expectFont(chosen);

    // The prompt holds a newline and backslashes, and the record keeps it exactly as passed.
    const QString prompt =
        QStringLiteral("Can't find: D:\\Data\\X.mdb\nPlease insert CD number: 2");
    EXPECT_EQ(ui::msgBox(prompt, MsgStyle::RetryCancel, QStringLiteral("File not found.")),
              Answer::Retry);
    // The answer comes back with its spaces, so inputBox does not trim what the responder typed.
    EXPECT_EQ(ui::inputBox(QStringLiteral("Enter row number to move to:"),
                           QStringLiteral("Jump to Record"), QStringLiteral("1")),
              " 12 ");
    EXPECT_EQ(ui::msgBox(QStringLiteral("Done")), Answer::OK);
    EXPECT_EQ(ui::browseForFolder(), "E:\\");
    // The responder returns the scripted font, while the record keeps the font the caller passed
    // in (Arial at index 4).
    EXPECT_EQ(ui::showFont({{QStringLiteral("Arial"), 10}, true}), chosen);

    // shown() lists the dialogs in call order, so index n is the n-th call above.
    const auto& shown = dialogs.shown();
    ASSERT_EQ(shown.size(), 5u);
    EXPECT_EQ(shown[0].kind, DialogKind::MsgBox);
    EXPECT_EQ(shown[0].text, prompt);
    EXPECT_EQ(shown[0].title, "File not found.");
    EXPECT_EQ(shown[0].style, MsgStyle::RetryCancel);
    EXPECT_EQ(shown[1].kind, DialogKind::InputBox);
    EXPECT_EQ(shown[1].text, "Enter row number to move to:");
    EXPECT_EQ(shown[1].title, "Jump to Record");
    EXPECT_EQ(shown[1].defaultText, "1");
    // A message box given no title is recorded with the application's name as its title.
    EXPECT_EQ(shown[2].title, QCoreApplication::applicationName()) << "no title: the app's";
    EXPECT_EQ(shown[2].style, MsgStyle::OKOnly);
    EXPECT_EQ(shown[3].kind, DialogKind::Folder);
    // browseForFolder called without arguments still records a fixed title.
    EXPECT_EQ(shown[3].title, "Select a Directory");
    EXPECT_EQ(shown[4].font.font.name, "Arial");
    EXPECT_TRUE(shown[4].font.effects);
    // Every queued answer was used, so destroying the responder reports nothing left over.
    EXPECT_EQ(dialogs.pending(), 0u);
}

// The core responder, with failures collected here instead of failing this test.
TEST(Dialogs, AnUnscriptedOrMismatchedDialogFailsAtOnceWithItsText) {
    // Each script primes a fresh responder in a different way, and all of them must end in
    // UnexpectedDialog for the same message box, with the given text in the message.
    struct Case {
        const char* name;
        std::function<void(ui::ScriptedResponder&)> script;
        const char* expectedInMessage;
    };
    const Case cases[] = {
        {"nothing scripted", [](ui::ScriptedResponder&) {},
         "Unscripted message box \"CD Drive not ready\" [RetryCancel|Exclamation]: Please check"},
        {"another kind scripted",
         [](ui::ScriptedResponder& r) { r.expectInput(QStringLiteral("x")); },
         "Expected input box answered \"x\", but the program showed message box"},
        {"answer not among the buttons",
         [](ui::ScriptedResponder& r) { r.expectMsgBox(Answer::Yes); },
         "Scripted answer Yes is not a button of message box \"CD Drive not ready\""},
    };
    // The responder lives in an inner block so that any report it makes on destruction has reached
    // failures before they are checked; this is why the check is at least one and not exactly one.
    for (const Case& c : cases) {
        QStringList failures;
        {
            ui::ScriptedResponder responder;
            // The handler collects messages instead of failing the test, and it captures failures
            // by reference, which outlives the responder.
            responder.setFailureHandler([&](const QString& m) { failures << m; });
            c.script(responder);
            try {
                // The combined style appears in the message as "[RetryCancel|Exclamation]", next
                // to the title and the start of the text.
                ui::msgBox(QStringLiteral("Please check to make sure the CD is available. "),
                           MsgStyle::RetryCancel | MsgStyle::Exclamation,
                           QStringLiteral("CD Drive not ready"));
                ADD_FAILURE() << c.name << ": no exception";
            } catch (const ui::UnexpectedDialog& e) {
                EXPECT_TRUE(e.message().contains(QLatin1String(c.expectedInMessage)))
                    << c.name << ": " << e.what();
            }
            // A dialog is recorded even when the responder refuses it.
            EXPECT_EQ(responder.shown().size(), 1u) << c.name;
        }
        ASSERT_GE(failures.size(), 1) << c.name;
        // The first report to the handler carries the same text as the exception.
        EXPECT_TRUE(failures[0].contains(QLatin1String(c.expectedInMessage))) << c.name;
    }
}

// While both responders live, the innermost one is the provider; each destruction restores the one
// before it, ending with the real Qt dialogs.
TEST(Dialogs, AnswersNoDialogTookAreReportedAndTheRealDialogsComeBack) {
    QStringList failures;
    {
        ui::ScriptedResponder outer;
        {
            ui::ScriptedResponder inner;
            inner.setFailureHandler([&](const QString& m) { failures << m; });
            // Abort is queued and never asked for, so destroying the inner responder reports it
            // once, naming the kind and the answer.
            inner.expectMsgBox(Answer::Abort);
            EXPECT_EQ(&ui::dialogProvider(), &inner);
        }
        EXPECT_EQ(&ui::dialogProvider(), &outer);
    }
    EXPECT_EQ(&ui::dialogProvider(), &ui::qtDialogs());
    ASSERT_EQ(failures.size(), 1);
    EXPECT_EQ(failures[0], "Scripted dialog answers never asked for: message box answered Abort");
}

TEST(Dialogs, CancelOfTheSaveDialogRaises32755AndElsewhereReturnsNothing) {
    ScriptedDialogs dialogs;
    ui::FileDialogRequest save;
    // The filter is written as pairs of description and pattern separated by "|", and filterIndex
    // counts those pairs from 1, so 2 is the MDB entry.
    save.filter = QStringLiteral("Text Files TXT (*.txt)|*.txt|Jet Engine MDB (*.mdb)|*.mdb");
    save.filterIndex = 2;
    save.fileName = QStringLiteral("savefile");
    save.overwritePrompt = true;
    save.cancelError = true;

    // The scripted answer gives a file name and filter index 1, and showSave passes both back even
    // though the request started on index 2.
    dialogs.expectFileSave(QStringLiteral("C:\\out\\grid.txt"), 1);
    const ui::FileDialogResult chosen = ui::showSave(save);
    EXPECT_EQ(chosen.fileName, "C:\\out\\grid.txt");
    EXPECT_EQ(chosen.filterIndex, 1);
    EXPECT_EQ(dialogs.last().kind, DialogKind::FileSave);
    // last() records the request as it was passed, so its file name is "savefile", not the chosen
    // path.
    EXPECT_EQ(dialogs.last().file.filter, save.filter);
    EXPECT_EQ(dialogs.last().file.fileName, "savefile");

    // With cancelError set, Cancel raises AppError DialogCancelled instead of returning.
    dialogs.expectCancel();
    try {
        ui::showSave(save);
        ADD_FAILURE() << "Cancel did not raise";
    } catch (const AppError& e) {
        EXPECT_EQ(e.number(), err::DialogCancelled);
    }

    // The open request leaves cancelError unset, so Cancel gives an empty file name.
    ui::FileDialogRequest open;
    open.filter = QStringLiteral("Access Files (*.MDB)|*.MDB");
    dialogs.expectCancel();
    EXPECT_TRUE(ui::showOpen(open).fileName.isEmpty());

    // Cancel elsewhere: showFont gives an empty result, inputBox an empty text, and msgBox
    // Answer::Cancel.
    dialogs.expectCancel();
    EXPECT_FALSE(ui::showFont({{QStringLiteral("Arial"), 10}, true}));
    dialogs.expectCancel();
    EXPECT_EQ(ui::inputBox(QStringLiteral("Enter a title for the grid.")), "");
    dialogs.expectCancel();
    EXPECT_EQ(ui::msgBox(QStringLiteral("?"), MsgStyle::YesNoCancel), Answer::Cancel);
}

// Without a responder a headless run stops loudly rather than waiting on a modal box; a
// dialog from a worker thread stops too, scripted or not.
TEST(DialogsDeathTest, HeadlessRealDialogsAndDialogsOffTheUiThreadAreFatal) {
    // The "threadsafe" style runs each death statement in a freshly executed copy of the test
    // binary, which the statement that starts a thread needs.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Everything below relies on the offscreen platform; on a real display the box could sit
    // waiting for a user.
    ASSERT_EQ(QGuiApplication::platformName(), "offscreen");
    // No responder is installed here, so the call reaches the real provider, which must abort with
    // the dialog's text.
    EXPECT_DEATH(ui::msgBox(QStringLiteral("Type in the record number")),
                 "Unscripted dialog.*Type in the record number");
    // An answer is queued, yet a call from another thread must still die.
    EXPECT_DEATH(
        {
            ScriptedDialogs dialogs;
            dialogs.expectMsgBox(Answer::OK);
            std::thread worker([] { ui::msgBox(QStringLiteral("Done")); });
            worker.join();
        },
        "outside the UI thread");
}

TEST(RealMessageBox, ShowsTheButtonsIconAndDefaultTheStyleAsksFor) {
    struct Case {
        MsgStyle style;
        QMessageBox::StandardButtons buttons;
        QMessageBox::StandardButton defaultButton;
        QMessageBox::Icon icon;
    };
    // Each row maps a style to the Qt buttons, default button and icon that setUpMessageBox must
    // set.
    const Case cases[] = {
        {MsgStyle::OKOnly, QMessageBox::Ok, QMessageBox::Ok, QMessageBox::NoIcon},
        {MsgStyle::RetryCancel | MsgStyle::Exclamation, QMessageBox::Retry | QMessageBox::Cancel,
         QMessageBox::Retry, QMessageBox::Warning},
        {MsgStyle::YesNo | MsgStyle::Question | MsgStyle::DefaultButton2,
         QMessageBox::Yes | QMessageBox::No, QMessageBox::No, QMessageBox::Question},
        {MsgStyle::AbortRetryIgnore | MsgStyle::Critical | MsgStyle::DefaultButton3,
         QMessageBox::Abort | QMessageBox::Retry | QMessageBox::Ignore, QMessageBox::Ignore,
         QMessageBox::Critical},
        {MsgStyle::YesNoCancel | MsgStyle::Information | MsgStyle::DefaultButton3,
         QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Cancel,
         QMessageBox::Information},
        {MsgStyle::OKCancel | MsgStyle::DefaultButton3, QMessageBox::Ok | QMessageBox::Cancel,
         QMessageBox::Ok, QMessageBox::NoIcon},  // no third button: the first
    };
    for (const Case& c : cases) {
        // The style's name labels any failure for that row.
        const std::string name = ui::styleName(c.style).toStdString();
        QMessageBox box;
        ui::setUpMessageBox(box, QStringLiteral("text"), c.style, QStringLiteral("Title"));
        EXPECT_EQ(box.standardButtons(), c.buttons) << name;
        EXPECT_EQ(box.standardButton(box.defaultButton()), c.defaultButton) << name;
        EXPECT_EQ(box.icon(), c.icon) << name;
        // Wherever Cancel is a button, it is also the escape button, so Esc or closing the window
        // answers Cancel.
        if (c.buttons & QMessageBox::Cancel) {
            EXPECT_EQ(box.standardButton(box.escapeButton()), QMessageBox::Cancel) << name;
        }
    }
}

TEST(RealMessageBox, TextStaysPlainAndThePressedButtonIsTheAnswer) {
    const MsgStyle style = MsgStyle::RetryCancel;
    QMessageBox box;
    // The text holds markup and a "\r\n": the box keeps it as plain text, so the tags show
    // literally and the pair becomes a single "\n".
    ui::setUpMessageBox(box, QStringLiteral("Can't find: <b>D:\\X.mdb</b>\r\nPlease insert CD"),
                        style, QStringLiteral("File not found."));
    EXPECT_EQ(box.textFormat(), Qt::PlainText);
    EXPECT_EQ(box.text(), "Can't find: <b>D:\\X.mdb</b>\nPlease insert CD");
    EXPECT_EQ(box.windowTitle(), "File not found.");
    // No button has been pressed yet; for RetryCancel that reads as Cancel.
    EXPECT_EQ(ui::pressedAnswer(box, style), Answer::Cancel) << "closed without a button";
    box.button(QMessageBox::Retry)->click();
    EXPECT_EQ(ui::pressedAnswer(box, style), Answer::Retry);
}

// A small dialog is wide enough to show its whole title in the bold title font beside the
// window manager's icon and buttons: the input box, the message box and any dialog shown
// modally.
TEST(RealDialogs, SmallDialogsShowTheirWholeTitle) {
    // The measure: the title's width in the bold title font plus four line heights, one for the
    // icon and three for the window buttons.
    QFont titleFont = QFontDatabase::systemFont(QFontDatabase::TitleFont);
    titleFont.setBold(true);
    const QFontMetrics metrics(titleFont);
    const auto roomy = [&](const QWidget& window) {
        // The title, and at least an icon and three buttons about as wide as a line is tall.
        return window.width() >=
               metrics.horizontalAdvance(window.windowTitle()) + 4 * metrics.height();
    };

    // processEvents lets the shown dialog lay itself out and resize before its width is read.
    QInputDialog input;
    ui::setUpInputDialog(input, QStringLiteral("Enter a title for the grid."),
                         QStringLiteral("Customize Title"), QStringLiteral("Velmar"));
    input.show();
    QCoreApplication::processEvents();
    EXPECT_TRUE(roomy(input)) << input.width();

    // The message box, which sizes itself each time it is shown, with a short text.
    QMessageBox box;
    ui::setUpMessageBox(box, QStringLiteral("Not available."), MsgStyle::Information,
                        QStringLiteral("Internet Connection Status"));
    box.show();
    QCoreApplication::processEvents();
    EXPECT_TRUE(roomy(box)) << box.width();
    box.close();

    // The dialog holds only an OK button, so its content alone would not make it wide enough for
    // the long title.
    QDialog small;
    small.setWindowTitle(QStringLiteral("Sort the rows of the current grid by three fields"));
    auto* layout = new QVBoxLayout(&small);
    layout->addWidget(new QPushButton(QStringLiteral("OK")));
    ScriptedDialogs dialogs;
    bool shownRoomy = false;
    // runModal hands the dialog to this callback, which shows it, measures it and accepts it so
    // that runModal returns.
    dialogs.expectWindow([&](QDialog& box) {
        box.show();
        QCoreApplication::processEvents();
        shownRoomy = roomy(box);
        box.accept();
    });
    // shownRoomy stays false unless the callback ran and found enough room.
    ui::runModal(small);
    EXPECT_TRUE(shownRoomy) << small.width();
}

// A modal window that nobody answers (shown past the scripted responder) held its suite until
// the time limit: the test support fails the test, naming the window, and closes it.
TEST(ModalWatchdog, AModalLeftOpenFailsTheTestAndIsClosed) {
    // The watchdog stays active for the rest of the test; box.exec() below blocks until it steps
    // in.
    ModalWatchdog watchdog(100, 10);
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Replace?"),
                    QStringLiteral("The file exists."), QMessageBox::Yes | QMessageBox::No);
    int result = -1;
    // exec runs a nested event loop; the watchdog reports a nonfatal failure naming the class,
    // title and text, closes the box, and exec ends without Yes.
    EXPECT_NONFATAL_FAILURE(result = box.exec(), "QMessageBox \"Replace?\": The file exists.");
    EXPECT_NE(result, QMessageBox::Yes);
    EXPECT_FALSE(box.isVisible());

    // One still open when the test ends fails it too.
    QDialog dialog;
    // The object name appears in the report in parentheses after the dialog's empty title.
    dialog.setObjectName(QStringLiteral("frmLeft"));
    dialog.setModal(true);
    dialog.show();
    // closeLeftOpen runs here the end-of-test check, with the reason given as the start of the
    // report.
    EXPECT_NONFATAL_FAILURE(watchdog.closeLeftOpen("left open at the end of the test"),
                            "left open at the end of the test: QDialog \"\" (frmLeft)");
    EXPECT_FALSE(dialog.isVisible());
}
