#include <gtest/gtest.h>

#include <QFileDialog>
#include <QTemporaryDir>

#include "platform/ui/FileFilter.h"
#include "platform/ui/QtDialogs.h"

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
