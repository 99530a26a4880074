#include <gtest/gtest.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include "browser/GridViewCommands.h"
#include "browser/frmGridView.h"
#include "core/DisplayPrefs.h"
#include "core/ErrorBox.h"
#include "core/FinderCriteria.h"
#include "core/HashMod.h"
#include "core/HeadCols.h"
#include "core/SymbolArrays.h"
#include "core/Tarvo2002.h"
#include "finder/frmDataSet02.h"
#include "mainwin/frmMain.h"
#include "platform/db/Database.h"
#include "platform/db/FieldType.h"
#include "platform/db/Recordset.h"
#include "platform/db/jet/Jet4Sample.h"
#include "platform/db/jet/JetBuilder.h"
#include "platform/db/jet/ReadableCopy.h"
#include "platform/ui/Twips.h"
#include "platform/ui/grid/DataGrid.h"
#include "support/MdbExport.h"
#include "support/QStringPrinter.h"
#include "support/SampleDisc.h"
#include "support/ScriptedDialogs.h"
#include "tablewin/ComputedColumn.h"
#include "tablewin/frmAvail.h"

namespace {

const QString kTable = QStringLiteral("VL0242A1");

// The program on a copy of the sample disc, with its main window; tables open through File >
// Open as a user opens them.
class GridViewTest : public ::testing::Test {
  protected:
    void SetUp() override {
        m_path = m_disc.addDataFile("Sector42", kTable);
        m_host = m_disc.hostDataFile("Sector42", kTable);
    }
    void TearDown() override { m_main.reset(); }

    // Dictionary and caches up, main window shown.
    void start() {
        m_disc.start();
        m_main = std::make_unique<frmMain>();
        lookups().gHeadCols = {};
        m_main->show();
        // The finder is there, as after the first File Open, so the criteria a test sets
        // before opening a table are not reset by the finder's load.
        frmDataSet02::load();
    }

    // File > Open of `path`; the grid window it left open, or null.
    frmGridView* open(const QString& path, ScriptedDialogs& dialogs,
                      const std::vector<ui::Answer>& answers = {}) {
        dialogs.expectFileOpen(path);
        for (const ui::Answer answer : answers) {
            dialogs.expectMsgBox(answer);
        }
        m_main->mnuFileOpen_Click();
        return lastWindow();
    }

    frmGridView* lastWindow() const {
        const QList<QMdiSubWindow*> windows = m_main->mdiArea()->subWindowList();
        return windows.isEmpty() ? nullptr : qobject_cast<frmGridView*>(windows.last()->widget());
    }

    // Opens the Jet file `bytes` through File > Open: one error box 3343 naming its table as
    // unreadable for `why`, and no new window.
    void expectOneBoxNamingTheTable(const QByteArray& bytes, const QString& why) {
        {
            QFile f(m_host);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(bytes);
        }
        start();
        const qsizetype windows = m_main->mdiArea()->subWindowList().size();
        ScriptedDialogs dialogs;
        open(m_path, dialogs, {ui::Answer::OK});
        ASSERT_EQ(dialogs.shown().size(), 2u) << dialogs.last().describe().toStdString();
        EXPECT_TRUE(dialogs.last().text.contains(QStringLiteral("Number: 3343")))
            << dialogs.last().describe().toStdString();
        EXPECT_TRUE(dialogs.last().text.contains(
            QStringLiteral("Table '%1' of '%2' cannot be read: %3.").arg(kTable, m_path, why)))
            << dialogs.last().describe().toStdString();
        EXPECT_EQ(m_main->mdiArea()->subWindowList().size(), windows);
    }

    frmGridView* open() {
        ScriptedDialogs dialogs;
        frmGridView* window = open(m_path, dialogs);
        EXPECT_TRUE(dialogs.shown().size() == 1) << dialogs.last().describe().toStdString();
        return window;
    }

    // Rows of the data file, counted with the engine directly.
    qint64 count(const QString& where = {}) const {
        return dictfixture::queryText(m_host, "select count(*) from " + kTable + where)
            .toLongLong();
    }

    static QStringList lines(const QListWidget& list) {
        QStringList texts;
        for (int i = 0; i < list.count(); ++i) {
            texts << list.item(i)->text();
        }
        return texts;
    }

    // The text the grid shows in a column (by index) on a row of the query (from 0).
    static QString cell(frmGridView& window, int column, qint64 row) {
        db::Recordset& rs = *window.rsTable();
        rs.recordCount();  // every row there
        return window.TDBGGridView()->column(column).cellText(rs.bookmarkAt(row));
    }

    static QList<int> columnsCaptioned(ui::DataGrid& grid, const QString& caption) {
        QList<int> found;
        for (int i = 0; i < grid.columnCount(); ++i) {
            if (grid.column(i).caption() == caption) {
                found << i;
            }
        }
        return found;
    }

    SampleDisc m_disc;
    QString m_path;
    QString m_host;
    std::unique_ptr<frmMain> m_main;
};

}  // namespace

// The finder's criteria make the window's query and its filter list.
TEST_F(GridViewTest, FinderCriteriaMakeTheQuery) {
    // Two codes for the "##" case beside the table's "42": a range and a code with a note.
    SampleDisc::exec(m_host, {"insert into VL0242A1 (GEO_ID, NAICS2002) values ('01000US', "
                              "'42-45')",
                              "insert into VL0242A1 (GEO_ID, NAICS2002) values ('01000US', '42 "
                              "pt')",
                              "insert into VL0242A1 (GEO_ID, NAICS2002) values ('01000US', '4A')"});
    start();
    struct Case {
        const char* name;
        QString geo, ind;
        QString condition;
        QString sqliteWhere;  // the same rows, for counting them independently
        QStringList filters;
    };
    const Case cases[] = {
        {"none", "", "", "", "", {}},
        {"geography only",
         "04000US06",
         "",
         " where geo_id = '04000US06'",
         " where GEO_ID = '04000US06'",
         {"California"}},
        {"geography and industry",
         "04000US06",
         "423",
         " where geo_id = '04000US06' and \"NAICS2002\" = '423'",
         " where GEO_ID = '04000US06' and NAICS2002 = '423'",
         {"California", "Merchant wholesalers & agents"}},
        {"industry pattern",
         "",
         "4231#",
         " where \"NAICS2002\" like '4231#'",
         " where NAICS2002 glob '4231[0-9]'",
         {"Merchant wholesalers & agents"}},
        {"any two-digit sector",
         "",
         "##",
         " where ((\"NAICS2002\" like '##-*') or (\"NAICS2002\" like '##') or (\"NAICS2002\" "
         "like '## *'))",
         " where NAICS2002 glob '[0-9][0-9]' or NAICS2002 glob '[0-9][0-9]-*' or NAICS2002 glob "
         "'[0-9][0-9] *'",
         {"Merchant wholesalers & agents"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FinderCriteria& finder = finderCriteria();
        finder.reset();
        finder.GeoCode = c.geo;
        finder.GeoCodeLabel = c.geo.isEmpty() ? kAnyGeographicArea : QStringLiteral("California");
        finder.IndCode = c.ind;
        finder.IndCodeLabel =
            // As the chooser leaves it: "&" doubled for the finder's caption.
            c.ind.isEmpty() ? kAnyIndustryOrProduct
                            : QStringLiteral("Merchant wholesalers && agents");
        frmGridView* window = open();
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->SQLString(), "select * from \"VL0242A1\"" + c.condition);
        EXPECT_EQ(window->MaxRow(), QString::number(count(c.sqliteWhere)));
        EXPECT_GT(window->MaxRow().toLong(), 0);
        EXPECT_EQ(lines(*window->lstShop()), c.filters);
        EXPECT_EQ(window->CurrentTblName(), kTable);
        EXPECT_EQ(window->rsTable()->recordCount(), window->MaxRow().toLong());
        window->parentWidget()->close();
    }
}

// Nothing matches: "View Data" shows the whole table and resets the finder; Cancel leaves no
// window.
TEST_F(GridViewTest, NoMatchingRows) {
    start();
    for (const bool view : {true, false}) {
        SCOPED_TRACE(view ? "view all" : "cancel");
        finderCriteria().GeoCode = QStringLiteral("04000US99");
        finderCriteria().GeoCodeLabel = QStringLiteral("Nowhere");
        QString message;
        bool viewEnabled = false;
        ScriptedDialogs dialogs;
        dialogs.expectFileOpen(m_path);
        dialogs.expectWindow([&](QDialog& window) {
            auto& prompt = dynamic_cast<frmAvail&>(window);
            message = prompt.lblHeader()->text();
            viewEnabled = prompt.cmdView()->isEnabled();
            (view ? prompt.cmdView() : prompt.cmdCancel())->click();
        });
        m_main->mnuFileOpen_Click();
        frmGridView* window = lastWindow();
        EXPECT_EQ(message,
                  "No records found with current selection criteria.\nWould you like to view all "
                  "records?");
        EXPECT_TRUE(viewEnabled);
        if (view) {
            ASSERT_NE(window, nullptr);
            EXPECT_EQ(window->SQLString(), "select * from \"VL0242A1\"");
            EXPECT_EQ(window->MaxRow(), QString::number(count()));
            EXPECT_EQ(window->lstShop()->count(), 0);
            EXPECT_TRUE(finderCriteria().GeoCode.isEmpty());
            EXPECT_EQ(finderCriteria().GeoCodeLabel, kAnyGeographicArea);
            window->parentWidget()->close();
        } else {
            EXPECT_EQ(window, nullptr);
            ASSERT_EQ(m_main->mdiArea()->subWindowList().size(), 1);  // the finder alone
            EXPECT_EQ(m_main->mdiArea()->subWindowList().first()->widget(),
                      frmDataSet02::instance());
        }
    }
}

// NAICS 311811 chosen in the finder, then VL0231N1 opened: a file on the 1997 basis has no
// field for a 2002 industry. That gave error 3265 and left an empty window; it holds no row of
// that industry, so the no-data prompt offers all rows. With the 1997 industry the window
// shows its rows, and the "Meaning of 1997 NAICS code" column their titles, not the codes.
TEST_F(GridViewTest, AnIndustryOfTheOtherClassification) {
    const QString path = m_disc.addDataFile("Sector31", "VL0231N1");
    const QString n1 = m_disc.hostDataFile("Sector31", "VL0231N1");
    start();
    const auto chooseIndustry = [](const char* classification) {
        FinderCriteria& finder = finderCriteria();
        finder.IndCode = QStringLiteral("311811");
        finder.IndCodeLabel = QStringLiteral("311811 Bakeries, retail");
        finder.NaicsFldName = QLatin1String(classification);
    };
    for (const bool view : {false, true}) {
        SCOPED_TRACE(view ? "view all" : "cancel");
        chooseIndustry("NAICS2002");
        ScriptedDialogs dialogs;
        dialogs.expectFileOpen(path);
        dialogs.expectWindow([&](QDialog& window) {
            auto& prompt = dynamic_cast<frmAvail&>(window);
            (view ? prompt.cmdView() : prompt.cmdCancel())->click();
        });
        m_main->mnuFileOpen_Click();
        EXPECT_EQ(dialogs.shown().size(), 2u) << dialogs.last().describe().toStdString();
        frmGridView* window = lastWindow();
        if (!view) {
            EXPECT_EQ(window, nullptr);
            EXPECT_EQ(m_main->mdiArea()->subWindowList().size(), 1);  // the finder alone
            continue;
        }
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->SQLString(), "select * from \"VL0231N1\"");
        EXPECT_EQ(window->MaxRow(),
                  dictfixture::queryText(n1, QStringLiteral("select count(*) from VL0231N1")));
        window->parentWidget()->close();
    }

    chooseIndustry("NAICS1997");
    ScriptedDialogs dialogs;
    frmGridView* window = open(path, dialogs);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(dialogs.shown().size(), 1u) << dialogs.last().describe().toStdString();
    EXPECT_EQ(window->SQLString(), "select * from \"VL0231N1\" where \"NAICS1997\" = '311811'");
    EXPECT_GT(window->MaxRow().toLong(), 0);
    const QList<int> meaning =
        columnsCaptioned(*window->TDBGGridView(), QStringLiteral("Meaning of 1997 NAICS code"));
    ASSERT_EQ(meaning.size(), 1);
    const QString title = dictfixture::queryText(
        m_disc.auxil(QStringLiteral("DD_NAICS1997")),
        QStringLiteral("select long_ttl from DD_NAICS1997 where NAICS1997 = '311811'"));
    ASSERT_FALSE(title.isEmpty());
    EXPECT_EQ(cell(*window, meaning.first(), 0), title);
}

// A published table in a Jet file opens like one of ours: same rows, same order, same cells.
TEST_F(GridViewTest, AJetDataFileOpensLikeAnyTable) {
    const qint64 rows = count();
    const QByteArray jet = jettest::jetCopyOf(m_host, kTable);
    start();
    frmGridView* ours = open();
    ASSERT_NE(ours, nullptr);
    const QString firstOurs = cell(*ours, 1, 0), lastOurs = cell(*ours, 1, rows - 1);
    ours->parentWidget()->close();
    {
        QFile f(m_host);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(jet);
    }
    // Stop while the table is read: no window and no error box; the next open reads it whole.
    int steps = 0;
    db::jet::setCopyProgress({[&](const QString&, qint64, qint64) { return ++steps < 0; }, {}});
    {
        const qsizetype windows = m_main->mdiArea()->subWindowList().size();
        ScriptedDialogs dialogs;
        open(m_path, dialogs);
        EXPECT_EQ(dialogs.shown().size(), 1u) << "the file dialog alone";
        EXPECT_EQ(m_main->mdiArea()->subWindowList().size(), windows);
    }
    db::jet::setCopyProgress({});
    EXPECT_EQ(steps, 1);
    frmGridView* window = open();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->CurrentTblName(), kTable);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !window->Counting(); }));
    EXPECT_EQ(m_main->panel(QStringLiteral("pnlRecs"))->text(), "1 of " + QString::number(rows));
    EXPECT_EQ(cell(*window, 1, 0), firstOurs);
    EXPECT_EQ(cell(*window, 1, rows - 1), lastOurs);
    QFile f(m_host);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), jet) << "the file is never written";
}

// A genuine Jet 4 file, put on the disc under its table's name, opens through File > Open with
// the rows and values mdb-export gives.
TEST_F(GridViewTest, AGenuineJet4FileOpensUnderItsTableName) {
    TARVO02_JET4_SAMPLE(sample);
    const QString host = QFileInfo(m_host).dir().filePath(QStringLiteral("DateTest.mdb"));
    ASSERT_TRUE(QFile::copy(sample, host));
    const QString path =
        m_path.left(m_path.lastIndexOf(QLatin1Char('\\')) + 1) + QStringLiteral("DateTest.mdb");
    start();
    ScriptedDialogs dialogs;
    frmGridView* window = open(path, dialogs);
    ASSERT_EQ(dialogs.shown().size(), 1u) << dialogs.last().describe().toStdString();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->CurrentTblName(), QStringLiteral("DateTest"));
    const QList<QStringList> expected = mdbexport::rows(host, QStringLiteral("DateTest"));
    ASSERT_EQ(expected.size(), 6);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !window->Counting(); }));
    EXPECT_EQ(m_main->panel(QStringLiteral("pnlRecs"))->text(), QStringLiteral("1 of 6"));
    ui::DataGrid& grid = *window->TDBGGridView();
    const QList<int> id = columnsCaptioned(grid, QStringLiteral("IDCol"));
    const QList<int> text = columnsCaptioned(grid, QStringLiteral("ShortTextCol"));
    ASSERT_EQ(id.size(), 1);
    ASSERT_EQ(text.size(), 1);
    for (int r = 0; r < expected.size(); ++r) {
        EXPECT_EQ(cell(*window, id[0], r), expected[r][0]);
        EXPECT_EQ(cell(*window, text[0], r), expected[r][5]);
    }
    // Dates in the desktop's short form, also those far from today.
    const QList<int> dates = columnsCaptioned(grid, QStringLiteral("DateTimeCol"));
    ASSERT_EQ(dates.size(), 1);
    EXPECT_EQ(cell(*window, dates[0], 0),
              QLocale().toString(QDate(2021, 12, 2), QLocale::ShortFormat));
    EXPECT_EQ(cell(*window, dates[0], 3),
              QLocale().toString(QDate(632, 1, 1), QLocale::ShortFormat));
}

// A Jet file whose rows the file itself shows damaged (a bit of a page's count of rows flipped,
// so that the reader made out a row more), opened through File > Open: one error box naming its
// table as unreadable, no window with the rows the reader made out.
TEST_F(GridViewTest, AJetFileWithDamagedRowsNamesItsTable) {
    jettest::JetBuilder builder;
    builder.tableName = kTable.toLatin1();
    QByteArray bytes =
        builder.build(jettest::peopleColumns(),
                      {{1, QByteArray("Ann")}, {2, QByteArray("Bob")}, {3, QVariant()}});
    const int rowCount = 5 * jettest::PageSize + builder.rowCountAt();
    bytes[rowCount] = char(bytes[rowCount] ^ 0x04);
    expectOneBoxNamingTheTable(bytes, QStringLiteral("its rows are damaged"));
}

// A table that the Jet reader cannot read gives one error box naming it.
TEST_F(GridViewTest, AJetTableThatCannotBeReadGivesOneBox) {
    jettest::JetBuilder builder;
    builder.tableName = kTable.toLatin1();
    QByteArray bytes = builder.build(jettest::peopleColumns(), {{1, QByteArray("Ann")}});
    bytes[4 * jettest::PageSize] = 0x07;  // the table's definition page is no definition
    expectOneBoxNamingTheTable(bytes, QStringLiteral("its definition is damaged"));
}

// A Jet table whose definition contradicts itself (AMOUNT's place among the fixed-length values
// moved onto SEEN's, so that every amount would read wrong) gives one error box naming it and
// why, through File > Open, and no window.
TEST_F(GridViewTest, AJetTableWhoseDefinitionContradictsItselfGivesOneBox) {
    jettest::JetBuilder builder;
    builder.tableName = kTable.toLatin1();
    QByteArray bytes =
        builder.build(jettest::peopleColumns(), {{1, QByteArray("Ann"), 3.0, 36527.0, true}});
    // AMOUNT, the third column's entry (18 bytes each from byte 43), keeps its offset at 14.
    bytes[4 * jettest::PageSize + 43 + 2 * 18 + 14] = 5;
    expectOneBoxNamingTheTable(bytes, QStringLiteral("its definition is damaged"));
}

// The fields of a Jet table that the dictionary does not know read as they are stored: a Single
// at single precision and a Double with its decimals (not rounded to whole numbers), dates in
// the desktop's short form with the time only when there is one, binary data as its size. Save
// As as displayed writes the same texts.
TEST_F(GridViewTest, JetValuesTheDictionaryDoesNotKnowReadAsStored) {
    using jettest::jt::DateTime, jettest::jt::Double, jettest::jt::Long, jettest::jt::Ole,
        jettest::jt::Single;
    const QDate day(1948, 12, 8);
    const double stored = double(QDate(1899, 12, 30).daysTo(day));
    jettest::JetBuilder builder;
    builder.tableName = kTable.toLatin1();
    const QByteArray jet = builder.build({{Long, "ORDERID"},
                                          {Single, "DISCOUNT"},
                                          {Double, "FREIGHT"},
                                          {DateTime, "ORDERED"},
                                          {Ole, "PICTURE"}},
                                         {{1, 0.15, 1234.5, stored, QByteArray(1234, '\x7f')},
                                          {2, 0.05, 0.125, stored + 0.75, QVariant()},
                                          {3, 0.25, -2.0, stored + 1, QByteArray("\x01\x02\x03")}});
    {
        QFile f(m_host);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(jet);
    }
    start();
    frmGridView* window = open();
    ASSERT_NE(window, nullptr);
    const QLocale desktop;
    const QString date = desktop.toString(day, QLocale::ShortFormat);
    const QMap<QString, QStringList> expected{
        {"ORDERID", {"1", "2", "3"}},
        {"DISCOUNT", {"0.15", "0.05", "0.25"}},
        {"FREIGHT", {"1,234.5", "0.125", "-2"}},
        {"ORDERED",
         {date, date + ' ' + desktop.toString(QTime(18, 0), QLocale::ShortFormat),
          desktop.toString(day.addDays(1), QLocale::ShortFormat)}},
        {"PICTURE",
         {"(binary, " + desktop.toString(1234) + " bytes)", QString(), "(binary, 3 bytes)"}},
    };
    ui::DataGrid& grid = *window->TDBGGridView();
    QStringList shown;  // every row's visible texts, as Save As should write them
    for (int r = 0; r < 3; ++r) {
        QStringList row;
        for (const int c : grid.output().visibleColumns()) {
            row << cell(*window, c, r);
        }
        shown << row.join('|');
    }
    for (auto field = expected.cbegin(); field != expected.cend(); ++field) {
        SCOPED_TRACE(field.key().toStdString());
        const QList<int> columns = columnsCaptioned(grid, field.key());
        ASSERT_EQ(columns.size(), 1);
        EXPECT_TRUE(grid.column(columns[0]).isVisible());
        for (int r = 0; r < 3; ++r) {
            EXPECT_EQ(cell(*window, columns[0], r), field.value()[r]) << r;
        }
    }
    // A date with its time and the placeholder of binary data fit their columns.
    const QFontMetrics metrics(grid.gridFont());
    for (const auto& [field, row] : {std::pair{"ORDERED", 1}, std::pair{"PICTURE", 0}}) {
        EXPECT_LE(metrics.horizontalAdvance(expected[field][row]) + 8,
                  ui::twipsToPixels(grid.column(columnsCaptioned(grid, field)[0]).width(), grid))
            << field;
    }

    displayPrefs().FormatFlag = 1;
    QTemporaryDir out;
    const QString file = out.filePath(QStringLiteral("shown.txt"));
    ScriptedDialogs dialogs;
    dialogs.expectFileSave(file, 1);
    dialogs.expectMsgBox(ui::Answer::OK);
    window->commands().mnuFileSaveAs_Click();
    ASSERT_EQ(dialogs.last().text, QStringLiteral("Finished Saving!"));
    QFile saved(file);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    QStringList lines = QString::fromUtf8(saved.readAll()).split(QStringLiteral("\r\n"));
    lines.removeAll(QString());
    QStringList written;
    for (const QString& line : lines.mid(lines.size() - 3)) {
        // Fields separated by commas, texts in quotes with quotes doubled.
        QStringList fields{QString()};
        bool quoted = false;
        for (qsizetype i = 0; i < line.size(); ++i) {
            const QChar ch = line.at(i);
            if (ch == u'"' && quoted && i + 1 < line.size() && line.at(i + 1) == u'"') {
                fields.last() += ch;
                ++i;
            } else if (ch == u'"') {
                quoted = !quoted;
            } else if (ch == u',' && !quoted) {
                fields << QString();
            } else {
                fields.last() += ch;
            }
        }
        for (QString& field : fields) {
            field = field.trimmed();  // an empty cell is written as a blank
        }
        written << fields.join('|');
    }
    EXPECT_EQ(written, shown);
}

// A path chosen with a blank after it opens the file; a file that holds no table of its name
// gives the error box and no crash; a missing file goes through the CD flow.
TEST_F(GridViewTest, PathsAndFilesThatDoNotFit) {
    m_disc.addDataFile("Sector42", "VL0242B1", "D", kTable);
    start();
    {
        ScriptedDialogs dialogs;
        frmGridView* window = open(m_path + QStringLiteral(" "), dialogs);
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->FileName(), m_path);
        EXPECT_EQ(m_main->statusText(), m_path);
        // The rows are counted in the background; the status follows the count.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !window->Counting(); }));
        EXPECT_EQ(m_main->panel(QStringLiteral("pnlRecs"))->text(),
                  "1 of " + QString::number(count()));
        EXPECT_FALSE(m_main->launcherVisible());
        window->parentWidget()->close();
        EXPECT_TRUE(m_main->panel(QStringLiteral("pnlRecs"))->text().isEmpty());
        EXPECT_FALSE(m_main->launcherVisible());  // the finder is still open
        frmDataSet02::instance()->parentWidget()->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(m_main->launcherVisible());
    }
    {
        ScriptedDialogs dialogs;
        frmGridView* window =
            open(SampleDisc::dataPath("Sector42", "VL0242B1"), dialogs, {ui::Answer::OK});
        ASSERT_EQ(dialogs.shown().size(), 2u);
        EXPECT_TRUE(dialogs.last().text.contains(QStringLiteral("Number: 3078")))
            << dialogs.last().describe().toStdString();
        // The load ended there and took its window with it: no empty "GridView" stays.
        EXPECT_EQ(window, nullptr);
        ASSERT_EQ(m_main->mdiArea()->subWindowList().size(), 1);  // the finder alone
        EXPECT_EQ(dialogs.shown().size(), 2u);
    }
    // The CD prompt cancelled, and a file published on no CD: nothing opens and the status
    // line no longer says to wait.
    struct Missing {
        const char* dbdir;
        const char* table;
        ui::Answer answer;
        QString title;
    };
    const QString notOnCd = SampleDisc::dataPath("Sector00", "VL0200W1");
    const Missing cases[] = {
        {"Sector31", "VL0231X1", ui::Answer::Cancel, QStringLiteral("File not found.")},
        {"Sector00", "VL0200W1", ui::Answer::OK, notOnCd + QStringLiteral(" can't be opened")},
    };
    for (const Missing& c : cases) {
        SCOPED_TRACE(c.table);
        ScriptedDialogs dialogs;
        frmGridView* window = open(SampleDisc::dataPath(c.dbdir, c.table), dialogs, {c.answer});
        EXPECT_EQ(dialogs.last().title, c.title);
        EXPECT_TRUE(window == nullptr || window->CurrentTblName() != c.table);
        EXPECT_EQ(m_main->statusText(), kIdleStatus);
    }
}

// Columns from the dictionary: headings, hidden raw columns, value columns with the number
// format of their decimals, stub columns with titles, and two fields under one heading each
// showing its own values.
TEST_F(GridViewTest, ColumnsFromTheDictionary) {
    SampleDisc::exec(m_disc.auxil("DD_FIELD"),
                     {"update DD_FIELD set no_decimal = '2' where fldname = 'PAYANN'",
                      "update DD_FIELD set no_decimal = 'x' where fldname = 'RCPTOT'",
                      "update DD_FIELD set colhead = null where fldname = 'ST'"});
    // Two fields under one heading; a heading with "field" in it; ST described by DD_FIELD alone.
    SampleDisc::exec(m_disc.auxil("DD_CDQPXFILEFLD"),
                     {"update DD_CDQPXFILEFLD set colhead = 'Establishments' where cshrtname = "
                      "'VL0242A1' and fldname = 'EMP'",
                      "update DD_CDQPXFILEFLD set colhead = 'Payroll field' where cshrtname = "
                      "'VL0242A1' and fldname = 'PAYANN'",
                      "update DD_CDQPXFILEFLD set longname = null where cshrtname = 'VL0242A1' "
                      "and fldname = 'ST'"});
    start();
    frmGridView* window = open();
    ASSERT_NE(window, nullptr);
    ui::DataGrid& grid = *window->TDBGGridView();
    auto at = [&](const char* caption, int nth = 0) {
        const QList<int> found = columnsCaptioned(grid, QString::fromLatin1(caption));
        return nth < found.size() ? found[nth] : -1;
    };
    EXPECT_EQ(grid.column(0).caption(), QStringLiteral("Row #"));
    EXPECT_FALSE(grid.column(0).isVisible());
    // GEO_ID: hidden code (the table's switch), its stub of titles right after it.
    const int geo = at("Geographic area");
    ASSERT_GE(geo, 0);
    EXPECT_FALSE(grid.column(geo).isVisible());
    EXPECT_EQ(grid.column(geo + 1).caption(), QStringLiteral("Geographic area name"));
    EXPECT_TRUE(grid.column(geo + 1).isVisible());
    EXPECT_EQ(grid.column(geo + 1).numberFormat(), ui::GridColumn::FormatTextEvent);
    // A Null dictionary heading shows the field name.
    ASSERT_GE(at("ST"), 0);
    EXPECT_TRUE(grid.column(at("ST")).isVisible());
    // Each numeric field: a hidden raw column, then its value column tagged with the field.
    const int estab = at("Establishments");
    const int emp = at("Establishments", 1);
    ASSERT_GE(emp, 0);
    EXPECT_EQ(grid.column(estab - 1).caption(), QStringLiteral("Establishmentsish"));
    EXPECT_FALSE(grid.column(estab - 1).isVisible());
    EXPECT_EQ(grid.column(estab - 1).dataField(), QStringLiteral("ESTAB"));
    EXPECT_EQ(grid.column(estab).tag().toString(), QStringLiteral("ESTAB"));
    EXPECT_EQ(grid.column(emp).tag().toString(), QStringLiteral("EMP"));
    EXPECT_FALSE(grid.column(estab).isBound());
    const int payroll = at("Payroll field");
    const int sales = at("Sales ($1,000)");
    EXPECT_EQ(grid.column(estab).numberFormat(), QStringLiteral("#,##0"));
    EXPECT_EQ(grid.column(payroll).numberFormat(), QStringLiteral("#,##0.00"));
    EXPECT_EQ(grid.column(sales).numberFormat(), QStringLiteral("#,##0.0000000000"));
    EXPECT_FALSE(grid.column(at("Establishments flag")).isVisible());

    auto number = [&](const char* field) {
        db::Recordset& rs = *window->rsClone();
        rs.setBookmark(window->rsTable()->bookmarkAt(0));
        return rs.field(QString::fromLatin1(field)).value().toLongLong();
    };
    const QLocale english(QLocale::English);
    EXPECT_EQ(cell(*window, estab, 0), english.toString(number("ESTAB")));
    EXPECT_EQ(cell(*window, emp, 0), english.toString(number("EMP")));
    EXPECT_EQ(cell(*window, payroll, 0), english.toString(number("PAYANN")) + ".00");
    EXPECT_EQ(cell(*window, geo + 1, 0), QStringLiteral("United States"));
    EXPECT_EQ(cell(*window, at("Meaning of 2002 NAICS code"), 0),
              lookups().gNaicsTitles.item(QStringLiteral("42")));
    const int geoTypes = at("Meaning of geographic type");
    EXPECT_EQ(cell(*window, geoTypes, 0), QStringLiteral("United States"));
    EXPECT_TRUE(grid.column(geoTypes).translate());

    // Categories: the filter fields, then the data items.
    QStringList categories;
    for (int i = 0; i < window->cboCategory()->count(); ++i) {
        categories << window->cboCategory()->itemText(i);
    }
    EXPECT_EQ(categories.last(), QStringLiteral("Data item by Value"));
    EXPECT_EQ(window->strTreeFld(2), QStringLiteral("GEO_ID"));
    EXPECT_EQ(window->strTreeFld(3), QStringLiteral("NAICS2002"));
    EXPECT_EQ(window->Sector, QStringLiteral("42"));
    EXPECT_EQ(window->HasSt, -1);
    EXPECT_EQ(window->Program, QStringLiteral("VL"));
}

// Value cells with their flags, row numbers, and the reading aids: colours, tips, scroll tips.
TEST_F(GridViewTest, FlaggedValuesColoursAndTips) {
    // The nation's rows of eight industries, each with its own flag.
    const QStringList codes{"42", "423", "4231", "42311", "423110", "42312", "423120", "4234"};
    const QStringList sets{"ESTAB = 1234, ESTAB_F = 'q'", "ESTAB = 1234, ESTAB_F = 'b'",
                           "ESTAB = 1234, ESTAB_F = 'D'", "ESTAB = 1234, ESTAB_F = 'd'",
                           "ESTAB = 1234, ESTAB_F = ' '", "ESTAB = null, ESTAB_F = 'p'",
                           "ESTAB = 1234, ESTAB_F = '#'", "ESTAB = -5, ESTAB_F = null"};
    QStringList updates;
    for (qsizetype i = 0; i < codes.size(); ++i) {
        updates << "update VL0242A1 set " + sets[i] +
                       " where GEO_ID = '01000US' and NAICS2002 = '" + codes[i] + "'";
    }
    SampleDisc::exec(m_host, updates);
    start();
    displayPrefs().ShowRowFlag = 1;
    frmGridView* window = open();
    ASSERT_NE(window, nullptr);
    ui::DataGrid& grid = *window->TDBGGridView();
    db::Recordset& rs = *window->rsTable();
    rs.recordCount();
    const int geoField = rs.fieldNames().indexOf("GEO_ID");
    const int naicsField = rs.fieldNames().indexOf("NAICS2002");
    std::vector<qint64> rows;
    for (const QString& code : codes) {
        for (qint64 row = 0; row < rs.fetchedCount(); ++row) {
            if (rs.valueAt(row, geoField) == "01000US" && rs.valueAt(row, naicsField) == code) {
                rows.push_back(row);
            }
        }
    }
    ASSERT_EQ(rows.size(), 8u);
    // Filter-category slots: the fixed ones, then the other filter fields from slot 4.
    EXPECT_EQ(window->strTreeFld(1), QStringLiteral("GEOTYPE"));
    EXPECT_EQ(window->strTreeTable(1), QStringLiteral("DD_VALIDVAL"));
    EXPECT_EQ(window->strTreeFld(2), QStringLiteral("GEO_ID"));
    EXPECT_EQ(window->strTreeTable(2), QStringLiteral("DD_GEOREF"));
    EXPECT_EQ(window->strTreeFld(3), QStringLiteral("NAICS2002"));
    EXPECT_EQ(window->strTreeFld(4), QStringLiteral("ST"));
    EXPECT_EQ(window->strTreeTitle(4), lookups().gFieldHeadings.item(QStringLiteral("ST")));

    const int estab = columnsCaptioned(grid, QStringLiteral("Establishments")).first();
    QStringList texts;
    for (const qint64 row : rows) {
        texts << cell(*window, estab, row);
    }
    EXPECT_EQ(texts,
              QStringList({"1,234q", "20 to 99 employees", "D", "d", "1,234", "p", "#", "-5"}));
    EXPECT_TRUE(grid.column(0).isVisible());
    EXPECT_EQ(cell(*window, 0, 0), QStringLiteral("1"));
    EXPECT_EQ(cell(*window, 0, rows[1]), QString::number(rows[1] + 1));

    auto style = [&](int column, qint64 row) {
        ui::CellStyle s;
        grid.events().fetchCellStyle(window->rsTable()->bookmarkAt(row), column, s);
        return s;
    };
    const int naics = columnsCaptioned(grid, QStringLiteral("NAICS code")).first();
    EXPECT_EQ(style(naics, rows[0]).foreground, QColor(0, 0, 255));  // "42"
    EXPECT_TRUE(style(naics, rows[0]).bold);
    EXPECT_EQ(style(estab, rows[7]).foreground, QColor(0, 0, 255));  // "-5"
    EXPECT_FALSE(style(estab, rows[0]).foreground.isValid());
    // Footnote colouring looks at the next column: the flag "#" beside the value.
    EXPECT_FALSE(style(estab, rows[6]).foreground.isValid());
    window->setFootNotes(1);
    EXPECT_EQ(style(estab, rows[6]).foreground, QColor(255, 0, 0));
    EXPECT_EQ(style(grid.columnCount() - 1, rows[6]).foreground, QColor());

    // A computed column reads its two fields in the row.
    ui::GridColumn& computed = grid.addColumn(grid.columnCount());
    computed.setCaption(QStringLiteral("Establishments per 1000 employees"));
    setComputedFormula(computed, {"ESTAB", "/", "EMP", "1000"});
    computed.setVisible(true);
    db::Recordset& clone = *window->rsClone();
    clone.setBookmark(rs.bookmarkAt(rows[0]));
    const double emp = clone.field("EMP").value().toDouble();
    EXPECT_EQ(cell(*window, computed.index(), rows[0]),
              QString::number(1234 / emp * 1000, 'g', 15));

    // The status bar follows the current row.
    grid.setCurrentRow(rows[3]);
    EXPECT_EQ(m_main->panel(QStringLiteral("pnlRecs"))->text(),
              QString::number(rows[3] + 1) + " of " + window->MaxRow());
    grid.setCurrentRow(0);

    EXPECT_EQ(grid.tips().cellTip(estab, -1), QStringLiteral("Number of establishments"));
    EXPECT_EQ(grid.tips().cellTip(estab, rows[0]),
              lookups().gSymbolTitles.item(SymbolKey(QStringLiteral("q"))));
    EXPECT_EQ(grid.tips().cellTip(estab, rows[4]), QString());
    EXPECT_EQ(grid.tips().cellTip(estab, rows[2]),
              lookups().gSymbolTitles.item(SymbolKey(QStringLiteral("D"))));

    const QString max = window->MaxRow();
    EXPECT_EQ(grid.tips().scrollTip(ui::ScrollTipBar::Vertical, max.toLong() - 1),
              "Record: " + max + " of " + max);
    EXPECT_EQ(window->rsTable()->absolutePosition(), 1);  // the tip did not move the row
    EXPECT_EQ(grid.tips().scrollTip(ui::ScrollTipBar::Horizontal, estab),
              QStringLiteral("Establishments"));
}

// A value field whose dictionary names a flag field the table does not have shows its value.
TEST_F(GridViewTest, AValueWhoseFlagFieldIsMissingShowsTheValue) {
    SampleDisc::exec(m_disc.auxil("DD_FIELD"),
                     {"update DD_FIELD set flagfld = 'ESTAB_GONE' where fldname = 'ESTAB'"});
    start();
    frmGridView* window = open();
    ASSERT_NE(window, nullptr);
    const int estab =
        columnsCaptioned(*window->TDBGGridView(), QStringLiteral("Establishments")).first();
    db::Recordset& clone = *window->rsClone();
    clone.setBookmark(window->rsTable()->bookmarkAt(0));
    const qint64 value = clone.field("ESTAB").value().toLongLong();
    EXPECT_EQ(cell(*window, estab, 0), QLocale(QLocale::English).toString(value));
}

// A count that never ends by itself (rows without end, each one's area code costly to work out,
// while the first rows come at once): the window shows its rows while the count runs on, the
// status says the count is not in yet, and Stop or closing the window ends the count: that
// they return at all shows they cut it short instead of waiting for it.
TEST_F(GridViewTest, RowsShowWhileCountingAndStopOrCloseEndsTheCount) {
    SampleDisc::exec(m_host,
                     {"drop table VL0242A1",
                      "create view VL0242A1 as with recursive n(i) as (select 1 union all "
                      "select i + 1 from n) select '42' as NAICS2002, i as ESTAB, '01000US' || "
                      "substr(hex(zeroblob(200000 + i % 2)), 1, 0) as GEO_ID from n"});
    start();
    for (const bool stop : {true, false}) {
        SCOPED_TRACE(stop ? "stop" : "close");
        finderCriteria().GeoCode = QStringLiteral("01000US");
        finderCriteria().GeoCodeLabel = QStringLiteral("United States");
        frmGridView* window = open();
        ASSERT_NE(window, nullptr);
        EXPECT_TRUE(window->Counting());
        EXPECT_GT(window->TDBGGridView()->rowCount(), 0);
        QCoreApplication::processEvents();
        EXPECT_EQ(m_main->panel(QStringLiteral("pnlRecs"))->text(), QStringLiteral("1 of …"));
        if (stop) {
            window->setStopRequested(true);
            EXPECT_FALSE(window->Counting());
            EXPECT_EQ(window->MaxRow(), QString());
        }
        window->parentWidget()->close();
    }
}

// A damaged file whose rows break off after the first ones (the count, read from an index,
// is whole): the error box says so once; the count becomes the rows that arrived, so the last
// row is "n of n" and a far jump stops there.
TEST_F(GridViewTest, AFetchThatBreaksOffSaysSoOnce) {
    SampleDisc::exec(m_host, {"drop table VL0242A1",
                              "create table VL0242A1 (GEO_ID text, NAICS2002 text, ESTAB integer, "
                              "NOTE text)",
                              "insert into VL0242A1 with recursive n(i) as (select 1 union all "
                              "select i + 1 from n where i < 8000) select '01000US', '42', i, "
                              "hex(randomblob(40)) from n",
                              "create index VL0242A1_NAICS2002 on VL0242A1 (NAICS2002)"});
    // The table's last pages (the index's come after them) are overwritten.
    const int indexRoot =
        dictfixture::queryText(m_host, QStringLiteral("select rootpage from sqlite_master where "
                                                      "name = 'VL0242A1_NAICS2002'"))
            .toInt();
    ASSERT_GT(indexRoot, 100);
    {
        QFile file(m_host);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        constexpr int kPage = 4096;
        for (int page = indexRoot * 3 / 4; page < indexRoot; ++page) {
            file.seek(qint64(page - 1) * kPage);
            file.write(QByteArray(kPage, '\x07'));
        }
    }
    start();
    ScriptedDialogs dialogs;
    frmGridView* window = open(m_path, dialogs, {ui::Answer::OK});
    ASSERT_NE(window, nullptr);
    db::Recordset& rows = *window->rsTable();
    EXPECT_TRUE(QTest::qWaitFor([&] { return dialogs.shown().size() == 2; }));
    ASSERT_EQ(dialogs.shown().size(), 2u);
    EXPECT_TRUE(dialogs.last().text.contains(QStringLiteral("malformed")))
        << dialogs.last().describe().toStdString();
    const qint64 arrived = rows.fetchedCount();
    EXPECT_GT(arrived, 0);
    EXPECT_LT(arrived, 8000);
    EXPECT_EQ(window->MaxRow(), QString::number(arrived));

    window->GotoRec(0);
    EXPECT_EQ(rows.absolutePosition(), arrived);
    window->GotoRec(1);
    window->GotoRec(7900);
    EXPECT_EQ(rows.absolutePosition(), arrived);
    QCoreApplication::processEvents();
    EXPECT_EQ(m_main->panel(QStringLiteral("pnlRecs"))->text(),
              QStringLiteral("%1 of %1").arg(arrived));
    EXPECT_EQ(dialogs.shown().size(), 2u);
}

// After an open that fails with the error box, the window that was active is active again.
TEST_F(GridViewTest, AFailedOpenGivesBackTheActiveWindow) {
    start();
    frmGridView* first = open();
    frmGridView* second = open();
    ASSERT_TRUE(first && second);
    QMdiArea& area = *m_main->mdiArea();
    ASSERT_EQ(area.activeSubWindow(), second->parentWidget());
    ScriptedDialogs dialogs;
    open(SampleDisc::dataPath("Sector42", "VL0242Q9"), dialogs, {ui::Answer::OK});
    ASSERT_EQ(dialogs.shown().size(), 2u);      // File Open, then the error box
    EXPECT_EQ(area.subWindowList().size(), 3);  // the finder and the two tables
    EXPECT_EQ(area.activeSubWindow(), second->parentWidget());
}

// "Merge duplicate column values" merges codes and titles, never values or row numbers.
TEST_F(GridViewTest, MergingLeavesValueColumnsAlone) {
    start();
    displayPrefs().MergeColFlag = 1;
    displayPrefs().ShowRowFlag = 1;
    frmGridView* window = open();
    ASSERT_NE(window, nullptr);
    window->Form_Activate();  // the preferences pass, as on every activation
    ui::DataGrid& grid = *window->TDBGGridView();
    auto merges = [&](const char* caption) {
        return grid.column(columnsCaptioned(grid, QString::fromLatin1(caption)).first()).merge();
    };
    EXPECT_TRUE(merges("NAICS code"));
    EXPECT_TRUE(merges("Meaning of 2002 NAICS code"));
    EXPECT_TRUE(merges("Geographic area name"));
    EXPECT_FALSE(merges("Establishments"));
    EXPECT_FALSE(merges("Row #"));
}

// Without the format preference every field is headed by its name and shown, numeric fields
// still get value columns, and there are no stub columns or categories.
TEST_F(GridViewTest, UnformattedColumns) {
    start();
    displayPrefs().FormatFlag = 0;
    frmGridView* window = open();
    ASSERT_NE(window, nullptr);
    ui::DataGrid& grid = *window->TDBGGridView();
    db::Recordset& rs = *window->rsTable();
    QStringList expected{"Row #"};
    for (const QString& field : rs.fieldNames()) {
        const int type = rs.field(field).type();
        expected << (type == db::type::Integer || type == db::type::Double ? field + "ish" : field);
        if (type == db::type::Integer || type == db::type::Double) {
            expected << field;
        }
    }
    QStringList captions;
    for (int i = 0; i < grid.columnCount(); ++i) {
        captions << grid.column(i).caption();
        if (i > 0 && grid.column(i).isBound() && !captions.last().endsWith("ish")) {
            EXPECT_TRUE(grid.column(i).isVisible()) << captions.last().toStdString();
        }
    }
    EXPECT_EQ(captions, expected);
    EXPECT_EQ(window->cboCategory()->count(), 0);
}

// Decimal, 16-bit integer and currency fields are shown as they are: one bound column each,
// no value column.
TEST_F(GridViewTest, DecimalSmallIntegerAndCurrencyFieldsGetNoValueColumn) {
    const QStringList plain{"AMT_DEC", "AMT_NUM", "AMT_SMALL", "AMT_CUR"};
    SampleDisc::exec(m_host, {"alter table VL0242A1 add column AMT_DEC DECIMAL(12, 2)",
                              "alter table VL0242A1 add column AMT_NUM NUMERIC",
                              "alter table VL0242A1 add column AMT_SMALL SMALLINT",
                              "alter table VL0242A1 add column AMT_CUR CURRENCY"});
    start();
    displayPrefs().FormatFlag = 0;
    frmGridView* window = open();
    ASSERT_NE(window, nullptr);
    ui::DataGrid& grid = *window->TDBGGridView();
    for (const QString& field : plain) {
        SCOPED_TRACE(field.toStdString());
        EXPECT_TRUE(columnsCaptioned(grid, field + "ish").isEmpty());
        const QList<int> columns = columnsCaptioned(grid, field);
        ASSERT_EQ(columns.size(), 1);
        EXPECT_TRUE(grid.column(columns[0]).isBound());
        EXPECT_TRUE(grid.column(columns[0]).isVisible());
    }
}

// A table that is only on the third data drive opens there without a word.
TEST(GridViewDrives, OpensFromTheDriveThatHasTheFile) {
    SampleDisc disc({"D", "E", "F"});
    const QString onF = disc.addDataFile("Sector42", kTable, "F");
    disc.start();
    frmMain main;
    lookups().gHeadCols = {};
    main.show();
    ScriptedDialogs dialogs;
    dialogs.expectFileOpen(SampleDisc::dataPath("Sector42", kTable, "D"));
    main.mnuFileOpen_Click();
    ASSERT_NE(main.mdiArea()->currentSubWindow(), nullptr);
    auto* window = qobject_cast<frmGridView*>(main.mdiArea()->currentSubWindow()->widget());
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->CurrentTblName(), kTable);
    EXPECT_EQ(window->FileName(), onF);
    EXPECT_EQ(folders().gDriveLetter, QStringLiteral("F"));
    EXPECT_GT(window->MaxRow().toLong(), 0);
}

// A table file the catalogue does not list (one opened by path) opens without a message, every
// field under a plain heading, no grid caption, all its rows counted.
TEST_F(GridViewTest, ATableWithoutCatalogueRowOpens) {
    const QString unlisted = QStringLiteral("VL0242Z9");
    m_disc.addDataFile("Sector42", unlisted, "D", kTable);
    const QString host = m_disc.hostDataFile("Sector42", unlisted);
    SampleDisc::exec(host, {QStringLiteral("alter table VL0242A1 rename to VL0242Z9")});
    start();
    ScriptedDialogs dialogs;
    frmGridView* window = open(SampleDisc::dataPath("Sector42", unlisted), dialogs);
    ASSERT_EQ(dialogs.shown().size(), 1u) << dialogs.last().describe().toStdString();
    ASSERT_NE(window, nullptr);
    EXPECT_FALSE(window->Cancelled());
    ui::DataGrid& grid = *window->TDBGGridView();
    QStringList captions;
    for (int i = 0; i < grid.columnCount(); ++i) {
        captions << grid.column(i).caption();
    }
    for (const db::FieldDef& field : db::tableFields(host, unlisted)) {
        EXPECT_TRUE(captions.contains(field.name)) << field.name.toStdString();
    }
    EXPECT_TRUE(grid.caption().isEmpty());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !window->Counting(); }));
    EXPECT_EQ(window->MaxRow().toLongLong(),
              dictfixture::queryText(host, "select count(*) from VL0242Z9").toLongLong());
}
