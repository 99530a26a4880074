#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "browser/GridViewCommands.h"
#include "core/DisplayPrefs.h"
#include "platform/db/Connection.h"
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include "platform/ui/grid/DataGrid.h"
#include "support/GridWindowFixture.h"

namespace {

class GridSaveAsTest : public GridWindowFixture {
  protected:
    frmGridView* openTable() {
        const QString path =
            m_disc.addDataFile(QStringLiteral("Sector42"), QStringLiteral("VL0242A1"));
        start();
        frmGridView* window = open(path);
        if (window) {
            window->TDBGGridView()->dataSource()->waitForRow(1 << 30);  // every row in
        }
        return window;
    }

    QTemporaryDir m_out;
};

}  // namespace

// Save As from the grid window, as displayed and raw, to a database file: the user's answer
// after the save, the rows of the window in the file; Cancel in the dialog says nothing.
TEST_F(GridSaveAsTest, SavesTheWindowsRowsAndSaysSo) {
    frmGridView* window = openTable();
    ASSERT_NE(window, nullptr);
    const qint64 rows = window->MaxRow().toLongLong();
    ASSERT_GT(rows, 0);
    for (const short format : {short(1), short(0)}) {
        displayPrefs().FormatFlag = format;
        displayPrefs().LayoutFlag = 1;
        const QString file =
            m_out.filePath(format ? QStringLiteral("shown.mdb") : QStringLiteral("raw.mdb"));
        ScriptedDialogs dialogs;
        dialogs.expectFileSave(file, 2);
        dialogs.expectMsgBox(ui::Answer::OK);
        window->commands().mnuFileSaveAs_Click();
        EXPECT_EQ(dialogs.last().text, QStringLiteral("Finished Saving!"));
        EXPECT_EQ(dialogs.shown().front().file.filterIndex, 2);
        EXPECT_EQ(dialogs.shown().front().file.fileName, QStringLiteral("savefile"));
        const QString table = format ? QStringLiteral("shown") : QStringLiteral("RAW");
        ASSERT_EQ(db::tableNames(file), QStringList{table});
        db::Connection cn;
        cn.open(QStringLiteral("Data Source=") + db::quoteConnectionValue(file));
        db::Recordset rs;
        rs.open(QStringLiteral("select count(*) from \"%1\"").arg(table), cn);
        EXPECT_EQ(rs.field(0).value().toLongLong(), rows);
        EXPECT_TRUE(QFile::exists(
            m_out.filePath(format ? QStringLiteral("shown.rl") : QStringLiteral("raw.rl"))));
    }

    ScriptedDialogs dialogs;
    dialogs.expectCancel();
    window->commands().mnuFileSaveAs_Click();
    EXPECT_EQ(dialogs.shown().size(), 1u);
    EXPECT_TRUE(QDir(m_out.path()).entryList({QStringLiteral("savefile*")}).isEmpty());
}
