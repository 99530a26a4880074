#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QSplitter>
#include <QTemporaryDir>
#include <QToolBar>
#include <QXmlStreamReader>

#include "browser/GridLongCommand.h"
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

// The filter pane comes back at the width it opened with: after a save, after Cancel in the
// dialog and after GridSep hides and shows it again.
TEST_F(GridSaveAsTest, FilterPaneKeepsItsOpeningWidth) {
    frmGridView* window = openTable();
    ASSERT_NE(window, nullptr);
    QSplitter* splitter = window->sssDataView();
    const int opened = splitter->sizes().at(0);
    ASSERT_GT(opened, 0);
    {
        ScriptedDialogs dialogs;
        dialogs.expectFileSave(m_out.filePath(QStringLiteral("pane.txt")));
        dialogs.expectMsgBox(ui::Answer::OK);
        window->commands().mnuFileSaveAs_Click();
        EXPECT_EQ(dialogs.last().text, QStringLiteral("Finished Saving!"));
        EXPECT_EQ(splitter->sizes().at(0), opened);
    }
    {
        ScriptedDialogs dialogs;
        dialogs.expectCancel();
        window->commands().mnuFileSaveAs_Click();
        EXPECT_EQ(splitter->sizes().at(0), opened);
    }
    QAction* gridSep = window->tbGridView()->findChild<QAction*>(QStringLiteral("GridSep"));
    ASSERT_NE(gridSep, nullptr);
    gridSep->trigger();
    EXPECT_FALSE(window->cboCategory()->isVisible());
    gridSep->trigger();
    EXPECT_EQ(splitter->sizes().at(0), opened);
}

namespace {

// Records the status line as each message box shows.
class StatusAtBoxes : public ScriptedDialogs {
  public:
    explicit StatusAtBoxes(const frmMain& main) : m_main(main) {}
    ui::Answer msgBox(const QString& text, ui::MsgStyle style, const QString& title) override {
        statuses << m_main.statusText();
        return ScriptedDialogs::msgBox(text, style, title);
    }
    QStringList statuses;

  private:
    const frmMain& m_main;
};

QString contentOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

}  // namespace

// HTML: the selected rows when there are any, else all; its own message, then "Done"; the
// pane is left as it was and no Stop is offered.
TEST_F(GridSaveAsTest, HtmlSavesTheSelectedRowsOrAllRows) {
    frmGridView* window = openTable();
    ASSERT_NE(window, nullptr);
    ui::DataGrid* grid = window->TDBGGridView();
    const qint64 rows = window->MaxRow().toLongLong();
    const QString paneBefore = window->cboCategory()->isVisible() ? "shown" : "hidden";
    const QString file = m_out.filePath(QStringLiteral("rows.htm"));
    const QString html = QStringLiteral("<tr><td");
    {
        StatusAtBoxes dialogs(*m_main);
        dialogs.expectFileSave(file);
        dialogs.expectMsgBox(ui::Answer::OK);
        dialogs.expectMsgBox(ui::Answer::OK);
        window->commands().mnuFileSaveAs_Click();
        ASSERT_EQ(dialogs.shown().size(), 3u);
        EXPECT_EQ(dialogs.shown()[1].text, QStringLiteral("Finished Saving!"));
        EXPECT_EQ(dialogs.shown()[2].text, QStringLiteral("Done"));
        EXPECT_EQ(dialogs.statuses[0],
                  QStringLiteral("Saving grid to ") + file + QStringLiteral(", please wait..."));
        EXPECT_EQ(dialogs.statuses[1], QStringLiteral("Harnwick"));
        EXPECT_EQ(contentOf(file).count(html), rows);
    }

    grid->selectRow(grid->bookmark(4));
    grid->selectRow(grid->bookmark(1));
    grid->selectRow(grid->bookmark(2));
    StatusAtBoxes dialogs(*m_main);
    dialogs.expectFileSave(file);
    dialogs.expectMsgBox(ui::Answer::OK);
    dialogs.expectMsgBox(ui::Answer::OK);
    window->commands().mnuFileSaveAs_Click();
    ASSERT_EQ(dialogs.shown().size(), 3u);
    EXPECT_EQ(dialogs.shown()[1].text, QStringLiteral("Selected rows saved to ") + file);
    EXPECT_EQ(dialogs.shown()[2].text, QStringLiteral("Done"));
    const QString saved = contentOf(file);
    EXPECT_EQ(saved.count(html), 3) << "the earlier file is replaced, not appended to";
    // The rows in grid order, with the texts the grid shows, escaped.
    const QList<int> visible = grid->visibleColumns();
    qsizetype from = 0;
    for (const qint64 row : {1, 2, 4}) {
        const QString text = grid->displayText(row, visible.last()).toHtmlEscaped();
        const qsizetype at =
            saved.indexOf(QStringLiteral(">") + text + QStringLiteral("</td>"), from);
        EXPECT_GT(at, from) << row;
        from = at;
    }
    EXPECT_FALSE(window->longCommand().running());
    EXPECT_EQ(window->cboCategory()->isVisible() ? "shown" : "hidden", paneBefore);
}

// XML: every field of the recordset, hidden columns too, over an earlier file; a failure
// shows the error box and no "Done".
TEST_F(GridSaveAsTest, XmlHoldsEveryFieldAndReplacesTheEarlierFile) {
    frmGridView* window = openTable();
    ASSERT_NE(window, nullptr);
    const QString file = m_out.filePath(QStringLiteral("rows.xml"));
    QFile old(file);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("an earlier file");
    old.close();
    StatusAtBoxes dialogs(*m_main);
    dialogs.expectFileSave(file);
    dialogs.expectMsgBox(ui::Answer::OK);
    window->commands().mnuFileSaveAs_Click();
    ASSERT_EQ(dialogs.shown().size(), 2u);
    EXPECT_EQ(dialogs.last().text, QStringLiteral("Done"));
    EXPECT_EQ(dialogs.statuses[0], QStringLiteral("Done saving"));

    QFile saved(file);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    QXmlStreamReader xml(&saved);
    QStringList fields;
    qint64 rows = 0;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement) {
            continue;
        }
        if (xml.name() == QLatin1String("field")) {
            fields << xml.attributes().value(QStringLiteral("name")).toString();
        } else if (xml.name() == QLatin1String("row")) {
            ++rows;
        }
    }
    ASSERT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    db::Recordset* records = window->rsTable();
    QStringList expected;
    for (int i = 0; i < records->fieldCount(); ++i) {
        expected << records->field(i).name();
    }
    EXPECT_EQ(fields, expected);
    EXPECT_EQ(rows, window->MaxRow().toLongLong());
    ui::DataGrid* grid = window->TDBGGridView();
    QStringList hidden;
    for (int c = 0; c < grid->columnCount(); ++c) {
        if (!grid->column(c).isVisible() && grid->column(c).isBound()) {
            hidden << grid->column(c).dataField();
        }
    }
    ASSERT_FALSE(hidden.isEmpty()) << "the table shows a hidden column";
    for (const QString& name : hidden) {
        EXPECT_TRUE(fields.contains(name, Qt::CaseInsensitive)) << name.toStdString();
    }

    // The target's folder is a file: the error box, no "Done".
    QFile blocker(m_out.filePath(QStringLiteral("folder")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    ScriptedDialogs failing;
    failing.expectFileSave(m_out.filePath(QStringLiteral("folder/rows.xml")));
    failing.expectMsgBox(ui::Answer::OK);
    window->commands().mnuFileSaveAs_Click();
    ASSERT_EQ(failing.shown().size(), 2u);
    EXPECT_TRUE(failing.last().text.startsWith(QStringLiteral("The following Error occurred:")));
}
