/*
 * Checks the Jet reader against a file built in memory and against an optional sample file. It
 * checks the table list, each column's mapped type and the rows read back. It then gives the
 * reader broken copies of the built file and expects each one to be reported as a damaged
 * database. peopleFile builds the bytes, write puts them in a temporary folder, and allRows
 * collects every row that forEachRow hands over.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "platform/base/AppError.h"
#include "platform/db/FieldType.h"
#include "platform/db/jet/Jet3Builder.h"
#include "platform/db/jet/JetFile.h"
#include "platform/db/jet/ReadableCopy.h"
#include "support/QStringPrinter.h"

namespace {

using jettest::Jet3Builder;

// Four rows, the second deleted: code page text, nulls, a short and a long memo, a date before
// the epoch.
QByteArray peopleFile() {
    // Fields run ID, NAME, AMOUNT, SEEN, OK, NOTE, as in the names checked below, and QVariant()
    // leaves a field null. Row 4's SEEN of -1.25 later reads as 1899-12-29 06:00:00: the whole
    // part steps one day back and the .25 adds a quarter day, six hours.
    const QList<jettest::Row> rows = {
        {1, QByteArray("Zo\xEB M\xFCller \x80"), 12.5, 36526.5, true, QByteArray("short note")},
        {2, QByteArray("Deleted"), 1.0, 0.0, false, QVariant()},
        {3, QVariant(), QVariant(), QVariant(), false, QByteArray(300, 'x') + "\x80nd"},
        {4, QByteArray("Early"), -3.0, -1.25, true, QVariant()},
    };
    // The four flags run alongside the rows and only the second is true, which makes it the
    // deleted row the reader skips.
    return Jet3Builder().build(jettest::peopleColumns(), rows, {false, true, false, false});
}

// The QFile closes as it leaves scope, so the bytes are on disk once the path is returned. A
// failed open is recorded by EXPECT_TRUE, but the path still comes back.
QString write(const QTemporaryDir& dir, const QByteArray& bytes, const QString& name) {
    const QString path = dir.filePath(name);
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    return path;
}

QList<QVariantList> allRows(db::jet::File& file, const db::jet::Table& table) {
    QList<QVariantList> rows;
    // Returning true after each row keeps the walk going, so the list holds every row in the order
    // forEachRow gives them.
    file.forEachRow(table, [&](const QVariantList& row) {
        rows << row;
        return true;
    });
    return rows;
}

TEST(JetFile, ReadsAJet3TableWithItsTypesTextAndMemos) {
    QTemporaryDir dir;
    const QString path = write(dir, peopleFile(), QStringLiteral("p.mdb"));
    ASSERT_TRUE(db::jet::isJetFile(path));
    db::jet::File file(path, path);
    EXPECT_EQ(file.version(), db::jet::Version::Jet3);
    const auto tables = file.tables();
    ASSERT_EQ(tables.size(), 1u);  // system tables and queries stay hidden
    const db::jet::Table& t = tables[0];
    EXPECT_EQ(t.name, QStringLiteral("People"));
    QStringList names;
    QList<int> codes;
    for (const auto& c : t.columns) {
        names << c.name;
        codes << db::jet::mappedType(c, file.version()).code;
    }
    EXPECT_EQ(names.join(','), QStringLiteral("ID,NAME,AMOUNT,SEEN,OK,NOTE"));
    EXPECT_EQ(codes, (QList<int>{db::type::Integer, db::type::Text, db::type::Double,
                                 db::type::Date, db::type::YesNo, db::type::Memo}));
    EXPECT_EQ(db::jet::mappedType(t.columns[1], file.version()).size, 50);

    const QList<QVariantList> rows = allRows(file, t);
    ASSERT_EQ(rows.size(), 3);  // the deleted row is skipped
    // Integers read back as 64-bit values and the yes/no field as -1 for true. The date reads as
    // text, with SEEN 36526.5 giving noon because .5 is half a day. NAME's code page bytes come
    // back as the Unicode string shown.
    EXPECT_EQ(rows[0], (QVariantList{1LL, QStringLiteral("Zo\u00EB M\u00FCller \u20AC"), 12.5,
                                     QStringLiteral("2000-01-01 12:00:00"), -1LL,
                                     QStringLiteral("short note")}));
    // rows[1] is the file's third row, because the deleted one is gone. Its nulls come back as
    // invalid QVariants rather than empty text, while its false yes/no reads 0.
    EXPECT_EQ(rows[1][0], QVariant(3LL));
    EXPECT_FALSE(rows[1][1].isValid());
    EXPECT_FALSE(rows[1][2].isValid());
    EXPECT_FALSE(rows[1][3].isValid());
    EXPECT_EQ(rows[1][4], QVariant(0LL));
    // The 300-character memo is read whole, including its final non-ASCII byte.
    EXPECT_EQ(rows[1][5].toString(), QString(300, 'x') + QStringLiteral("\u20ACnd"));
    // Before the epoch the fraction still counts forward from midnight.
    EXPECT_EQ(rows[2][3], QVariant(QStringLiteral("1899-12-29 06:00:00")));
}

TEST(JetFile, ReadsTheJet4Sample) {
    const QString path =
        QStringLiteral(TARVO02_SOURCE_DIR "/../shared/testdata/jet/DateTestDatabase.mdb");
    // The sample lives beside the source tree; without it the test is skipped, not failed.
    if (!QFile::exists(path)) {
        GTEST_SKIP() << "no Jet 4 sample at " << path.toStdString();
    }
    db::jet::File file(path, path);
    EXPECT_EQ(file.version(), db::jet::Version::Jet4);
    const auto tables = file.tables();
    ASSERT_EQ(tables.size(), 1u);
    const db::jet::Table& t = tables[0];
    EXPECT_EQ(t.name, QStringLiteral("DateTest"));
    QStringList names;
    for (const auto& c : t.columns) {
        // Each entry pairs a column's name with its numeric mapped code, so the expected text
        // shows the date-time, date and time columns all sharing one code.
        names << c.name + QLatin1Char(':') +
                     QString::number(db::jet::mappedType(c, file.version()).code);
    }
    EXPECT_EQ(names.join(','), QStringLiteral("IDCol:3,DateTimeCol:7,DateCol:7,TimeCol:7,"
                                              "LongTextCol:203,ShortTextCol:202"));
    const QList<QVariantList> rows = allRows(file, t);
    ASSERT_EQ(rows.size(), 6);
    EXPECT_EQ(
        rows[2],
        (QVariantList{3LL, QStringLiteral("1898-01-01 00:00:00"),
                      QStringLiteral("1899-01-01 00:00:00"), QStringLiteral("1900-01-01 00:00:00"),
                      QStringLiteral("Pre-1900 years"), QStringLiteral("Pre-1900 years")}));
    // The CR LF pair inside a text value is kept as stored.
    EXPECT_EQ(rows[5][4], QVariant(QStringLiteral("New line\r\nin field")));
}

// Each fault is found by the helper and reported as a damaged file, never a crash or a hang.
TEST(JetFile, DamagedFilesAreReportedByTheHelper) {
    const QByteArray good = peopleFile();
    struct Case {
        const char* what;
        std::function<void(QByteArray&)> damage;
    };
    // at turns a page and an offset into a byte index, page * PageSize + offset, so at(5, 10) is
    // ten bytes into page 5.
    const auto at = [](int page, int offset) { return page * jettest::PageSize + offset; };
    const QList<Case> cases = {
        {"cut short", [](QByteArray& b) { b.truncate(2 * jettest::PageSize + 10); }},
        {"unknown version", [](QByteArray& b) { b[0x14] = 7; }},
        {"row offset past the page", [&](QByteArray& b) { jettest::put16(b, at(5, 10), 0x1FFF); }},
        {"row count beyond the offsets", [&](QByteArray& b) { jettest::put16(b, at(5, 8), 2000); }},
        {"columns out of range", [&](QByteArray& b) { jettest::put16(b, at(4, 25), 60000); }},
        {"definition continues in a loop", [&](QByteArray& b) { jettest::put32(b, at(4, 4), 4); }},
        {"page map past the end",
         [&](QByteArray& b) {
             // The table's map is row 1 of page 1; its start page follows the kind byte.
             const int row = quint8(b[at(1, 12)]) | (quint8(b[at(1, 13)]) << 8);
             jettest::put32(b, at(1, row + 1), 900000);
         }},
        {"memo pointer to no page",
         [&](QByteArray& b) {
             // Replacing page 6 with a run of the same length keeps the file's size and every
             // other page as built.
             b.replace(at(6, 0), jettest::PageSize, QByteArray(jettest::PageSize, '\xEE'));
         }},
        {"variable data past the row",
         [&](QByteArray& b) { b[at(5, jettest::PageSize - 3)] = char(0xF0); }},
    };
    QTemporaryDir dir;
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from a fresh copy of the good bytes, so damage never carries over from
        // one case to the next.
        QByteArray bytes = good;
        c.damage(bytes);
        // Numbering the files gives each case its own path.
        const QString path = write(dir, bytes, QStringLiteral("bad%1.mdb").arg(++n));
        try {
            // The second argument is the name the error must quote. It differs from the real
            // temporary path, so the check below shows which name the message uses.
            db::jet::readableCopy(path, QStringLiteral("D:\\Data\\bad.mdb"));
            ADD_FAILURE() << "no error";
        } catch (const AppError& e) {
            // Only AppError is caught; any other exception escapes and fails the test.
            EXPECT_EQ(e.number(), err::DatabaseDamaged) << e.description().toStdString();
            EXPECT_TRUE(e.description().contains(QStringLiteral("D:\\Data\\bad.mdb")))
                << e.description().toStdString();
        }
    }
}

}  // namespace
