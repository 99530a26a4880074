/*
 * Checks `convert::exportRows`. It pulls rows from an `output::RowWalk` and writes them to a file
 * in the format picked by a numeric code. It returns an `ExportResult` holding ok, a row count, a
 * failure text and a notice that counts rounded numbers, cut cells and replaced characters.
 * `TableWalk` supplies fixed rows and can hide its count, so limits must then be found while rows
 * arrive. The `Convert` fixture writes into a temporary folder and compares output bytes with
 * golden files in the source tree or reads them back with outside readers. The failure cases also
 * check that an earlier file at the target stays unchanged and that no temporary file is left
 * behind.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QTemporaryDir>
#include <limits>

#include "platform/convert/Export.h"
#include "platform/convert/Variable.h"
#include "platform/db/FieldType.h"
#include "platform/output/RowWalk.h"
#include "support/FileBytes.h"
#include "support/QStringPrinter.h"
#include "support/ReadBack.h"
#include "support/SmallDisk.h"

namespace {

using convert::format::DBase;
using convert::format::Excel;
using convert::format::Lotus;
using convert::format::Quattro;
using convert::format::Text;
using output::OutputRow;
using output::OutputTable;

// Rows held by the test; the count is announced or not (-1), as walks do.
class TableWalk : public output::RowWalk {
  public:
    // With `countKnown` false, `rowCount` returns -1. The export then has to enforce row limits
    // while rows arrive rather than at opening.
    TableWalk(OutputTable table, std::vector<OutputRow> rows, bool countKnown = true)
        : m_table(std::move(table)), m_rows(std::move(rows)), m_countKnown(countKnown) {}
    OutputTable table() const override { return m_table; }
    qint64 rowCount() const override { return m_countKnown ? qint64(m_rows.size()) : -1; }
    // The walk stops at the first false from the visitor and reports false itself, so an export
    // that gives up midway ends the walk.
    bool walk(const Visitor& visit) override {
        for (const OutputRow& row : m_rows) {
            if (!visit(row)) {
                return false;
            }
        }
        return true;
    }

  private:
    OutputTable m_table;
    std::vector<OutputRow> m_rows;
    bool m_countKnown;
};

// A raw table with the cases a format can get wrong: quotes, apostrophes and commas in text,
// line breaks, non-ASCII letters, negative, fractional and large numbers, Nulls.
OutputTable sourceTable() {
    // Each column is a name, a `db::type` and a width; the variable test below shows the third
    // value becomes the width.
    return {QStringLiteral("T"),
            {{QStringLiteral("Name"), db::type::Text, 40},
             {QStringLiteral("Count"), db::type::Integer, 4},
             {QStringLiteral("Amount"), db::type::Double, 8},
             {QStringLiteral("Pay"), db::type::Currency, 8}}};
}

// `QVariant()` is a Null. The text Null and the number Nulls are written differently, as the text
// test shows.
std::vector<OutputRow> sourceRows() {
    return {
        {QStringLiteral("Smith's \"Diner\", Inc."), 12, -3.25, 1234.5},
        {QStringLiteral("Café Zürich"), -7, 1234567890123.0, QVariant()},
        {QVariant(), QVariant(), 0.1, -0.5},
        {QStringLiteral("Ütopia, Ltd"), 2147483647, 2.5e9, 19.99},
    };
}

// `TARVO02_SOURCE_DIR` is compiled in, so golden files are read from, and refreshed into, the
// source tree rather than the build folder.
QString sourceDir() {
    return QStringLiteral(TARVO02_SOURCE_DIR "/tests/platform/convert");
}

class Convert : public ::testing::Test {
  protected:
    QString path(const QString& name) const { return m_dir.filePath(name); }
    QStringList files() const { return QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden); }

    convert::ExportResult exportTo(const QString& name, int code, TableWalk walk) {
        return convert::exportRows(walk, path(name), code);
    }
    convert::ExportResult exportSource(const QString& name, int code) {
        return exportTo(name, code, TableWalk(sourceTable(), sourceRows()));
    }

    // The file written matches the stored golden file; TARVO02_UPDATE_GOLDEN=1 stores it anew.
    // A dBase header's date of the last update is not compared.
    void expectGolden(const QString& name) {
        // With `TARVO02_UPDATE_GOLDEN` set, the written bytes replace the golden file first, so
        // the comparison always passes and the run only refreshes it.
        QByteArray written = readAll(path(name));
        const QString golden = sourceDir() + QStringLiteral("/golden/") + name;
        if (qEnvironmentVariableIsSet("TARVO02_UPDATE_GOLDEN")) {
            writeFile(golden, written);
        }
        QByteArray expected = readAll(golden);
        // Bytes 1 to 3 are zeroed in both copies, so only the date is ignored. The size check
        // keeps `replace` away from files too short to have them.
        if (name.endsWith(QLatin1String(".dbf")) && written.size() > 4 && expected.size() > 4) {
            written.replace(1, 3, QByteArray(3, '\0'));
            expected.replace(1, 3, QByteArray(3, '\0'));
        }
        // Comparing hex strings makes gtest print the differing bytes readably instead of raw
        // binary.
        EXPECT_EQ(written.toHex().toStdString(), expected.toHex().toStdString())
            << name.toStdString();
    }

    QTemporaryDir m_dir;
};

}  // namespace

// Text is quoted with inner quotes doubled, numbers are bare, and a Null number leaves an empty
// field. Whole doubles lose their ".0": 1234567890123.0 becomes 1234567890123 and 2.5e9 becomes
// 2500000000. Lines end in CRLF.
TEST_F(Convert, TextIsQuotedCommaSeparatedWithoutHeadings) {
    const convert::ExportResult result = exportSource(QStringLiteral("t.txt"), Text);
    ASSERT_TRUE(result.ok) << result.failure.toStdString();
    // `rows` counts the data rows written: four here, with no heading line.
    EXPECT_EQ(result.rows, 4);
    EXPECT_EQ(readAll(path(QStringLiteral("t.txt"))),
              QByteArray("\"Smith's \"\"Diner\"\", Inc.\",12,-3.25,1234.5\r\n"
                         "\"Café Zürich\",-7,1234567890123,\r\n"
                         "\"\",,0.1,-0.5\r\n"
                         "\"Ütopia, Ltd\",2147483647,2500000000,19.99\r\n"));
    EXPECT_TRUE(result.notice.isEmpty());
    expectGolden(QStringLiteral("t.txt"));
}

// Each binary format's bytes, kept as golden files; readers that are not ours read every
// format back in the save's own test (tests/export/save_test.cpp).
TEST_F(Convert, EveryFormatMatchesItsGoldenFile) {
    struct Case {
        int code;
        const char* file;
    };
    // The source rows fit every format, so an empty notice is required as well as matching bytes.
    const Case cases[] = {{DBase, "t.dbf"}, {Excel, "t.xls"}, {Lotus, "t.wk1"}, {Quattro, "t.wb1"}};
    for (const Case& c : cases) {
        const QString name = QString::fromLatin1(c.file);
        const convert::ExportResult result = exportSource(name, c.code);
        ASSERT_TRUE(result.ok) << c.file << ": " << result.failure.toStdString();
        EXPECT_TRUE(result.notice.isEmpty()) << c.file << ": " << result.notice.toStdString();
        expectGolden(name);
    }
    // Lotus's international set (code page 850) in the worksheet, Windows-1252 in the others.
    EXPECT_TRUE(readAll(path(QStringLiteral("t.wk1"))).contains("'Caf\x82 Z\x81rich"));
    EXPECT_TRUE(readAll(path(QStringLiteral("t.wb1"))).contains("'Caf\xE9 Z\xFCrich"));
}

// A binary cell is a double: whole numbers past 2^53 that it holds only rounded are told, in the
// same notice as characters; a dBase or text file keeps their digits.
TEST_F(Convert, BinaryCellsTellOfWholeNumbersTheyRound) {
    const OutputTable table{QString(), {{QStringLiteral("Big"), db::type::BigInt, 8}}};
    // The rows mix 2^53 + 1, its negative given as text, the qlonglong extremes, 2^53 itself, a
    // small integer, a Null and a fraction.
    const std::vector<OutputRow> rows{{qlonglong(9007199254740993)},
                                      {QStringLiteral("-9007199254740993")},
                                      {std::numeric_limits<qlonglong>::max()},
                                      {qlonglong(9007199254740992)},
                                      {std::numeric_limits<qlonglong>::min()},
                                      {12},
                                      {QVariant()},
                                      {0.5}};
    // The binary codes expect 3 rounded values: 2^53 + 1, its negative, and qlonglong max (2^63 −
    // 1). 2^53 and qlonglong min (−2^63) are powers of two, which a double holds exactly. `DBase`
    // and `Text` expect no notice.
    const struct {
        const char* file;
        int code;
        const char* notice;
    } cases[] = {
        {"r.xls", Excel, "3 numbers that the format cannot hold exactly were rounded."},
        {"r.wk1", Lotus, "3 numbers that the format cannot hold exactly were rounded."},
        {"r.wb1", Quattro, "3 numbers that the format cannot hold exactly were rounded."},
        {"r.dbf", DBase, ""},
        {"r.txt", Text, ""},
    };
    for (const auto& c : cases) {
        const convert::ExportResult result =
            exportTo(QLatin1String(c.file), c.code, TableWalk(table, rows));
        ASSERT_TRUE(result.ok) << c.file << ": " << result.failure.toStdString();
        EXPECT_EQ(result.notice, QLatin1String(c.notice)) << c.file;
    }
    // The text file keeps all the digits of 2^53 + 1.
    EXPECT_TRUE(readAll(path(QStringLiteral("r.txt"))).contains("9007199254740993\r\n"));
}

TEST_F(Convert, DbaseNamesWidthsAndCodePage) {
    // These names exercise field naming. "Row #" becomes ROW__, with both characters replaced. The
    // two long names are cut to ten letters, and the second one is renamed to avoid a clash. The
    // empty name becomes FIELD.
    const OutputTable table{QString(),
                            {{QStringLiteral("Row #"), db::type::Text, 10},
                             {QStringLiteral("Establishments"), db::type::Double, 8},
                             {QStringLiteral("Establishment"), db::type::BigInt, 8},
                             {QString(), db::type::Memo, 536870910}}};
    const QString longText(300, QLatin1Char('x'));
    // "€" exists in cp1252, so "€ 1" reads back whole. "漢" does not, so it becomes "?" and is
    // counted once. The 300-character memo is cut to 254 and counted as one cut cell.
    const std::vector<OutputRow> rows{
        {QStringLiteral("€ 1"), 0.125, qlonglong(9007199254740993), longText},
        {QStringLiteral("漢"), -1234567.5, -1, QStringLiteral("ok")},
    };
    const convert::ExportResult result =
        exportTo(QStringLiteral("n.dbf"), DBase, TableWalk(table, rows));
    ASSERT_TRUE(result.ok) << result.failure.toStdString();
    EXPECT_EQ(result.notice, QStringLiteral("1 cell was longer than the format holds and was cut; "
                                            "1 character that the format cannot hold was written "
                                            "as \"?\"."));
    const QJsonObject found = readBack(QStringLiteral("dbf"), path(QStringLiteral("n.dbf")));
    EXPECT_EQ(found[QStringLiteral("encoding")].toString(), QStringLiteral("cp1252"));
    EXPECT_EQ(found[QStringLiteral("fields")].toArray(),
              QJsonArray({"ROW__", "ESTABLISHM", "ESTABLIS_2", "FIELD"}));
    const QJsonArray got = found[QStringLiteral("rows")].toArray();
    ASSERT_EQ(got.size(), 2);
    EXPECT_EQ(got[0].toArray()[0].toString(), QStringLiteral("€ 1"));
    EXPECT_EQ(got[0].toArray()[3].toString(), QString(254, QLatin1Char('x')));
    EXPECT_EQ(got[1].toArray()[0].toString(), QStringLiteral("?"));
    EXPECT_DOUBLE_EQ(got[0].toArray()[1].toDouble(), 0.125);
    EXPECT_DOUBLE_EQ(got[1].toArray()[1].toDouble(), -1234567.5);
    // The header's widths hold every value whole: 9007199254740993 is no double.
    const QByteArray bytes = readAll(path(QStringLiteral("n.dbf")));
    EXPECT_TRUE(bytes.contains("9007199254740993")) << "a whole number keeps all its digits";
    // The header is 32 bytes, followed by 32-byte field descriptors, so the second field's
    // descriptor starts at 64. It holds the width at offset 16 and the decimals at offset 17.
    // "-1234567" takes 8 characters, the point 1, and 0.125 needs 3 decimals: 8 + 1 + 3 = 12.
    EXPECT_EQ(quint8(bytes[32 + 32 + 16]), 12) << "-1234567.5 and 0.125 need 8 + 1 + 3";
    EXPECT_EQ(quint8(bytes[32 + 32 + 17]), 3);
}

TEST_F(Convert, SpreadsheetsCutLongLabelsAndCountThem) {
    // A width of 0 does not stop the 300-character value from being written; the limit comes from
    // the format.
    const OutputTable table{QString(), {{QStringLiteral("Name"), db::type::Memo, 0}}};
    const std::vector<OutputRow> rows{{QString(300, QLatin1Char('y'))}, {QStringLiteral("Ω")}};
    const convert::ExportResult wk1 =
        exportTo(QStringLiteral("l.wk1"), Lotus, TableWalk(table, rows));
    ASSERT_TRUE(wk1.ok) << wk1.failure.toStdString();
    EXPECT_EQ(wk1.notice, QStringLiteral("1 cell was longer than the format holds and was cut; "
                                         "1 character that the format cannot hold was written "
                                         "as \"?\"."));
    const QJsonArray got =
        readBack(QStringLiteral("sheet"), path(QStringLiteral("l.wk1")))[QStringLiteral("rows")]
            .toArray();
    ASSERT_EQ(got.size(), 2);
    // The `Lotus` label is cut to 240 characters, and "Ω", which the code page lacks, becomes "?".
    EXPECT_EQ(got[0].toArray()[0].toString(), QString(240, QLatin1Char('y')));

    // A workbook keeps every character.
    const convert::ExportResult xls =
        exportTo(QStringLiteral("l.xls"), Excel, TableWalk(table, rows));
    ASSERT_TRUE(xls.ok) << xls.failure.toStdString();
    EXPECT_TRUE(xls.notice.isEmpty());
    // `expectSameCells` compares the cells read back with the rows as given, so the workbook has
    // to keep all 300 characters and the "Ω".
    expectSameCells(
        readBack(QStringLiteral("xls"), path(QStringLiteral("l.xls")))[QStringLiteral("rows")]
            .toArray(),
        rows, "xls");
}

// What a worksheet's character set cannot hold is written as "?" and counted in the notice, in
// every worksheet format: a notebook's readers were made before the euro sign, "Ž" and "ž" came
// into Windows-1252, a NUL would end a label, and a Lotus label holds no control character. A
// workbook holds every character.
TEST_F(Convert, EveryWorksheetCountsTheCharactersItCannotHold) {
    const OutputTable table{QString(), {{QStringLiteral("Name"), db::type::Text, 40}}};
    // The control string is 'a', NUL, 'b', tab, 'c'. `Quattro` replaces only the NUL (1), while
    // `Lotus` also replaces the tab (2).
    const QString controls = QStringLiteral("a") + QChar(0) + QStringLiteral("b\tc");
    // In the "held" case, every character is one the notebook takes, so it passes with an empty
    // notice. "€", "Ž" and "ž" are refused even though Windows-1252 has them.
    const struct {
        int code;
        const char* file;
        QString text;
        QByteArray label;  // as written; none to look for in a workbook
        const char* notice;
    } cases[] = {
        {Quattro, "euro.wb1", QStringLiteral("€ 5"), "? 5",
         "1 character that the format cannot hold was written as \"?\"."},
        {Quattro, "z.wb1", QStringLiteral("Žž"), "??",
         "2 characters that the format cannot hold were written as \"?\"."},
        {Quattro, "ctl.wb1", controls, "a?b\tc",
         "1 character that the format cannot hold was written as \"?\"."},
        {Quattro, "held.wb1", QStringLiteral("Café “Š” – œ"), "Caf\xE9 \x93\x8A\x94 \x96 \x9C", ""},
        {Lotus, "euro.wk1", QStringLiteral("€ 5"), "? 5",
         "1 character that the format cannot hold was written as \"?\"."},
        {Lotus, "ctl.wk1", controls, "a?b?c",
         "2 characters that the format cannot hold were written as \"?\"."},
        {Excel, "all.xls", QStringLiteral("€ Žž ") + controls, {}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const convert::ExportResult result =
            exportTo(QLatin1String(c.file), c.code, TableWalk(table, {{c.text}}));
        ASSERT_TRUE(result.ok) << result.failure.toStdString();
        EXPECT_EQ(result.notice, QLatin1String(c.notice));
        // An empty label marks the workbook case, where no bytes are searched for.
        if (!c.label.isEmpty()) {
            // A worksheet label is searched for as an apostrophe, the label's bytes and a closing
            // NUL. A NUL left unreplaced inside the text would end it early.
            EXPECT_TRUE(readAll(path(QLatin1String(c.file))).contains('\'' + c.label + '\0'));
        }
    }
}

// A workbook's string table longer than one record goes on in continuation records, also in
// the middle of a string.
TEST_F(Convert, WorkbookWithManyLongTexts) {
    const OutputTable table{
        QString(),
        {{QStringLiteral("A"), db::type::Memo, 0}, {QStringLiteral("N"), db::type::Double, 8}}};
    std::vector<OutputRow> rows;
    // 3000 strings whose extra letters run from 0 to 49, alternating 'é' and 'Ж', make the shared
    // string table longer than one record. The 20000-character string added after them has to be
    // split across continuation records.
    for (int r = 0; r < 3000; ++r) {
        rows.push_back(
            {QStringLiteral("text %1 ").arg(r) + QString(r % 50, QChar(r % 2 ? u'é' : u'Ж')),
             r * 1.5});
    }
    rows.push_back({QString(20000, QLatin1Char('z')), QVariant()});
    ASSERT_TRUE(exportTo(QStringLiteral("m.xls"), Excel, TableWalk(table, rows)).ok);
    expectSameCells(
        readBack(QStringLiteral("xls"), path(QStringLiteral("m.xls")))[QStringLiteral("rows")]
            .toArray(),
        rows, "xls");
}

// What a format cannot hold fails in the layer's message form before anything is written;
// the old file stays and no temporary file is left.
TEST_F(Convert, FailuresLeaveTheOldFile) {
    // 257 columns are one past the `Excel` and `Quattro` limit of 256 and two past the `DBase`
    // limit of 255.
    OutputTable wide;
    for (int c = 0; c < 257; ++c) {
        wide.columns.push_back({QStringLiteral("C%1").arg(c), db::type::Integer, 4});
    }
    const OutputTable one{QString(), {{QStringLiteral("N"), db::type::Double, 8}}};
    // 8193 rows are one past the `Lotus` limit of 8192. With the count known the export fails at
    // OpenOutFile; with it hidden it fails at WriteRecord when row 8193 arrives.
    std::vector<OutputRow> many(8193, OutputRow{1.0});
    struct Case {
        const char* what;
        int code;
        OutputTable table;
        std::vector<OutputRow> rows;
        bool countKnown;
        QString failure;
    };
    // Each failure reads as the failing stage, a message and a number in parentheses. The cases
    // here give -3 for an unknown code, -4 for a format limit and -5 for a value that is not a
    // number.
    const Case cases[] = {
        {"xls columns",
         Excel,
         wide,
         {},
         true,
         "OpenOutFile error. An Excel worksheet holds at most 256 columns; this table has 257. "
         "(-4)"},
        {"wb1 columns",
         Quattro,
         wide,
         {},
         true,
         "OpenOutFile error. A Quattro Pro notebook holds at most 256 columns; this table has 257. "
         "(-4)"},
        {"dbf columns",
         DBase,
         wide,
         {},
         true,
         "OpenOutFile error. A dBase table holds at most 255 columns; this table has 257. (-4)"},
        {"wk1 rows known", Lotus, one, many, true,
         "OpenOutFile error. A Lotus 1-2-3 worksheet holds at most 8,192 rows; this table has "
         "8,193. (-4)"},
        {"wk1 rows arriving", Lotus, one, many, false,
         "WriteRecord error. The format holds at most 8,192 rows. (-4)"},
        {"unknown code",
         99,
         one,
         {},
         true,
         "OpenOutFile error. There is no format with the code 99. (-3)"},
        {"text in a number",
         Excel,
         one,
         {{QStringLiteral("abc")}},
         true,
         "WriteRecord error. The value \"abc\" of the field \"N\" is not a number. (-5)"},
    };
    const QString target = path(QStringLiteral("old.out"));
    // "old" is rewritten before each case. Afterwards its content and the folder listing are both
    // checked, so a leftover temporary file would fail the test.
    for (const Case& c : cases) {
        writeFile(target, "old");
        TableWalk walk(c.table, c.rows, c.countKnown);
        const convert::ExportResult result = convert::exportRows(walk, target, c.code);
        EXPECT_FALSE(result.ok) << c.what;
        EXPECT_EQ(result.failure, c.failure) << c.what;
        EXPECT_EQ(readAll(target), "old") << c.what;
        EXPECT_EQ(files(), QStringList{"old.out"}) << c.what;
    }

    // A dBase file past 2 GB is refused once the rows are measured, before a byte is written:
    // one row of 255 full text fields and 33,199 empty ones need 2,150,405,394 bytes.
    class WideRows : public output::RowWalk {
      public:
        // 255 text columns of width 254.
        OutputTable table() const override {
            OutputTable table;
            for (int c = 0; c < 255; ++c) {
                table.columns.push_back({QStringLiteral("T%1").arg(c), db::type::Text, 254});
            }
            return table;
        }
        qint64 rowCount() const override { return -1; }
        bool walk(const Visitor&) override { return false; }
        // As texts, so the measuring of 8.5 million cells stays quick.
        bool hasTextRows() const override { return true; }
        bool walkTexts(const TextVisitor& visit) override {
            const QByteArray text(254, 'x');
            const std::vector<QByteArrayView> full(255, QByteArrayView(text));
            const std::vector<QByteArrayView> empty(255, QByteArrayView(""));
            // Widths come from the longest value measured, so the one full row gives every row 255
            // × 254 + 1 deletion-flag byte = 64,771 bytes. 33,200 rows × 64,771 = 2,150,397,200.
            // Adding a header of 32 + 255 × 32 + 1 = 8,193 bytes and one end byte gives
            // 2,150,405,394.
            for (int r = 0; r < 33200; ++r) {
                if (!visit(r == 0 ? full : empty)) {
                    return false;
                }
            }
            return true;
        }
    } wideRows;
    writeFile(target, "old");
    const convert::ExportResult tooLarge = convert::exportRows(wideRows, target, DBase);
    EXPECT_EQ(tooLarge.failure,
              QStringLiteral("OpenOutFile error. A dBase file holds at most 2,147,483,647 bytes "
                             "(2 GB); these 33,200 rows of 64,771 characters need "
                             "2,150,405,394. (-4)"));
    EXPECT_EQ(readAll(target), "old");
    EXPECT_EQ(files(), QStringList{"old.out"});

    // A folder that cannot be written in: the message names the file as the user gave it.
    writeFile(path(QStringLiteral("plain")), "a file, not a folder");
    // "plain" is an ordinary file, so "plain/x.xls" cannot be opened. `displayPath` is the name
    // the message shows in place of the real path.
    TableWalk walk(one, {{1.0}});
    convert::ExportOptions options;
    options.displayPath = QStringLiteral("C:\\plain\\x.xls");
    const convert::ExportResult result =
        convert::exportRows(walk, path(QStringLiteral("plain/x.xls")), Excel, options);
    EXPECT_FALSE(result.ok);
    EXPECT_TRUE(result.failure.startsWith(
        QStringLiteral("OpenOutFile error. Cannot write 'C:\\plain\\x.xls'")))
        << result.failure.toStdString();
    // The failure to write ends in -5, the same number as a value that is not a number.
    EXPECT_TRUE(result.failure.endsWith(QStringLiteral(" (-5)")));
}

// A disk that takes fewer bytes than asked: each format fails, whether the disk is full from
// the start, midway or at the last byte of the file (the worksheets' closing records, the
// workbook's container), and the earlier file stays as it was.
TEST_F(Convert, ShortWritesFailEveryFormatAndKeepTheOldFile) {
    const QString target = path(QStringLiteral("old.out"));
    // Enough rows that the text is written in several blocks.
    std::vector<OutputRow> rows;
    for (int r = 0; r < 3000; ++r) {
        // 3000 rows cycle through the four source rows.
        rows.push_back(sourceRows()[size_t(r) % sourceRows().size()]);
    }
    // For each code, a full export first measures the whole file. The three room values then run
    // the disk out at the start, halfway through, and one byte before the end.
    for (const int code : {Text, DBase, Excel, Lotus, Quattro}) {
        ASSERT_TRUE(exportTo(QStringLiteral("whole.out"), code, TableWalk(sourceTable(), rows)).ok);
        const qint64 whole = readAll(path(QStringLiteral("whole.out"))).size();
        QFile::remove(path(QStringLiteral("whole.out")));
        for (const qint64 room : {qint64(0), whole / 2, whole - 1}) {
            writeFile(target, "old");
            convert::ExportResult result;
            {
                // `SmallDisk` lives only inside this block, so it is gone before the checks read
                // the files and before the next case writes "old".
                SmallDisk disk(room);
                TableWalk walk(sourceTable(), rows);
                result = convert::exportRows(walk, target, code);
            }
            EXPECT_FALSE(result.ok) << code << " " << room;
            EXPECT_TRUE(result.failure.contains(QStringLiteral("No space left on device")))
                << result.failure.toStdString();
            EXPECT_EQ(readAll(target), "old") << code << " " << room;
            EXPECT_EQ(files(), QStringList{"old.out"}) << code << " " << room;
        }
    }
}

// `variableOf` gives every numeric kind, YesNo included, type 1, texts type 2 and Date type 4.
// Only Currency gets 2 decimals, and the width and name are copied unchanged from the field.
TEST(ConvertVariables, EachFieldKindGetsTheCodeOfItsData) {
    struct Case {
        int field;
        int type;
        int decimals;
    };
    const Case cases[] = {
        {db::type::SmallInt, 1, 0}, {db::type::Integer, 1, 0},  {db::type::Single, 1, 0},
        {db::type::Double, 1, 0},   {db::type::Currency, 1, 2}, {db::type::YesNo, 1, 0},
        {db::type::TinyInt, 1, 0},  {db::type::BigInt, 1, 0},   {db::type::Decimal, 1, 0},
        {db::type::Text, 2, 0},     {db::type::Memo, 2, 0},     {db::type::Date, 4, 0},
    };
    for (const Case& c : cases) {
        const convert::Variable var = convert::variableOf({QStringLiteral("F"), c.field, 9});
        EXPECT_EQ(var.type, c.type) << c.field;
        EXPECT_EQ(var.decimals, c.decimals) << c.field;
        EXPECT_EQ(var.width, 9);
        EXPECT_EQ(var.name, QStringLiteral("F"));
    }
}
