#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QTemporaryDir>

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

// A program path typed into the name box was joined onto the folder shown
// ("D:\Data\D:\Data\x.mdb"): it names the file on the drive instead.
TEST(FileFilter, ATypedProgramPathIsFollowedThroughTheDriveTable) {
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
    request.mustExist = true;
    request.initialFolder = elsewhere.path();

    ui::ProgramFileDialog folderTyped;
    ui::setUpFileDialog(folderTyped, request, false);
    auto* edit = folderTyped.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    ASSERT_NE(edit, nullptr);
    edit->setText(QStringLiteral("q:\\data"));
    folderTyped.accept();
    EXPECT_NE(folderTyped.result(), QDialog::Accepted) << "a folder is opened, not chosen";
    EXPECT_EQ(folderTyped.directory().absolutePath(), QDir(root.path() + "/Data").absolutePath());

    ui::ProgramFileDialog fileTyped;
    ui::setUpFileDialog(fileTyped, request, false);
    fileTyped.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))
        ->setText(QStringLiteral("Q:\\DATA\\sector00\\vl0200a1.MDB"));
    fileTyped.accept();
    EXPECT_EQ(fileTyped.result(), QDialog::Accepted);
    EXPECT_EQ(fileTyped.selectedFiles(), QStringList{QFileInfo(file).absoluteFilePath()});

    ScriptedDialogs dialogs;
    dialogs.expectMsgBox(ui::Answer::OK);
    ui::ProgramFileDialog unmapped;
    ui::setUpFileDialog(unmapped, request, false);
    unmapped.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))
        ->setText(QStringLiteral("W:\\x.mdb"));
    unmapped.accept();
    EXPECT_NE(unmapped.result(), QDialog::Accepted);
    ASSERT_EQ(dialogs.shown().size(), 1u);
    fs::loadDrives();
}
