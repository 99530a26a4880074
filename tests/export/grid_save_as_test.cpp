#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>
#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QSplitter>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QWindow>
#include <QXmlStreamReader>

#include <cstdio>
#include <functional>

#include "browser/GridViewCommands.h"
#include "core/DisplayPrefs.h"
#include "core/FinderCriteria.h"
#include "platform/db/Connection.h"
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include "platform/fs/Paths.h"
#include "platform/ui/QtDialogs.h"
#include "platform/ui/grid/DataGrid.h"
#include "platform/ui/tree/OnDemandTree.h"
#include "support/GridWindowFixture.h"
#include "support/Keyboard.h"
#include "support/Paste.h"
#include "support/RowsetXml.h"
#include "support/SmallDisk.h"
#include "tablewin/GridLongCommand.h"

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

    // A table whose rows are costly to read (each row's area code is worked out at length), so
    // that saving or counting the rows of an area takes long; its count is still running.
    frmGridView* openSlowTable() {
        m_slowTable = m_disc.addDataFile(QStringLiteral("Sector42"), QStringLiteral("VL0242A1"));
        SampleDisc::exec(
            m_disc.hostDataFile("Sector42", "VL0242A1"),
            {"drop table VL0242A1", "create table VL0242A1 (NAICS2002 text, ESTAB integer)",
             "insert into VL0242A1 with recursive n(i) as (select 1 union all "
             "select i + 1 from n where i < 10000) select '42', i from n",
             // Slow to read: each row makes six texts of 65,000 bytes, each under the size a
             // sanitizer's allocator maps and unmaps one by one, which would make it crawl.
             "alter table VL0242A1 add column GEO_ID text generated always as ('01000US' || "
             "substr(hex(zeroblob(32500 + ESTAB % 2)), 1, 0) || "
             "substr(hex(zeroblob(32500)), 1, 0) || substr(hex(zeroblob(32500)), 1, 0) || "
             "substr(hex(zeroblob(32500)), 1, 0) || substr(hex(zeroblob(32500)), 1, 0) || "
             "substr(hex(zeroblob(32500)), 1, 0)) virtual"});
        start();
        return openSlowTableAgain();
    }

    // The slow table opened again, in a program started again when the last one was closed.
    frmGridView* openSlowTableAgain() {
        if (!m_main->isVisible()) {
            m_main.reset();
            start();
        }
        finderCriteria().GeoCode = QStringLiteral("01000US");
        finderCriteria().GeoCodeLabel = QStringLiteral("United States");
        return open(m_slowTable);
    }

    // Ctrl+S in the window, as the user presses it.
    static void pressSave(frmGridView* window) {
        window->window()->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(window->window()));
        window->TDBGGridView()->setFocus();
        QTest::keyClick(window->TDBGGridView(), Qt::Key_S, Qt::ControlModifier);
    }

    // Ctrl+S, with `onPass` run at each pass of the window's events while the save's dialogs
    // and its work go on.
    static void saveWithEachPass(frmGridView* window, const std::function<void()>& onPass) {
        QTimer watcher;
        watcher.setInterval(0);
        QObject::connect(&watcher, &QTimer::timeout, onPass);
        watcher.start();
        pressSave(window);
        watcher.stop();
    }

    // Ctrl+S with `path` chosen in the dialog: the text of the one message box that follows.
    static QString boxAfterSavingTo(frmGridView* window, const QString& path) {
        ScriptedDialogs dialogs;
        dialogs.expectFileSave(path);
        dialogs.expectMsgBox(ui::Answer::OK);
        pressSave(window);
        EXPECT_EQ(dialogs.shown().size(), 2u);
        return dialogs.shown().size() == 2 ? dialogs.last().text : QString();
    }

    // The rows a stopped save of the slow table says it kept in `file` (some, not all); 0
    // when the message says otherwise.
    static qint64 rowsKeptByStop(const QString& message, const QString& file) {
        const QRegularExpression kept(QStringLiteral(
            "^Saving aborted\\. (.*) holds the ([0-9,]+) rows? saved before the stop\\.$"));
        const QRegularExpressionMatch match = kept.match(message);
        EXPECT_TRUE(match.hasMatch()) << message.toStdString();
        EXPECT_EQ(match.captured(1), file);
        const qint64 rows = match.captured(2).remove(QLatin1Char(',')).toLongLong();
        EXPECT_LT(rows, 10000);
        return rows;
    }

    static void clickButton(frmGridView* window, const char* key) {
        QAction* action = window->commands().button(QLatin1String(key));
        QWidget* button = window->tbGridView()->widgetForAction(action);
        ASSERT_NE(button, nullptr) << key;
        QTest::mouseClick(button, Qt::LeftButton);
    }

    QTemporaryDir m_out;
    QString m_slowTable;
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

namespace {

// The real save dialog, set up from the program's request and answered as a user does: in
// `folder`, the offered name accepted with Enter, or `pasted` pasted into the name box first.
// Other dialogs are scripted.
class RealSaveDialog : public ScriptedDialogs {
  public:
    explicit RealSaveDialog(QString folder, QString pasted = {})
        : m_folder(std::move(folder)), m_pasted(std::move(pasted)) {}

    ui::FileDialogResult showSave(const ui::FileDialogRequest& request) override {
        ui::FileDialogRequest inFolder = request;
        inFolder.initialFolder = m_folder;
        ui::ProgramFileDialog dialog;
        ui::setUpFileDialog(dialog, inFolder, true);
        dialog.show();
        dialog.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&dialog));
        auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        if (name == nullptr) {
            ADD_FAILURE() << "no name box";
            return {};
        }
        name->setFocus();
        if (m_pasted.isEmpty()) {
            QTest::keyClick(name, Qt::Key_Return);
        } else {
            pasteAndSearch(*name, m_pasted);
        }
        if (dialog.result() != QDialog::Accepted || dialog.chosenFiles().isEmpty()) {
            ADD_FAILURE() << "the dialog took no name";
            dialog.reject();
            return {};
        }
        const QString host = dialog.chosenFiles().constFirst();
        const QString path = fs::windowsPath(host);
        return {path.isEmpty() ? host : path, ui::chosenFilterIndex(dialog, inFolder)};
    }

  private:
    QString m_folder;
    QString m_pasted;
};

}  // namespace

// The offered name "savefile" accepted as it is, with the database filter chosen: the filter
// does not decide the type, so the name has none; the error box, and nothing is written.
TEST_F(GridSaveAsTest, TheOfferedNameWithoutExtensionIsAnErrorAndWritesNothing) {
    frmGridView* window = openTable();
    ASSERT_NE(window, nullptr);
    for (const short format : {short(1), short(0)}) {
        displayPrefs().FormatFlag = format;
        RealSaveDialog dialogs(m_out.path());
        dialogs.expectMsgBox(ui::Answer::OK);
        pressSave(window);
        ASSERT_EQ(dialogs.shown().size(), 1u);
        EXPECT_EQ(dialogs.last().text,
                  QStringLiteral("The following Error occurred:\n\nThe file name 'savefile' has "
                                 "no extension.\nNumber: 5"));
        EXPECT_EQ(QDir(m_out.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
    }
}

// A name pasted into the dialog's name box with a control character or a line or paragraph
// separator in it is the error box, and nothing is written: with a NUL the system would read
// the name only up to it, and the rows and then the record layout would go to that shorter name.
TEST_F(GridSaveAsTest, ANameWithAControlCharacterIsAnErrorAndWritesNothing) {
    frmGridView* window = openTable();
    ASSERT_NE(window, nullptr);
    displayPrefs().LayoutFlag = 1;
    const QString nul(QChar(0));
    const QString shown(QChar::ReplacementCharacter);
    const struct {
        QString pasted;
        QString inMessage;
    } cases[] = {
        {"cut" + nul + "here.txt", "cut" + shown + "here.txt"},
        {"tab\there.mdb", "tab" + shown + "here.mdb"},
        {"esc\x1b.htm", "esc" + shown + ".htm"},
        {"line" + QString(QChar::LineSeparator) + "break.xls", "line" + shown + "break.xls"},
        {"para" + QString(QChar::ParagraphSeparator) + ".txt", "para" + shown + ".txt"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.inMessage.toStdString());
        RealSaveDialog dialogs(m_out.path(), c.pasted);
        dialogs.expectMsgBox(ui::Answer::OK);
        pressSave(window);
        ASSERT_EQ(dialogs.shown().size(), 1u);
        EXPECT_EQ(dialogs.last().text,
                  QStringLiteral("The following Error occurred:\n\nThe file name '") +
                      fs::windowsPath(m_out.path()) + QLatin1Char('\\') + c.inMessage +
                      QStringLiteral("' holds a control character.\nNumber: 52"));
        EXPECT_EQ(QDir(m_out.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
    }
}

// The whole path is one name: a folder part with a control character is refused as the file
// part is, whether that folder exists (nothing is written into it) or not (the box shows no raw
// control character); and so are the bidirectional controls, which show a name in another
// order ("\u202Etxt.exe" reads as an .txt file and is an .exe).
TEST_F(GridSaveAsTest, EveryPartOfThePathIsCheckedForCharactersNoNameHolds) {
    frmGridView* window = openTable();
    ASSERT_NE(window, nullptr);
    displayPrefs().LayoutFlag = 1;
    const QString shown(QChar::ReplacementCharacter);
    ASSERT_TRUE(QDir(m_out.path())
                    .mkdir(QStringLiteral("ctl\x02"
                                          "dir")));
    const struct {
        QString folder;
        QString name;
    } cases[] = {
        {"ctl\x02"
         "dir",
         "x.txt"},  // exists
        {"new\x02"
         "dir",
         "x.txt"},  // does not
        {"line" + QString(QChar::LineSeparator), "x.htm"},
        {"", QString(QChar(0x202E)) + "txt.exe"},
        {"", "a" + QString(QChar(0x202A)) + ".txt"},
        {"", "a" + QString(QChar(0x202B)) + ".txt"},
        {"", "a" + QString(QChar(0x202C)) + ".txt"},
        {"", "a" + QString(QChar(0x202D)) + ".txt"},
        {"", "a" + QString(QChar(0x2066)) + ".mdb"},
        {"", "a" + QString(QChar(0x2067)) + ".mdb"},
        {"", "a" + QString(QChar(0x2068)) + ".mdb"},
        {"", "a" + QString(QChar(0x2069)) + ".mdb"},
        {"", "a" + QString(QChar(0x200E)) + ".xml"},
        {"", "a" + QString(QChar(0x200F)) + ".xml"},
        {QString(QChar(0x061C)) + "dir", "a.wk1"},
    };
    for (const auto& c : cases) {
        const QString folder = c.folder.isEmpty() ? m_out.path() : m_out.filePath(c.folder);
        const QString path = QDir(folder).filePath(c.name);
        QString inMessage = path;
        for (QChar& ch : inMessage) {
            if (ch.unicode() < 0x20 || ch.category() == QChar::Separator_Line ||
                ch.category() == QChar::Other_Format) {
                ch = QChar::ReplacementCharacter;
            }
        }
        SCOPED_TRACE(inMessage.toStdString());
        EXPECT_EQ(boxAfterSavingTo(window, path),
                  QStringLiteral("The following Error occurred:\n\nThe file name '") + inMessage +
                      QStringLiteral("' holds a control character.\nNumber: 52"));
        EXPECT_TRUE(inMessage.contains(shown));
    }
    EXPECT_EQ(QDir(m_out.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
    EXPECT_EQ(QDir(m_out.filePath(QStringLiteral("ctl\x02"
                                                 "dir")))
                  .entryList(QDir::Files | QDir::Hidden),
              QStringList());
    EXPECT_EQ(QDir(m_out.path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot),
              QStringList({QStringLiteral("ctl\x02"
                                          "dir")}));
}

// The filter pane comes back at the width it opened with: after a save, after Cancel in the
// dialog and after GridSep hides and shows it again; hidden by GridSep, a save leaves it so.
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
    {
        ScriptedDialogs dialogs;
        dialogs.expectFileSave(m_out.filePath(QStringLiteral("hidden.txt")));
        dialogs.expectMsgBox(ui::Answer::OK);
        window->commands().mnuFileSaveAs_Click();
        EXPECT_EQ(dialogs.last().text, QStringLiteral("Finished Saving!"));
        EXPECT_FALSE(window->cboCategory()->isVisible());
        EXPECT_EQ(splitter->sizes().at(0), 0);
    }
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

    grid->selectedRows().add(grid->bookmark(4));
    grid->selectedRows().add(grid->bookmark(1));
    grid->selectedRows().add(grid->bookmark(2));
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
    const QList<int> visible = grid->output().visibleColumns();
    qsizetype from = 0;
    for (const qint64 row : {1, 2, 4}) {
        const QString text = grid->output().displayText(row, visible.last()).toHtmlEscaped();
        const qsizetype at =
            saved.indexOf(QStringLiteral(">") + text + QStringLiteral("</td>"), from);
        EXPECT_GT(at, from) << row;
        from = at;
    }
    EXPECT_FALSE(window->longCommand().running());
    EXPECT_EQ(window->cboCategory()->isVisible() ? "shown" : "hidden", paneBefore);

    // The target's folder is a file: the error box, and no "Done" after it.
    QFile blocker(m_out.filePath(QStringLiteral("folder")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    m_main->activateWindow();
    ScriptedDialogs failing;
    failing.expectFileSave(m_out.filePath(QStringLiteral("folder/rows.htm")));
    failing.expectMsgBox(ui::Answer::OK);
    pressSave(window);
    ASSERT_EQ(failing.shown().size(), 2u);
    EXPECT_TRUE(failing.last().text.startsWith(QStringLiteral("The following Error occurred:")));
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

    EXPECT_EQ(rowset::lint(file), QString());
    const rowset::File saved = rowset::read(file);
    ASSERT_EQ(saved.error, QString());
    QStringList fields;
    for (const rowset::Field& field : saved.fields) {
        fields << field.name;
    }
    const qint64 rows = saved.rows.size();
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

// A name whose record layout file is the name itself ("x.rl", an unlisted extension and so a
// worksheet, in any letters) is refused with the error box before anything is written while
// the layout is on: the earlier file stays. With the layout off, such a name saves as any.
TEST_F(GridSaveAsTest, ANameThatIsItsOwnLayoutFileIsRefusedWhileTheLayoutIsOn) {
    frmGridView* window = openTable();
    ASSERT_NE(window, nullptr);
    displayPrefs().LayoutFlag = 1;
    for (const short format : {short(1), short(0)}) {
        displayPrefs().FormatFlag = format;
        for (const char* name : {"x.rl", "y.RL", "z.Rl"}) {
            const QString path = m_out.filePath(QLatin1String(name));
            {
                QFile earlier(path);
                ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
                earlier.write("earlier");
            }
            SCOPED_TRACE(name);
            EXPECT_EQ(boxAfterSavingTo(window, path),
                      QStringLiteral("The following Error occurred:\n\nThe file name '") + path +
                          QStringLiteral("' is the name of its own record layout file, which would "
                                         "be written over the rows. Choose another name, or save "
                                         "without the record layout.\nNumber: 52"));
            EXPECT_EQ(contentOf(path), QStringLiteral("earlier"));
            QFile::remove(path);
            EXPECT_EQ(QDir(m_out.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
        }
    }
    displayPrefs().LayoutFlag = 0;
    const QString path = m_out.filePath(QStringLiteral("x.rl"));
    EXPECT_EQ(boxAfterSavingTo(window, path), QStringLiteral("Finished Saving!"));
    QFile saved(path);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    // A worksheet: its beginning-of-file record.
    EXPECT_EQ(saved.read(6), QByteArray("\x00\x00\x02\x00\x06\x04", 6));
}

// Long saves, started with Ctrl+S (raw text, then HTML and XML, which run as the window's long
// command too): while one runs only Stop is offered (Ctrl+S and the toolbar's other buttons
// open nothing, clicks where the filter pane's tree and "Reset All Lists" were re-query
// nothing) and the main window's bar shows how far it is, the toolbar's Stop ends the save
// and the row count still running, the file keeps the rows written before the stop (a whole
// file its readers take), the message says so, with no "Done", and the bar is gone; the
// filter pane is back as it was.
TEST_F(GridSaveAsTest, StopEndsALongSaveAndTheMessageSaysWhatTheFileHolds) {
    frmGridView* window = openSlowTable();
    ASSERT_NE(window, nullptr);
    displayPrefs().FormatFlag = 0;
    displayPrefs().LayoutFlag = 0;
    EXPECT_TRUE(window->Counting());
    QWidget* frame = window->window();
    ui::OnDemandTree* tree = window->ssGridTree();
    ASSERT_NE(tree->firstNode(), nullptr);
    const QPoint nodeAt = tree->viewport()->mapTo(
        frame, tree->visualRect(tree->nodes().indexOf(*tree->firstNode())).center());
    const QPoint resetAt =
        window->sscmdReset()->mapTo(frame, window->sscmdReset()->rect().center());
    const int paneWidth = window->sssDataView()->sizes().at(0);
    const QSignalSpy requeries(window->filterPane(), &GridFilterPane::requery);
    for (const char* name : {"long.txt", "long.htm", "long.xml"}) {
        SCOPED_TRACE(name);
        const QString file = m_out.filePath(QLatin1String(name));
        const bool html = QLatin1String(name).endsWith(QLatin1String(".htm"));
        ScriptedDialogs dialogs;
        dialogs.expectFileSave(file);
        dialogs.expectMsgBox(ui::Answer::OK);
        int passes = 0;
        int progressWhileSaving = 0;
        QStringList enabledWhileSaving;
        saveWithEachPass(window, [&] {
            // Passes counted once the rows are all in and the save writes them.
            if (!window->longCommand().running() || window->rsTable()->isFetching() ||
                ++passes > 3) {
                return;
            }
            if (passes == 1) {
                for (QAction* action : window->menuBar()->findChildren<QAction*>()) {
                    if (action->isEnabled() && !action->isSeparator() &&
                        !action->objectName().isEmpty()) {
                        enabledWhileSaving << action->objectName();
                    }
                }
                pressSave(window);  // a second dialog would fail the script
                clickButton(window, "Sort");
                clickButton(window, "Save");
                for (const QPoint& at : {nodeAt, resetAt}) {
                    QTest::mouseClick(frame->windowHandle(), Qt::LeftButton, {}, at);
                }
            } else if (m_main->Progress() > 0) {  // some rows are written by now
                progressWhileSaving = m_main->Progress();
                clickButton(window, "Stop");
                passes = 3;
            } else {
                passes = 2;  // the rows are written off the window's thread: until some are
            }
        });
        ASSERT_EQ(dialogs.shown().size(), 2u);
        EXPECT_TRUE(enabledWhileSaving.isEmpty()) << enabledWhileSaving.join(' ').toStdString();
        EXPECT_GT(progressWhileSaving, 0);
        EXPECT_EQ(m_main->Progress(), 0);
        EXPECT_FALSE(window->Counting());
        EXPECT_FALSE(window->longCommand().running());
        EXPECT_TRUE(window->commands().item(QStringLiteral("mnuFileSaveAs"))->isEnabled());
        EXPECT_TRUE(window->commands().button(QStringLiteral("Sort"))->isEnabled());
        EXPECT_FALSE(window->commands().button(QStringLiteral("Stop"))->isVisible());
        EXPECT_EQ(requeries.count(), 0);
        EXPECT_TRUE(tree->isVisible());
        EXPECT_EQ(window->sssDataView()->sizes().at(0), paneWidth);

        const qint64 rows = rowsKeptByStop(dialogs.last().text, file);
        ASSERT_GT(rows, 0);
        if (html) {
            const QString page = contentOf(file);
            EXPECT_EQ(page.count(QStringLiteral("<tr><td")), rows);
            EXPECT_TRUE(page.endsWith(QStringLiteral("</html>\n")));
        } else if (QLatin1String(name).endsWith(QLatin1String(".xml"))) {
            EXPECT_EQ(rowset::lint(file), QString());
            EXPECT_EQ(rowset::read(file).rows.size(), rows);
        } else {
            QFile saved(file);
            ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
            EXPECT_EQ(saved.readAll().count('\n'), rows);
        }
    }
}

// A save begun while the table's rows still arrive waits for them with the window answering:
// its events run (a timer's passes come), Stop ends the wait, nothing is written, the earlier
// file stays as it was and the message says so.
TEST_F(GridSaveAsTest, StopWhileTheRowsStillArriveWritesNothing) {
    frmGridView* window = openSlowTable();
    ASSERT_NE(window, nullptr);
    displayPrefs().FormatFlag = 1;
    const QString file = m_out.filePath(QStringLiteral("early.htm"));
    {
        QFile earlier(file);
        ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
        earlier.write("earlier");
    }
    ScriptedDialogs dialogs;
    dialogs.expectFileSave(file);
    dialogs.expectMsgBox(ui::Answer::OK);
    int passesWhileFetching = 0;
    saveWithEachPass(window, [&] {
        // Stop at the first pass of the wait: the rows may all be in soon after.
        if (window->longCommand().running() && window->rsTable()->isFetching() &&
            ++passesWhileFetching == 1) {
            clickButton(window, "Stop");
        }
    });
    ASSERT_GE(passesWhileFetching, 1) << "the rows were all in before the save began";
    ASSERT_EQ(dialogs.shown().size(), 2u);
    EXPECT_EQ(dialogs.last().text,
              QStringLiteral("Saving aborted. Nothing was written to ") + file + QLatin1Char('.'));
    EXPECT_EQ(contentOf(file), QStringLiteral("earlier"));
    EXPECT_FALSE(window->longCommand().running());
}

namespace {

// What the program writes to its log (standard error) while it lives.
class LogCapture {
  public:
    LogCapture() {
        std::fflush(stderr);
        m_saved = ::dup(STDERR_FILENO);
        const QByteArray path = QFile::encodeName(m_dir.filePath(QStringLiteral("log")));
        const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ::dup2(fd, STDERR_FILENO);
        ::close(fd);
    }
    ~LogCapture() { restore(); }
    QString text() {
        restore();
        return contentOf(m_dir.filePath(QStringLiteral("log")));
    }

  private:
    void restore() {
        if (m_saved >= 0) {
            std::fflush(stderr);
            ::dup2(m_saved, STDERR_FILENO);
            ::close(m_saved);
            m_saved = -1;
        }
    }
    QTemporaryDir m_dir;
    int m_saved = -1;
};

// Scripted dialogs that also note, at each message box, whether the main window and a grid
// window were still open: a message given once the program has closed is never seen.
class BoxWatch : public ScriptedDialogs {
  public:
    BoxWatch(const QWidget& main, const QWidget* window) : m_main(main), m_window(window) {}
    ui::Answer msgBox(const QString& text, ui::MsgStyle style, const QString& title) override {
        openAtBoxes.push_back(m_main.isVisible() && m_window && m_window->isVisible());
        return ScriptedDialogs::msgBox(text, style, title);
    }
    std::vector<bool> openAtBoxes;

  private:
    const QWidget& m_main;
    QPointer<const QWidget> m_window;
};

}  // namespace

// Every close a user makes while a long save runs, each through its real event: Ctrl+W and
// Ctrl+F4 on the grid window (its keys), and the main window's close as the window manager
// sends it (Alt+F4, the title bar's close box). One rule for all: the save stops, the message
// tells what the file holds while the windows are still there to show it, the log says so too,
// and only then the window, or the program, closes. What is left on disk is what the message
// says: an HTML page, and a text file with its record layout, holding exactly those rows.
TEST_F(GridSaveAsTest, ClosingWhileASaveRunsStopsItAndTellsWhatTheFileHolds) {
    frmGridView* window = openSlowTable();
    ASSERT_NE(window, nullptr);
    displayPrefs().FormatFlag = 0;
    displayPrefs().LayoutFlag = 1;
    enum class Close { CtrlW, CtrlF4, Program };
    const struct {
        Close close;
        const char* name;
    } cases[] = {{Close::CtrlW, "ctrl-w"}, {Close::CtrlF4, "ctrl-f4"}, {Close::Program, "program"}};
    for (const auto& c : cases) {
        for (const char* extension : {".htm", ".txt"}) {
            const QString file = m_out.filePath(QLatin1String(c.name) + QLatin1String(extension));
            SCOPED_TRACE(file.toStdString());
            if (!window) {
                window = openSlowTableAgain();
                ASSERT_NE(window, nullptr);
            }
            QPointer<frmGridView> open(window);
            BoxWatch dialogs(*m_main, window);
            dialogs.expectFileSave(file);
            dialogs.expectMsgBox(ui::Answer::OK);
            LogCapture log;
            int passes = 0;
            saveWithEachPass(window, [&] {
                // Once some rows are written (off the window's thread), once.
                if (!window->longCommand().running() || m_main->Progress() == 0 || ++passes != 1) {
                    return;
                }
                switch (c.close) {
                    case Close::CtrlW:
                        keyboard::press(Qt::Key_W, Qt::ControlModifier);
                        break;
                    case Close::CtrlF4:
                        keyboard::press(Qt::Key_F4, Qt::ControlModifier);
                        break;
                    case Close::Program:
                        m_main->windowHandle()->close();
                        break;
                }
            });
            ASSERT_EQ(dialogs.shown().size(), 2u);
            EXPECT_EQ(dialogs.openAtBoxes, std::vector<bool>({true}));
            const qint64 rows = rowsKeptByStop(dialogs.last().text, file);
            ASSERT_GT(rows, 0);
            if (QLatin1String(extension) == QLatin1String(".htm")) {
                const QString page = contentOf(file);
                EXPECT_EQ(page.count(QStringLiteral("<tr><td")), rows);
            } else {
                QFile saved(file);
                ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
                EXPECT_EQ(saved.readAll().count('\n'), rows);
                EXPECT_TRUE(contentOf(m_out.filePath(QLatin1String(c.name) + QLatin1String(".rl")))
                                .contains(QStringLiteral("ESTAB")));
            }
            QTRY_VERIFY_WITH_TIMEOUT(open.isNull(), 30'000);
            window = nullptr;
            if (c.close == Close::Program) {
                QTRY_VERIFY_WITH_TIMEOUT(!m_main->isVisible(), 30'000);
            } else {
                EXPECT_TRUE(m_main->isVisible());
            }
            EXPECT_TRUE(log.text().contains(QStringLiteral("tarvo02: ") + dialogs.last().text));
        }
    }
}

// The raw records of a plain table go to a database in one copy inside the engine, which runs
// off the window's thread: the window's events run while it copies, and Stop, or a close of the
// window (Ctrl+W), gives the copy up. The message, shown while the window is there, says nothing
// was written, and the earlier file stays as it was.
TEST_F(GridSaveAsTest, StopOrCloseGivesUpTheEnginesCopyOfTheRawRecords) {
    frmGridView* window = openSlowTable();
    ASSERT_NE(window, nullptr);
    displayPrefs().FormatFlag = 0;
    displayPrefs().LayoutFlag = 0;
    for (const bool close : {false, true}) {
        SCOPED_TRACE(close ? "Ctrl+W" : "Stop");
        if (!window) {
            window = openSlowTableAgain();
            ASSERT_NE(window, nullptr);
        }
        QPointer<frmGridView> open(window);
        const QString file =
            m_out.filePath(close ? QStringLiteral("closed.mdb") : QStringLiteral("stopped.mdb"));
        {
            QFile earlier(file);
            ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
            earlier.write("earlier");
        }
        BoxWatch dialogs(*m_main, window);
        dialogs.expectFileSave(file);
        dialogs.expectMsgBox(ui::Answer::OK);
        int passes = 0;
        saveWithEachPass(window, [&] {
            // A few passes once the rows are all in: the engine copies by then.
            if (!window->longCommand().running() || window->rsTable()->isFetching() ||
                ++passes != 3) {
                return;
            }
            if (close) {
                keyboard::press(Qt::Key_W, Qt::ControlModifier);
            } else {
                clickButton(window, "Stop");
            }
        });
        ASSERT_GE(passes, 3) << "no events ran while the engine copied";
        ASSERT_EQ(dialogs.shown().size(), 2u);
        EXPECT_EQ(dialogs.openAtBoxes, std::vector<bool>({true}));
        EXPECT_EQ(dialogs.last().text, QStringLiteral("Saving aborted. Nothing was written to ") +
                                           file + QLatin1Char('.'));
        EXPECT_EQ(contentOf(file), QStringLiteral("earlier"));
        if (close) {
            QTRY_VERIFY_WITH_TIMEOUT(open.isNull(), 30'000);
            window = nullptr;
        } else {
            EXPECT_FALSE(window->longCommand().running());
        }
    }
}

// A disk that takes fewer bytes than asked, or none without naming an error, in every save of
// the window (Ctrl+S): the user is told the save failed and why, in the same words whatever
// the format ("Cannot write '<file>': No space left on device"; a database is filled by the
// engine, whose writes then go to the small disk too), never "Finished Saving!" or "Done", and
// the earlier file stays as it was. When the engine's rows fit but the layout file does not,
// the message says the rows are saved but not the layout.
TEST_F(GridSaveAsTest, ShortWritesFailTheSaveAndKeepTheEarlierFile) {
    frmGridView* window = openTable();
    ASSERT_NE(window, nullptr);
    displayPrefs().LayoutFlag = 0;
    struct Case {
        const char* file;
        short formatted;
        qint64 room;
        QStringList messages;  // the start of each message shown after the dialog
        SmallDisk::WhenFull whenFull = SmallDisk::WhenFull::FailsWithEnospc;
        SmallDisk::Engine engine = SmallDisk::Engine::Counted;
    };
    const QStringList databaseFailed = {"The following Error occurred:",
                                        "Saving aborted. Nothing was written to "};
    const QString noSpace = QStringLiteral("No space left on device");
    const Case cases[] = {
        {"full.txt", 1, 0, {"WriteRecord error. ", "Saving aborted. Nothing was written to "}},
        {"short.txt", 1, 2000, {"WriteRecord error. ", "Saving aborted. Nothing was written to "}},
        {"silent.txt",
         1,
         2000,
         {"WriteRecord error. ", "Saving aborted. Nothing was written to "},
         SmallDisk::WhenFull::TakesNothing},
        {"silent.xml",
         0,
         2000,
         {"The following Error occurred:"},
         SmallDisk::WhenFull::TakesNothing},
        // The records of a small table are written in one block, at the close.
        {"short.dbf", 0, 2000, {"CloseFiles error. ", "Saving aborted. Nothing was written to "}},
        {"short.xls", 1, 2000, {"CloseFiles error. ", "Saving aborted. Nothing was written to "}},
        {"short.htm", 1, 2000, {"The following Error occurred:"}},
        {"short.xml", 0, 2000, {"The following Error occurred:"}},
        {"full.mdb", 0, 0, databaseFailed},
        {"short.mdb", 0, 20000, databaseFailed},
        {"silent.mdb", 1, 20000, databaseFailed, SmallDisk::WhenFull::TakesNothing},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        displayPrefs().FormatFlag = c.formatted;
        const QString file = m_out.filePath(QLatin1String(c.file));
        QFile old(file);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("an earlier file");
        old.close();
        ScriptedDialogs dialogs;
        dialogs.expectFileSave(file);
        for (qsizetype i = 0; i < c.messages.size(); ++i) {
            dialogs.expectMsgBox(ui::Answer::OK);
        }
        {
            SmallDisk disk(c.room, c.whenFull, c.engine);
            pressSave(window);
        }
        ASSERT_EQ(dialogs.shown().size(), size_t(c.messages.size() + 1));
        for (qsizetype i = 0; i < c.messages.size(); ++i) {
            const QString shown = dialogs.shown()[size_t(i + 1)].text;
            EXPECT_TRUE(shown.startsWith(c.messages[i])) << shown.toStdString();
        }
        EXPECT_TRUE(dialogs.shown()[1].text.contains(
            QStringLiteral("Cannot write '%1': %2").arg(file, noSpace)))
            << dialogs.shown()[1].text.toStdString();
        QFile kept(file);
        ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
        EXPECT_EQ(kept.readAll(), "an earlier file");
    }

    displayPrefs().FormatFlag = 0;
    displayPrefs().LayoutFlag = 1;
    const QString file = m_out.filePath(QStringLiteral("raw.mdb"));
    ScriptedDialogs dialogs;
    dialogs.expectFileSave(file);
    dialogs.expectMsgBox(ui::Answer::OK);
    dialogs.expectMsgBox(ui::Answer::OK);
    {
        SmallDisk disk(100);
        pressSave(window);
    }
    ASSERT_EQ(dialogs.shown().size(), 3u);
    EXPECT_TRUE(dialogs.shown()[1].text.contains(noSpace)) << dialogs.shown()[1].text.toStdString();
    EXPECT_EQ(dialogs.last().text,
              QStringLiteral("Saving aborted. All %1 rows were saved to %2, but not its record "
                             "layout.")
                  .arg(QLocale(QLocale::English).toString(window->MaxRow().toLongLong()), file));
    EXPECT_FALSE(QFile::exists(m_out.filePath(QStringLiteral("raw.rl"))));
    EXPECT_EQ(
        QDir(m_out.path()).entryList(QDir::Hidden | QDir::Files).filter(QStringLiteral(".part")),
        QStringList());
}

// Save As over the very data file the window shows (named another way, after the overwrite
// prompt) is refused with a message naming it, and the file is left as it was.
TEST_F(GridSaveAsTest, TheWindowsOwnDataFileIsRefused) {
    frmGridView* window = openTable();
    ASSERT_NE(window, nullptr);
    m_main->activateWindow();
    const QString host = m_disc.hostDataFile("Sector42", "VL0242A1");
    const QByteArray before = [&] {
        QFile f(host);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    ASSERT_FALSE(before.isEmpty());
    const QFileInfo info(host);
    const QString sameFile = info.absolutePath() + QStringLiteral("/./") + info.fileName();
    for (const short format : {short(1), short(0)}) {
        displayPrefs().FormatFlag = format;
        // The window's own name, in other letters (names match without regard to case, as on
        // the discs), and as a host path spelled another way.
        for (const QString& target : {window->FileName(), window->FileName().toLower(), sameFile}) {
            ScriptedDialogs dialogs;
            dialogs.expectFileSave(target);
            dialogs.expectMsgBox(ui::Answer::OK);
            pressSave(window);
            ASSERT_EQ(dialogs.shown().size(), 2u) << target.toStdString();
            EXPECT_EQ(dialogs.last().text,
                      QStringLiteral("Cannot save to ") + target +
                          QStringLiteral(": it is the data file this window shows. Choose "
                                         "another name."));
        }
    }
    QFile after(host);
    ASSERT_TRUE(after.open(QIODevice::ReadOnly));
    EXPECT_EQ(after.readAll(), before);
    EXPECT_GT(window->TDBGGridView()->rowCount(), 0);
}
