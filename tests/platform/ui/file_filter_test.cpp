#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include "platform/fs/Drives.h"
#include "platform/ui/FileFilter.h"
#include "platform/ui/QtDialogs.h"
#include "support/ScriptedDialogs.h"

TEST(FileFilter, WindowsPairsBecomeQtFiltersInOrder) {
    struct Case {
        const char* windows;
        QStringList qt;
    };
    const Case cases[] = {
        {"A|*.a|B|*.b", {"A (*.a)", "B (*.b)"}},
        {"Text (*.txt)|*.txt|All (*.*)|*.*", {"Text (*.txt) (*.txt)", "All (*.*) (*.*)"}},
        {"Pages|*.htm;*.html", {"Pages (*.htm *.html)"}},
        {"A|*.a|Dangling", {"A (*.a)"}},
        {"", {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ui::qtNameFilters(QString::fromLatin1(c.windows)), c.qt) << c.windows;
    }
}

TEST(FileFilter, TheExtensionASaveAddsIsTheFirstPatternsOfTheEntry) {
    const QString filter =
        QStringLiteral("Web Page (*.htm)|*.htm;*.html|All (*.*)|*.*|Any|*|X|x?.*");
    EXPECT_EQ(ui::filterExtension(filter, 1), "htm");
    EXPECT_EQ(ui::filterExtension(filter, 2), "");
    EXPECT_EQ(ui::filterExtension(filter, 3), "");
    EXPECT_EQ(ui::filterExtension(filter, 4), "");
    EXPECT_EQ(ui::filterExtension(filter, 5), "");
    EXPECT_EQ(ui::filterExtension(filter, 0), "");
    EXPECT_EQ(ui::filterExtension(QStringLiteral("PDF|*.pdf"), 1), "pdf");
}

TEST(FileFilter, TheDialogStartsOnTheRequestedIndexAndReportsTheChosenOne) {
    QTemporaryDir dir;
    ui::FileDialogRequest request;
    request.filter = QStringLiteral("A|*.a|B|*.b");
    request.filterIndex = 2;
    request.initialFolder = dir.path();
    request.fileName = QStringLiteral("savefile");
    request.overwritePrompt = true;

    QFileDialog dialog;
    ui::setUpFileDialog(dialog, request, true);
    EXPECT_EQ(dialog.selectedNameFilter(), "B") << "the description alone, as written";
    EXPECT_EQ(ui::chosenFilterIndex(dialog, request), 2);
    EXPECT_EQ(dialog.directory().absolutePath(), QDir(dir.path()).absolutePath());
    EXPECT_EQ(dialog.acceptMode(), QFileDialog::AcceptSave);
    EXPECT_FALSE(dialog.testOption(QFileDialog::DontConfirmOverwrite));
    EXPECT_EQ(dialog.windowTitle(), "Save As");

    dialog.selectNameFilter(QStringLiteral("A (*.a)"));
    EXPECT_EQ(ui::chosenFilterIndex(dialog, request), 1);

    request.filterIndex = 7;  // out of range: the first entry, as the original dialog does
    QFileDialog other;
    ui::setUpFileDialog(other, request, false);
    EXPECT_EQ(ui::chosenFilterIndex(other, request), 1);
}

namespace {

// The process's open watches of the file system (inotify instances).
int folderWatches() {
    int count = 0;
    const QDir fds(QStringLiteral("/proc/self/fd"));
    for (const QString& fd :
         fds.entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)) {
        count += QFile::symLinkTarget(fds.filePath(fd)).contains(QLatin1String("inotify"));
    }
    return count;
}

}  // namespace

// The dialog keeps no watch on the folders it lists: closing a watch waits for the kernel on
// the window's thread (20 to 40 ms), in the first moments of the open or save the dialog
// confirmed.
TEST(FileFilter, TheDialogWatchesNoFolder) {
    QTemporaryDir dir;
    ui::FileDialogRequest request;
    request.initialFolder = dir.path();
    const int before = folderWatches();
    for (const bool save : {true, false}) {
        QFileDialog dialog;
        ui::setUpFileDialog(dialog, request, save);
        auto* model = dialog.findChild<QFileSystemModel*>();
        ASSERT_NE(model, nullptr);
        QSignalSpy listed(model, &QFileSystemModel::directoryLoaded);
        dialog.show();
        ASSERT_TRUE(listed.count() > 0 || listed.wait(30'000)) << "the folder is listed";
        QCoreApplication::processEvents();
        EXPECT_EQ(folderWatches(), before) << save;
    }
}

namespace {

// Types `text` into the shown dialog's name box and presses Enter, as a user does: the name
// box then has the focus, which keeps Qt's dialog from replacing its text.
void typeAndEnter(QFileDialog& dialog, const QString& text) {
    dialog.show();
    dialog.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    auto* edit = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    ASSERT_NE(edit, nullptr);
    edit->setFocus();
    edit->clear();
    QTest::keyClicks(edit, text);
    QTest::keyClick(edit, Qt::Key_Return);
}

}  // namespace

// A program path typed into the name box was joined onto the folder shown
// ("D:\Data\D:\Data\x.mdb"): it names the file on the drive instead.
TEST(FileFilter, ATypedFullPathIsTakenAsItIs) {
    QTemporaryDir root;
    QTemporaryDir elsewhere;
    ASSERT_TRUE(QDir(root.path()).mkpath(QStringLiteral("Data/Sector00")));
    const QString file = root.path() + QStringLiteral("/Data/Sector00/VL0200A1.mdb");
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    fs::setDrives({{u'Q', root.path()}});
    ui::FileDialogRequest request;
    request.filter = QStringLiteral("Access Files (*.MDB)|*.MDB");
    // Shown from a folder of the drive, so a joined name would still resolve to a path there.
    request.initialFolder = root.path() + QStringLiteral("/Data");

    for (const QString& typed : {QStringLiteral("Q:\\DATA\\sector00\\vl0200a1.MDB"),
                                 QStringLiteral("Q:\\Data\\Sector00\\VL0200A1.mdb"), file}) {
        ui::ProgramFileDialog dialog;
        ui::setUpFileDialog(dialog, request, false);
        typeAndEnter(dialog, typed);
        EXPECT_EQ(dialog.result(), QDialog::Accepted) << qPrintable(typed);
        EXPECT_EQ(dialog.selectedFiles(), QStringList{QFileInfo(file).absoluteFilePath()})
            << qPrintable(typed);
    }

    request.mustExist = true;
    request.initialFolder = elsewhere.path();
    ui::ProgramFileDialog folderTyped;
    ui::setUpFileDialog(folderTyped, request, false);
    typeAndEnter(folderTyped, QStringLiteral("q:\\data"));
    EXPECT_NE(folderTyped.result(), QDialog::Accepted) << "a folder is opened, not chosen";
    EXPECT_TRUE(folderTyped.isVisible());
    EXPECT_EQ(folderTyped.directory().absolutePath(), QDir(root.path() + "/Data").absolutePath());
    folderTyped.reject();

    ScriptedDialogs dialogs;
    dialogs.expectMsgBox(ui::Answer::OK);
    ui::ProgramFileDialog unmapped;
    ui::setUpFileDialog(unmapped, request, false);
    typeAndEnter(unmapped, QStringLiteral("W:\\x.mdb"));
    EXPECT_NE(unmapped.result(), QDialog::Accepted);
    ASSERT_EQ(dialogs.shown().size(), 1u);
}

// Qt's dialog reads quotes in the name box as a list of names (`a "q" x.txt` chose "q"); a
// single-file dialog takes the typed name as one, with the overwrite question when it exists.
TEST(FileFilter, ATypedNameWithQuotesIsOneName) {
    QTemporaryDir dir;
    const QString quoted = QStringLiteral("a \"q\" x.txt");
    const QString existing = QStringLiteral("b \"r\".txt");
    {
        QFile f(dir.filePath(existing));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    ui::FileDialogRequest request;
    request.filter = QStringLiteral("Text|*.txt");
    request.initialFolder = dir.path();
    request.overwritePrompt = true;
    struct Case {
        QString typed;
        bool save;
        std::vector<ui::Answer> answers;  // to the message boxes shown
        bool accepted;
    };
    const Case cases[] = {
        {quoted, true, {}, true},
        {existing, true, {ui::Answer::No}, false},
        {existing, true, {ui::Answer::Yes}, true},
        {existing, false, {}, true},
        {quoted, false, {ui::Answer::OK}, false},  // must exist
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.toStdString() + (c.save ? " save" : " open"));
        request.mustExist = !c.save;
        ScriptedDialogs dialogs;
        for (const ui::Answer answer : c.answers) {
            dialogs.expectMsgBox(answer);
        }
        ui::ProgramFileDialog dialog;
        ui::setUpFileDialog(dialog, request, c.save);
        typeAndEnter(dialog, c.typed);
        EXPECT_EQ(dialogs.shown().size(), c.answers.size());
        EXPECT_EQ(dialog.result() == QDialog::Accepted, c.accepted);
        if (c.accepted) {
            EXPECT_EQ(dialog.chosenFiles(),
                      QStringList{QDir(dir.path()).absoluteFilePath(c.typed)});
        } else {
            dialog.reject();
        }
    }
}

// A name typed without extension into a save dialog takes the chosen filter's, as desktop
// dialogs do (a description saved as "report" was written without ".htm", a report exported to
// PDF without ".pdf"); a name with an extension, the all-files filter, or a request for the
// name as typed keeps the name.
TEST(FileFilter, ASavedNameWithoutExtensionTakesTheFiltersExtension) {
    QTemporaryDir dir;
    const QString page = QStringLiteral("Web Page (*.htm)|*.htm|All Files (*.*)|*.*");
    struct Case {
        QString filter;
        int downs;  // presses of the down arrow in the filter list before typing
        QString typed;
        QString chosen;
        bool asTyped = false;
    };
    const Case cases[] = {
        {page, 0, QStringLiteral("report"), QStringLiteral("report.htm")},
        {QStringLiteral("Portable Document Format (*.pdf)|*.pdf"), 0, QStringLiteral("report"),
         QStringLiteral("report.pdf")},
        {page, 0, QStringLiteral("report.txt"), QStringLiteral("report.txt")},
        {page, 0, QStringLiteral("a \"q\" x"), QStringLiteral("a \"q\" x.htm")},
        {page, 1, QStringLiteral("report"), QStringLiteral("report")},
        {page, 0, QStringLiteral("report"), QStringLiteral("report"), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.toStdString() + " " + std::to_string(c.downs));
        ui::FileDialogRequest request;
        request.filter = c.filter;
        request.initialFolder = dir.path();
        request.nameAsTyped = c.asTyped;
        ui::ProgramFileDialog dialog;
        ui::setUpFileDialog(dialog, request, true);
        dialog.show();
        auto* types = dialog.findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
        ASSERT_NE(types, nullptr);
        for (int i = 0; i < c.downs; ++i) {
            QTest::keyClick(types, Qt::Key_Down);
        }
        typeAndEnter(dialog, c.typed);
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        EXPECT_EQ(dialog.chosenFiles(), QStringList{QDir(dir.path()).absoluteFilePath(c.chosen)});
    }
}
