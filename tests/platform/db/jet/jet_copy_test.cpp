#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <cmath>
#include <functional>

#include "platform/base/AppError.h"
#include "platform/db/Connection.h"
#include "platform/db/Database.h"
#include "platform/db/FieldType.h"
#include "platform/db/Recordset.h"
#include "platform/db/ScratchFolder.h"
#include "platform/db/jet/Jet4Sample.h"
#include "platform/db/jet/JetBuilder.h"
#include "platform/db/jet/ReadableCopy.h"
#include "support/MdbExport.h"
#include "support/QStringPrinter.h"

namespace {

QString write(const QTemporaryDir& dir, const QByteArray& bytes, const QString& name) {
    const QString path = dir.filePath(name);
    QFile f(path);
    f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    f.write(bytes);
    return path;
}

QByteArray bytesOf(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

db::Connection open(const QString& path) {
    db::Connection cn(QStringLiteral("Data Source=%1;").arg(db::quoteConnectionValue(path)));
    cn.setMode(db::ConnectMode::Read);
    cn.open();
    return cn;
}

// mdb-export writes dates outside 1900 to 2700 as day 0 of 1900; those are checked apart.
bool exportedDateIsValid(const QString& text) {
    return QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd HH:mm:ss")).isValid();
}

// What the helper answers and logs for a Jet file, run as the program runs it: its outcome (the
// tables left out, then whether the list of tables is whole, or why nothing was copied), and
// every line it said in order (the tables listed and each table copied among them).
struct HelperRun {
    int status = -1;
    QByteArray answer;
    QByteArray said;
    QByteArray log;
};

// `asked`: the helper's input, the tables wanted first.
HelperRun runHelper(const QString& jetPath, const QString& target, const QByteArray& asked = {}) {
    QProcess helper;
    helper.start(db::jet::helperPath(), {jetPath, jetPath, target});
    helper.write(asked);
    helper.closeWriteChannel();
    HelperRun run;
    // Read as it comes: a log that outgrew its pipe would stall the helper.
    while (!helper.waitForFinished(100)) {
        run.log += helper.readAllStandardError();
        if (helper.state() == QProcess::NotRunning || run.log.size() > (64 << 20)) {
            helper.kill();
            helper.waitForFinished();
            break;
        }
    }
    run.log += helper.readAllStandardError();
    run.said = helper.readAllStandardOutput();
    QByteArray rest;
    for (const QByteArray& line : run.said.split('\n')) {
        if (line.startsWith("left-out ")) {
            run.answer += line + '\n';
        } else if (line.startsWith("incomplete ") || line.startsWith("error ")) {
            rest += line + '\n';
        }
    }
    run.answer += rest;
    run.status = helper.exitStatus() == QProcess::NormalExit ? helper.exitCode() : -1;
    return run;
}

// The error that reading a table of the file through the layer gives, or "" when it reads.
QString tableError(const QString& path, const QString& table) {
    try {
        db::Connection cn = open(path);
        db::Recordset rs;
        rs.open(table, cn, db::CursorType::Static);
        rs.recordCount();
        return {};
    } catch (const AppError& e) {
        return QString::number(e.number()) + QLatin1Char(' ') + e.description();
    }
}

// Every table of the Jet file, opened through the layer as the program opens a data file, holds
// the rows mdb-export gives, in its order, value for value. `apart` gets what mdb-export cannot
// write, to be checked by the caller: dates outside its range, empty texts (as '').
void expectSameAsMdbExport(const QString& path, QStringList& apart) {
    const QStringList tables = mdbexport::tables(path);
    EXPECT_FALSE(tables.isEmpty());
    EXPECT_EQ(db::tableNames(path), tables);
    db::Connection cn = open(path);
    for (const QString& table : tables) {
        SCOPED_TRACE(table.toStdString());
        const QList<QStringList> expected = mdbexport::rows(path, table);
        db::Recordset rs;
        rs.open(table, cn, db::CursorType::Static);
        ASSERT_EQ(rs.recordCount(), expected.size());
        for (qsizetype r = 0; r < expected.size(); ++r, rs.moveNext()) {
            ASSERT_EQ(expected[r].size(), rs.fieldCount());
            for (int c = 0; c < rs.fieldCount(); ++c) {
                SCOPED_TRACE(QStringLiteral("row %1 column %2").arg(r).arg(c).toStdString());
                const QString& want = expected[r][c];
                const QVariant got = rs.field(c).value();
                if (want.isNull()) {
                    // mdb-export writes an empty text as Null; the copy keeps it apart.
                    if (got.typeId() == QMetaType::QString && got.toString().isEmpty()) {
                        apart << QStringLiteral("''");
                    } else {
                        EXPECT_TRUE(got.isNull()) << got.toString().toStdString();
                    }
                    continue;
                }
                switch (rs.field(c).type()) {
                    case db::type::YesNo:
                        EXPECT_EQ(got.toInt(), want == QStringLiteral("1") ? -1 : 0);
                        break;
                    case db::type::TinyInt:
                    case db::type::SmallInt:
                    case db::type::Integer:
                        EXPECT_EQ(got.toLongLong(), want.toLongLong());
                        break;
                    case db::type::Single:
                    case db::type::Double:
                    case db::type::Currency:
                    case db::type::Decimal:
                        EXPECT_NEAR(got.toDouble(), want.toDouble(),
                                    1e-6 * std::max(1.0, std::abs(want.toDouble())));
                        break;
                    case db::type::Date:
                        if (exportedDateIsValid(want)) {
                            EXPECT_EQ(
                                got.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")),
                                want);
                        } else {
                            apart << got.toDateTime().toString(
                                QStringLiteral("yyyy-MM-dd HH:mm:ss"));
                        }
                        break;
                    default:
                        EXPECT_EQ(got.toString(), want);
                }
            }
        }
    }
}

// The Jet 4 sample, copied into a temporary folder: its table has the rows and values of
// mdb-export, and the dates mdb-export cannot write (years 9999, before 1900 and before 1000)
// are those the file's own texts name.
TEST(JetCopy, TheJet4SampleHoldsWhatMdbExportGives) {
    TARVO02_JET4_SAMPLE(sample);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("DateTest.mdb"));
    ASSERT_TRUE(QFile::copy(sample, path));
    const QByteArray before = bytesOf(path);
    QStringList apart;
    expectSameAsMdbExport(path, apart);
    EXPECT_EQ(apart.join(','), QStringLiteral("9999-01-01 00:00:00,9999-01-01 00:00:00,"
                                              "9999-01-01 00:00:00,1898-01-01 00:00:00,"
                                              "1899-01-01 00:00:00,0632-01-01 00:00:00,"
                                              "0633-01-01 00:00:00,0634-01-01 00:00:00"));
    const QList<db::FieldDef> fields = db::tableFields(path, QStringLiteral("datetest"));
    QStringList types;
    for (const db::FieldDef& f : fields) {
        types << QStringLiteral("%1:%2:%3").arg(f.name).arg(f.type).arg(f.size);
    }
    EXPECT_EQ(types.join(' '), QStringLiteral("IDCol:3:4 DateTimeCol:7:8 DateCol:7:8 TimeCol:7:8 "
                                              "LongTextCol:203:536870910 ShortTextCol:202:255"));
    EXPECT_EQ(bytesOf(path), before) << "the Jet file is never written";
}

// A date as a Jet file stores it: days since 1899-12-30, the time of day as the fraction's size
// also before that day.
double jetDays(const QDateTime& t) {
    const double days = double(QDate(1899, 12, 30).daysTo(t.date()));
    const double time = t.time().msecsSinceStartOfDay() / 86400000.0;
    return days < 0 ? days - time : days + time;
}

// A Jet 3 and a Jet 4 file of every kind of column the tests' writer knows: Nulls and empty
// texts kept apart, texts in code page 1252 or UCS-2, memos in the row and on pages of their
// own, Yes/No as -1, dates far from today as the file holds them.
TEST(JetCopy, AJetTableHoldsWhatMdbExportGives) {
    using namespace jettest;
    const QList<QDateTime> farDates = {QDateTime(QDate(9999, 12, 31), QTime(23, 59, 59)),
                                       QDateTime(QDate(1898, 1, 1), QTime(6, 0)),
                                       QDateTime(QDate(632, 1, 1), QTime(0, 0))};
    QList<Row> rows;
    for (int i = 0; i < 40; ++i) {
        rows << Row{i % 7 == 3 ? QVariant() : QVariant(i * 1000003),
                    i == 5 ? QVariant(QByteArray(""))
                           : QVariant(QByteArray("Zo\xEB \x80 ") + QByteArray::number(i)),
                    i * 0.25 - 3,
                    i < farDates.size() ? jetDays(farDates[i]) : 36526.5 + i,
                    i % 3 == 0,
                    i % 4 == 0 ? QVariant()
                               : QVariant(QByteArray(i % 4 == 1 ? 300 : 10, char('a' + i % 26))),
                    i % 5 == 0 ? QVariant() : QVariant(i - 20),
                    i % 6 == 0 ? QVariant() : QVariant(i + 200)};
    }
    QTemporaryDir dir;
    for (const bool jet4 : {false, true}) {
        SCOPED_TRACE(jet4 ? "Jet 4" : "Jet 3");
        JetBuilder builder;
        builder.jet4 = jet4;
        builder.tableName = "Kund\xE9n";
        const QString path = write(dir,
                                   builder.build({{jt::Long, "ID"},
                                                  {jt::Text, "NAME", 50},
                                                  {jt::Double, "AMOUNT"},
                                                  {jt::DateTime, "SEEN"},
                                                  {jt::Bool, "OK"},
                                                  {jt::Memo, "NOTE"},
                                                  {jt::Int, "SMALL"},
                                                  {jt::Byte, "TINY"}},
                                                 rows),
                                   QStringLiteral("Kunden%1.mdb").arg(jet4 ? 4 : 3));
        QStringList apart;
        expectSameAsMdbExport(path, apart);
        EXPECT_EQ(apart, (QStringList{QStringLiteral("9999-12-31 23:59:59"),
                                      QStringLiteral("1898-01-01 06:00:00"),
                                      QStringLiteral("0632-01-01 00:00:00"), QStringLiteral("''")}))
            << "the dates mdb-export cannot write and the one empty text";
        db::Connection cn = open(path);
        db::Recordset rs;
        rs.open(QStringLiteral("select NAME, NOTE from [Kund\u00e9n] where ID = 5000015"), cn,
                db::CursorType::Static);
        ASSERT_EQ(rs.recordCount(), 1);
        EXPECT_FALSE(rs.field(0).value().isNull()) << "an empty text is not Null";
        EXPECT_EQ(rs.field(0).value().toString(), QString());
        EXPECT_EQ(rs.field(1).value().toString(), QString(300, QLatin1Char('f')));
    }
}

// A table whose definition the reader cannot read is left out of the copy; the file still
// opens, and opening that table gives 3343 naming it and why.
TEST(JetCopy, ATableTheReaderCannotReadIsLeftOut) {
    QByteArray bytes = jettest::JetBuilder().build(jettest::peopleColumns(),
                                                   {{1, QByteArray("Ann"), 3.0, 36527.0, false}});
    bytes[4 * jettest::PageSize] = 0x07;  // the table's definition page is no definition
    QTemporaryDir dir;
    const QString path = write(dir, bytes, QStringLiteral("people.mdb"));
    EXPECT_EQ(db::tableNames(path), QStringList());
    db::Connection cn = open(path);
    try {
        db::Recordset rs;
        rs.open(QStringLiteral("People"), cn, db::CursorType::Static);
        ADD_FAILURE() << "opened";
    } catch (const AppError& e) {
        EXPECT_EQ(e.number(), err::DatabaseDamaged);
        EXPECT_EQ(e.description(), QStringLiteral("Table 'People' of '%1' cannot be read: its "
                                                  "definition is damaged.")
                                       .arg(path));
    }
}

// Damaged files: each gives one error 3343 in the program's words or opens with what can be
// read; never a crash, a hang, the engine's own text or a file left behind.
TEST(JetCopy, DamagedFilesAreRefusedInTheProgramsWords) {
    const QByteArray good = jettest::JetBuilder().build(
        jettest::peopleColumns(), {{1, QByteArray("Zo\xEB"), 12.5, 36526.5, true},
                                   {2, QByteArray("Ann"), 3.0, 36527.0, false}});
    const auto at = [](int page, int offset) { return page * jettest::PageSize + offset; };
    struct Case {
        const char* what;
        std::function<void(QByteArray&)> damage;
        bool refused;  // as a whole
    };
    const QList<Case> cases = {
        {"empty", [](QByteArray& b) { b.clear(); }, true},
        {"header only", [](QByteArray& b) { b.truncate(40); }, true},
        {"cut short", [](QByteArray& b) { b.truncate(2 * jettest::PageSize + 10); }, true},
        {"catalogue page overwritten",
         [&](QByteArray& b) { b.replace(at(2, 0), 100, QByteArray(100, '\xEE')); }, true},
        {"unknown version", [](QByteArray& b) { b[0x14] = 7; }, false},
        {"row offset past the page", [&](QByteArray& b) { jettest::put16(b, at(5, 10), 0x1FFF); },
         false},
        {"row count beyond the offsets", [&](QByteArray& b) { jettest::put16(b, at(5, 8), 2000); },
         false},
        {"columns out of range", [&](QByteArray& b) { jettest::put16(b, at(4, 25), 60000); },
         false},
        {"definition continues in a loop", [&](QByteArray& b) { jettest::put32(b, at(4, 4), 4); },
         false},
        {"a quote in a column's name",
         [](QByteArray& b) { b.replace(b.indexOf("NAME"), 4, "NA\"E"); }, false},
        {"a control character in a column's name",
         [](QByteArray& b) { b.replace(b.indexOf("NAME"), 4, "NA\x01E"); }, false},
        {"variable data past the row",
         [&](QByteArray& b) { b[at(5, jettest::PageSize - 3)] = char(0xF0); }, false},
    };
    QTemporaryDir dir;
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QByteArray bytes = good;
        c.damage(bytes);
        const QString path = write(dir, bytes, QStringLiteral("bad%1.mdb").arg(++n));
        try {
            db::Connection cn = open(path);
            for (const QString& table : db::tableNames(path)) {
                db::Recordset rs;
                rs.open(table, cn, db::CursorType::Static);
                rs.recordCount();
            }
            EXPECT_FALSE(c.refused) << "opened";
        } catch (const AppError& e) {
            EXPECT_EQ(e.number(), err::DatabaseDamaged) << e.description().toStdString();
            EXPECT_TRUE(e.description().contains(path)) << e.description().toStdString();
            EXPECT_TRUE(e.description().contains(QStringLiteral("is damaged or not a database")) ||
                        e.description().startsWith(QStringLiteral("Table '")))
                << e.description().toStdString();
        }
        EXPECT_EQ(
            QDir(db::scratchFolder())
                .entryList({QStringLiteral("*.part"), QStringLiteral("*-journal")}, QDir::Files),
            QStringList());
    }
}

// A column of a kind libmdb cannot convert made it complain on every row: the table is left out
// with its reason before a row is read, and the log holds no such complaint.
TEST(JetCopy, AColumnOfAnUnknownKindLeavesItsTableOut) {
    QList<jettest::Col> columns = jettest::peopleColumns();
    columns.append({0x00, "ODD"});
    QList<jettest::Row> rows;
    for (int i = 0; i < 50; ++i) {
        rows << jettest::Row{i, QByteArray("Ann"), 3.0, 36527.0, false};
    }
    QTemporaryDir dir;
    const QString path =
        write(dir, jettest::JetBuilder().build(columns, rows), QStringLiteral("odd.mdb"));
    const HelperRun run = runHelper(path, dir.filePath(QStringLiteral("odd.db")));
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.answer, QByteArray("left-out People a%20column%20is%20of%20a%20kind%20this%20"
                                     "program%20cannot%20read\n"));
    EXPECT_FALSE(run.log.contains("unsupported")) << run.log.left(300).toStdString();
    EXPECT_EQ(tableError(path, QStringLiteral("People")),
              QStringLiteral("3343 Table 'People' of '%1' cannot be read: a column is of a kind "
                             "this program cannot read.")
                  .arg(path));
}

// The tables asked for are copied first, in the order asked, whatever their place in the file;
// the others follow in the file's order. A table is said copied only once it is in the copy,
// under its own name, whole.
TEST(JetCopy, TheTablesAskedForAreCopiedFirst) {
    using jettest::Row;
    QList<jettest::Col> odd = jettest::peopleColumns();
    odd.append({0x00, "ODD"});
    const QList<Row> two = {{1, QByteArray("Ann"), 3.0, 36527.0, false},
                            {2, QByteArray("Bob"), 4.0, 36528.0, true}};
    QTemporaryDir dir;
    const QString path =
        write(dir,
              jettest::JetBuilder().buildTables({{"First", jettest::peopleColumns(), two},
                                                 {"Odd", odd, two},
                                                 {"Second", jettest::peopleColumns(), two},
                                                 {"Third", jettest::peopleColumns(), two.mid(1)}}),
              QStringLiteral("several.mdb"));
    const QString target = dir.filePath(QStringLiteral("several.db"));
    const HelperRun run = runHelper(path, target, "third\nNone\nodd\nTHIRD\n");
    EXPECT_EQ(run.status, 0) << run.log.toStdString();
    const QByteArray oddOut =
        "left-out Odd a%20column%20is%20of%20a%20kind%20this%20program%20"
        "cannot%20read\n";
    EXPECT_EQ(run.said,
              "table First\ntable Odd\ntable Second\ntable Third\nlisted\n"
              "copied Third\n" +
                  oddOut + "copied First\ncopied Second\n");
    EXPECT_EQ(
        db::tableNames(target),
        QStringList({QStringLiteral("First"), QStringLiteral("Second"), QStringLiteral("Third")}));
}

// A Jet 3 and a Jet 4 file cut short through its catalogue, after its table's definition,
// through its rows and through a long value: each cut is refused as a whole or opens, and a
// table the file should hold but that could not be read, or that the cut list of tables may have
// lost, gives 3343 naming it rather than "cannot find".
TEST(JetCopy, ACutShortFileNamesTheTablesItLost) {
    QList<jettest::Row> rows;
    for (int i = 0; i < 150; ++i) {
        rows << jettest::Row{i,     QByteArray("Ann"),
                             3.0,   36527.0,
                             false, i == 70 ? QVariant(QByteArray(300, 'n')) : QVariant()};
    }
    QTemporaryDir dir;
    for (const bool jet4 : {false, true}) {
        jettest::JetBuilder builder;
        builder.jet4 = jet4;
        const QByteArray whole = builder.build(jettest::peopleColumns(), rows);
        const int page = builder.pageSize();
        struct Cut {
            qsizetype size;
            const char* why;  // null: refused as a whole
        };
        const QList<Cut> cuts = {{2 * page + 10, nullptr},
                                 {5 * page, "the file is cut short"},
                                 {6 * page + 100, "the file is cut short"},
                                 {whole.size() - 100, "the file is cut short"}};
        for (const Cut& cut : cuts) {
            SCOPED_TRACE(
                QStringLiteral("Jet %1 cut at %2").arg(jet4 ? 4 : 3).arg(cut.size).toStdString());
            const QString path = write(dir, whole.left(cut.size),
                                       QStringLiteral("cut%1-%2.mdb").arg(jet4).arg(cut.size));
            const HelperRun run = runHelper(path, path + QStringLiteral(".db"));
            EXPECT_EQ(run.status, cut.why ? 0 : 2) << run.answer.toStdString();
            if (!cut.why) {
                EXPECT_TRUE(run.answer.startsWith("error 3343 ")) << run.answer.toStdString();
                continue;
            }
            EXPECT_EQ(tableError(path, QStringLiteral("People")),
                      QStringLiteral("3343 Table 'People' of '%1' cannot be read: %2.")
                          .arg(path, QString::fromUtf8(cut.why)));
            // Not a whole number of pages: the list of tables may have lost some.
            EXPECT_EQ(tableError(path, QStringLiteral("Customers")),
                      cut.size % page == 0
                          ? QStringLiteral("3078 Cannot find the input table or query 'Customers'.")
                          : QStringLiteral("3343 Table 'Customers' of '%1' cannot be read: the "
                                           "file is cut short.")
                                .arg(path));
        }
    }
}

// The Jet 4 sample cut short at points through its catalogue, its table's definition, its
// table's map and its rows: the helper ends at once with a log of bounded size (a cut through
// the catalogue's properties sent libmdb round in circles, writing gigabytes; they are no longer
// read), each cut is
// refused as a whole or opens, and a table the file should hold but that could not be read,
// or that the cut list of tables may have lost, gives 3343 naming it rather than "cannot find".
TEST(JetCopy, TheJet4SampleCutShortKeepsItsLogSmallAndNamesTheTablesItLost) {
    TARVO02_JET4_SAMPLE(sample);
    const QByteArray whole = bytesOf(sample);
    struct Cut {
        qsizetype size;
        bool refused;
        bool tableRead;
    };
    const QList<Cut> cuts = {{20000, true, false},      {150000, false, true},
                             {18 * 4096, false, false}, {19 * 4096, false, false},
                             {100000, false, true},     {whole.size() - 1000, false, true}};
    QTemporaryDir dir;
    for (const Cut& cut : cuts) {
        SCOPED_TRACE(cut.size);
        const QString path =
            write(dir, whole.left(cut.size), QStringLiteral("cut%1.mdb").arg(cut.size));
        const HelperRun run =
            runHelper(path, dir.filePath(QStringLiteral("cut%1.db").arg(cut.size)));
        EXPECT_EQ(run.status, cut.refused ? 2 : 0) << run.answer.toStdString();
        EXPECT_LT(run.log.size(), 300 * 1024);
        if (cut.refused) {
            EXPECT_TRUE(run.answer.startsWith("error 3343 ")) << run.answer.toStdString();
            continue;
        }
        const QString dateTest = tableError(path, QStringLiteral("DateTest"));
        if (cut.tableRead) {
            EXPECT_EQ(dateTest, QString());
        } else {
            EXPECT_TRUE(dateTest.startsWith(
                QStringLiteral("3343 Table 'DateTest' of '%1' cannot be read: ").arg(path)))
                << dateTest.toStdString();
        }
        // Not a whole number of pages: the list of tables may have lost some.
        if (cut.size % 4096 != 0) {
            EXPECT_EQ(tableError(path, QStringLiteral("Customers")),
                      QStringLiteral("3343 Table 'Customers' of '%1' cannot be read: the file is "
                                     "cut short.")
                          .arg(path));
        }
    }
    // A whole file lists all it holds: a table it does not hold is not there.
    EXPECT_EQ(tableError(sample, QStringLiteral("Customers")),
              QStringLiteral("3078 Cannot find the input table or query 'Customers'."));
}

// Where a data page holds the offset of its row `row` (or, for -1, its count of rows).
int rowOffsetAt(const jettest::JetBuilder& builder, int page, int row) {
    return page * builder.pageSize() + builder.rowCountAt() + 2 + 2 * row;
}

// A damage done to a file: the reason it gives (for its table People, unless told otherwise)
// and a line of the log, or (null) none, the file copied whole.
struct Damage {
    const char* what;
    std::function<void(QByteArray&, const jettest::JetBuilder&)> damage;
    const char* why;
    const char* logged;
};

// Runs the helper, as the program does, on each damaged copy of the Jet 3 and the Jet 4 file
// that `build` writes; `check` gets the damage, the copy's path and what the helper did.
void forEachDamagedCopy(
    const std::function<QByteArray(jettest::JetBuilder&)>& build, const QList<Damage>& damages,
    const std::function<void(const Damage&, const QString&, const HelperRun&)>& check) {
    QTemporaryDir dir;
    int n = 0;
    for (const bool jet4 : {false, true}) {
        jettest::JetBuilder builder;
        builder.jet4 = jet4;
        const QByteArray whole = build(builder);
        for (const Damage& d : damages) {
            SCOPED_TRACE(QStringLiteral("Jet %1, %2")
                             .arg(jet4 ? 4 : 3)
                             .arg(QLatin1String(d.what))
                             .toStdString());
            QByteArray bytes = whole;
            d.damage(bytes, builder);
            const QString path = write(dir, bytes, QStringLiteral("damaged%1.mdb").arg(++n));
            const HelperRun run = runHelper(path, path + QStringLiteral(".db"));
            EXPECT_EQ(run.status, 0);
            // Asked for first, the table is read by the child that reads the list of tables:
            // what either of them meets is told as in the file's order.
            const HelperRun asked = runHelper(path, path + QStringLiteral(".asked.db"), "People\n");
            EXPECT_EQ(asked.status, 0);
            EXPECT_EQ(asked.said, run.said) << asked.log.toStdString();
            check(d, path, run);
        }
    }
}

// Each damage of the Jet 3 and the Jet 4 file that `build` writes leaves People out with its
// reason, as the helper answers and as opening it gives; undamaged, it holds `rows` rows.
void expectEachLeavesPeopleOut(const std::function<QByteArray(jettest::JetBuilder&)>& build,
                               int rows, const QList<Damage>& damages) {
    forEachDamagedCopy(
        build, damages, [&](const Damage& d, const QString& path, const HelperRun& run) {
            if (!d.why) {
                EXPECT_EQ(run.answer, QByteArray()) << run.log.toStdString();
                db::Connection cn = open(path);
                db::Recordset rs;
                rs.open(QStringLiteral("People"), cn, db::CursorType::Static);
                EXPECT_EQ(rs.recordCount(), rows);
                return;
            }
            EXPECT_EQ(run.answer,
                      "left-out People " + QByteArray(d.why).toPercentEncoding() + '\n');
            EXPECT_TRUE(run.log.contains(d.logged)) << run.log.toStdString();
            EXPECT_EQ(tableError(path, QStringLiteral("People")),
                      QStringLiteral("3343 Table 'People' of '%1' cannot be read: %2.")
                          .arg(path, QLatin1String(d.why)));
        });
}

// Rows the file itself shows damaged leave their table out with the reason, in a Jet 3 and a
// Jet 4 file, rather than copied with a row more or less: one whose reader complained even once
// (the log keeps the complaint), one whose page's count of rows had a bit flipped (libmdb read an
// all-Null row more), one whose place on its page was lost (libmdb passed over it without a
// word). Undamaged, the table is copied whole.
TEST(JetCopy, DamagedRowsLeaveTheirTableOut) {
    const QList<jettest::Row> rows = {{1, QByteArray("Ann"), 3.0, 36527.0, false},
                                      {2, QByteArray("Bob"), 4.0, 36528.0, true},
                                      {3, QByteArray("Cid"), 5.0, 36529.0, false}};
    using B = const jettest::JetBuilder&;
    const char* damaged = "its rows are damaged";
    expectEachLeavesPeopleOut(
        [&](jettest::JetBuilder& j) { return j.build(jettest::peopleColumns(), rows); }, 3,
        {{"whole", [](QByteArray&, B) {}, nullptr, nullptr},
         // The first row, at the page's end, closes with the end of its variable data, their
         // offsets, their count and its Null mask (a byte each, Jet 4: two): the end pointed
         // past the row.
         {"complained",
          [](QByteArray& b, B j) { b[6 * j.pageSize() - (j.jet4 ? 9 : 5)] = char(0xF0); }, damaged,
          "mdb_crack_row"},
         {"row count bit flipped",
          [](QByteArray& b, B j) {
              b[rowOffsetAt(j, 5, -1)] = char(b[rowOffsetAt(j, 5, -1)] ^ 0x04);
          },
          damaged, "4 rows read where the table's definition counts 3"},
         {"row offset lost", [](QByteArray& b, B j) { b[rowOffsetAt(j, 5, 2) + 1] = 0x1F; },
          damaged, "2 rows read where the table's definition counts 3"},
         // The first row closes with its Null mask (a byte: ID, NAME, AMOUNT, SEEN, OK, NOTE),
         // its count of variable-length values (2) and their offsets, NAME's first, then NOTE's
         // (a byte each, Jet 4: two). Its NAME "Ann" read as Null, or as "nn".
         {"its count of variable-length values short of NAME",
          [](QByteArray& b, B j) {
              if (j.jet4) {
                  jettest::put16(b, 6 * j.pageSize() - 3, 0);
              } else {
                  b[6 * j.pageSize() - 2] = 0;
              }
          },
          damaged, "'NAME' holds a value its count of 0 variable-length values does not reach"},
         {"NAME's bit of the Null mask cleared",
          [](QByteArray& b, B j) {
              b[6 * j.pageSize() - 1] = char(b[6 * j.pageSize() - 1] ^ 0x02);
          },
          damaged, "'NAME' is Null and holds "},
         {"NAME's offset past the fixed part",
          [](QByteArray& b, B j) {
              const int at = 6 * j.pageSize() - (j.jet4 ? 5 : 3);
              b[at] = char(b[at] + 1);
          },
          damaged, "its variable-length values start at"}});
}

// Where in a Jet file of the builder the table's definition holds its field at `jet3` (as in
// Jet 3; Jet 4's lie 20 bytes further), and where the entry of its column `column` holds the
// field at `jet3` (Jet 4's entries are 25 bytes long, their fields at `jet4`).
int definitionField(const jettest::JetBuilder& j, int jet3) {
    return 4 * j.pageSize() + jet3 + (j.jet4 ? 20 : 0);
}
int columnField(const jettest::JetBuilder& j, int column, int jet3, int jet4) {
    return definitionField(j, 43) + column * (j.jet4 ? 25 : 18) + (j.jet4 ? jet4 : jet3);
}

// A definition that contradicts itself leaves its table out as damaged, rather than read as it
// says: a column more than it holds (names then read from the wrong bytes), a length short of
// its names, a control character in a column's name, an index more than it holds, a fixed
// column moved onto the next one's bytes (each AMOUNT wrong) or past the row's fixed-length
// values (each SEEN wrong), a Yes/No column made a Double of no bytes, a variable-length column
// numbered past their count (each NOTE Null).
TEST(JetCopy, ADefinitionThatContradictsItselfLeavesItsTableOut) {
    const QList<jettest::Row> rows = {{1, QByteArray("Ann"), 3.0, 36527.0, false},
                                      {2, QByteArray("Bob"), 4.0, 36528.0, true}};
    using B = const jettest::JetBuilder&;
    const char* damaged = "its definition is damaged";
    // ID, NAME, AMOUNT, SEEN, OK, NOTE: the fixed ones at 0, 4 and 12; OK in the Null mask.
    expectEachLeavesPeopleOut(
        [&](jettest::JetBuilder& j) { return j.build(jettest::peopleColumns(), rows); }, 2,
        {{"whole", [](QByteArray&, B) {}, nullptr, nullptr},
         {"a column more",
          [](QByteArray& b, B j) {
              b[definitionField(j, 25)] = char(b[definitionField(j, 25)] + 1);
          },
          damaged, "definition is damaged"},
         {"a length short of its names",
          [](QByteArray& b, B j) {
              const int at = 4 * j.pageSize() + 8;
              jettest::put16(b, at, (quint8(b[at]) | quint8(b[at + 1]) << 8) - 3);
          },
          damaged, "its names run past its length"},
         {"a control character in a column's name",
          [](QByteArray& b, B j) {
              b[b.indexOf(j.jet4 ? QByteArray("N\0A\0M\0E", 7) : "NAME")] ^= 0x40;
          },
          damaged, "a name in it is no text: '%0EAME'"},
         {"an index more", [](QByteArray& b, B j) { b[definitionField(j, 27)] = 1; }, damaged,
          "its indexes run past its length"},
         {"a fixed column on the next one's bytes",
          [](QByteArray& b, B j) { b[columnField(j, 2, 14, 21)] = 5; }, damaged,
          "'SEEN' lies on the bytes of 'AMOUNT'"},
         {"a fixed column past the row's fixed part",
          [](QByteArray& b, B j) { b[columnField(j, 3, 14, 21)] = 13; }, damaged,
          "runs past the row's fixed-length values"},
         {"a column's kind changed",
          [](QByteArray& b, B j) { b[columnField(j, 4, 0, 0)] = jettest::jt::Double; }, damaged,
          "'OK' takes 0 bytes where its kind takes 8"},
         {"a variable-length column numbered past their count",
          [](QByteArray& b, B j) { b[columnField(j, 5, 3, 7)] = 33; }, damaged,
          "'NOTE' is numbered past its count of columns"},
         // Each NAME read as empty, or the columns in another order, or each NOTE as two
         // characters of other bytes.
         {"a variable-length column flagged fixed",
          [](QByteArray& b, B j) { b[columnField(j, 1, 13, 15)] = 0x03; }, damaged,
          "it counts 2 variable-length columns where 1 are"},
         {"two columns of one number", [](QByteArray& b, B j) { b[columnField(j, 2, 1, 5)] = 1; },
          damaged, "'NAME' and 'AMOUNT' have one number"},
         {"a memo made a text of no length",
          [](QByteArray& b, B j) { b[columnField(j, 5, 0, 0)] = jettest::jt::Text; }, damaged,
          "'NOTE' is a text of no length"}});
}

// A number or date whose bytes cannot be one of its column's kind leaves its table out rather
// than read as Null (the engine keeps a number that is none as Null) or as a day Jet cannot
// hold: one bit of a date's exponent, a date that is no number, the day after the last a Jet
// date holds, a Double that is no number. The first and the last days one holds are read.
TEST(JetCopy, AValueThatCannotBeOfItsColumnsKindLeavesItsTableOut) {
    const QList<jettest::Col> columns = {{jettest::jt::Long, "ID"},
                                         {jettest::jt::Double, "AMOUNT"},
                                         {jettest::jt::DateTime, "SEEN"}};
    // The first and the last day a Jet date holds: 0100-01-01 18:00 and 9999-12-31 12:00.
    const QList<jettest::Row> rows = {
        {1, 3.0, -657434.75}, {2, 4.0, 36528.25}, {3, 5.0, 2958465.5}};
    const auto at = [](const QByteArray& b, double value) {
        return int(b.indexOf(QByteArray(reinterpret_cast<const char*>(&value), 8)));
    };
    const auto put = [](QByteArray& b, int at, double value) {
        b.replace(at, 8, QByteArray(reinterpret_cast<const char*>(&value), 8));
    };
    using B = const jettest::JetBuilder&;
    const char* date = "a date in it is damaged";
    expectEachLeavesPeopleOut(
        [&](jettest::JetBuilder& j) { return j.build(columns, rows); }, 3,
        {{"whole", [](QByteArray&, B) {}, nullptr, nullptr},
         {"one bit of a date", [&](QByteArray& b, B) { b[at(b, 36528.25) + 7] ^= 0x20; }, date,
          "row 2: the value of 'SEEN'"},
         {"a date that is no number",
          [&](QByteArray& b, B) { put(b, at(b, 36528.25), std::nan("")); }, date, "is no date"},
         {"the day after the last", [&](QByteArray& b, B) { put(b, at(b, 2958465.5), 2958466.0); },
          date, "is no date"},
         {"a Double that is no number", [&](QByteArray& b, B) { put(b, at(b, 4.0), std::nan("")); },
          "a number in it is damaged", "is no number"}});
    QTemporaryDir dir;
    const QString path =
        write(dir, jettest::JetBuilder().build(columns, rows), QStringLiteral("days.mdb"));
    db::Connection cn = open(path);
    db::Recordset rs;
    rs.open(QStringLiteral("select SEEN from People order by ID"), cn, db::CursorType::Static);
    ASSERT_EQ(rs.recordCount(), 3);
    const auto seen = [&] {
        return rs.field(0).value().toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm"));
    };
    EXPECT_EQ(seen(), QStringLiteral("0100-01-01 18:00"));
    rs.moveNext();
    rs.moveNext();
    EXPECT_EQ(seen(), QStringLiteral("9999-12-31 12:00"));
}

// The Jet 4 sample damaged as above: its table is left out as damaged.
TEST(JetCopy, TheJet4SampleWithDamagedRowsLeavesItsTableOut) {
    TARVO02_JET4_SAMPLE(sample);
    constexpr int rowsPage = 20 * 4096;  // the page of DateTest's six rows
    const auto offsetOf = [](int row) { return rowsPage + 14 + 2 * row; };
    const QList<std::function<void(QByteArray&)>> damages = {
        // The third row's offset of its variable values points out of the row: rows are stored
        // from the page's end backwards, so the third ends where the second starts.
        [&](QByteArray& b) {
            const int thirdEnds =
                (quint8(b[offsetOf(1)]) | quint8(b[offsetOf(1) + 1]) << 8) & 0x1FFF;
            jettest::put16(b, rowsPage + thirdEnds - 6, 0x7FFF);
        },
        [](QByteArray& b) { b[rowsPage + 12] = char(b[rowsPage + 12] ^ 0x01); },
        [&](QByteArray& b) { b[offsetOf(1) + 1] = 0x1F; },
    };
    QTemporaryDir dir;
    int n = 0;
    for (const auto& damage : damages) {
        SCOPED_TRACE(n);
        QByteArray bytes = bytesOf(sample);
        damage(bytes);
        const QString path = write(dir, bytes, QStringLiteral("DateTest%1.mdb").arg(++n));
        const HelperRun run = runHelper(path, path + QStringLiteral(".db"));
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.answer, QByteArray("left-out DateTest its%20rows%20are%20damaged\n"));
    }
}

// A long value is read no further than its header says and only from its own pages: a chain of
// pages that leads back (pages copied over others) is not followed past the value's length; one
// that comes back on itself before it, or ends before it, a page that is not a page of long
// values (zeroed, of another kind, of another table, or without the row), or a value longer or
// shorter than its header says, in its row, on its own page or on a chain, leaves the table out
// at once rather than keeping other bytes under the value's length.
TEST(JetCopy, ALongValueIsReadOnlyFromItsOwnPagesAndNoFurtherThanItsLength) {
    using namespace jettest;
    const QByteArray note = QByteArray(LongRow - 4, 'x') + QByteArray(1000, 'y');
    const QByteArray picture(1000, 'z');
    const QByteArray whole =
        JetBuilder().build({{jt::Long, "ID"}, {jt::Memo, "NOTE"}, {jt::Ole, "PICTURE"}},
                           {{1, note}, {2, QByteArray("short")}, {3, QVariant(), picture}});
    // The chain's two pages and the picture's page; the one row of each, at the page's end,
    // starts with the next link.
    const int second = int(whole.indexOf(QByteArray(1000, 'y')) / PageSize);
    const int first = second - 1;
    const int own = int(whole.indexOf(picture) / PageSize);
    const auto linkOf = [](int page, int piece) { return page * PageSize + PageSize - piece - 4; };
    // The headers of the values in their rows: the one held there, the picture's, the note's.
    const int inRow = int(whole.indexOf("short")) - 12;
    const int pictureHeader = int(whole.indexOf(QByteArray("\xE8\x03\x00\x40", 4)));
    const int noteHeader = int(whole.indexOf(QByteArray("\xB4\x0B\x00\x00", 4)));
    struct Case {
        const char* what;
        std::function<void(QByteArray&)> damage;
        const char* why;  // null: the whole value is read
    };
    const QList<Case> cases = {
        {"whole", [](QByteArray&) {}, nullptr},
        {"leads back after its end",
         [&](QByteArray& b) { put32(b, linkOf(second, 1000), quint32(first) << 8); }, nullptr},
        {"back on itself",
         [&](QByteArray& b) { put32(b, linkOf(first, LongRow - 4), quint32(first) << 8); },
         "a long value's pages come back on themselves"},
        {"ends before its end", [&](QByteArray& b) { put32(b, linkOf(first, LongRow - 4), 0); },
         "a long value is cut short"},
        {"its page zeroed",
         [&](QByteArray& b) { b.replace(own * PageSize, PageSize, QByteArray(PageSize, '\0')); },
         "a long value is damaged"},
        {"its page of another kind", [&](QByteArray& b) { b[own * PageSize] = 0x04; },
         "a long value is damaged"},
        {"its page another table's", [&](QByteArray& b) { put32(b, own * PageSize + 4, 2); },
         "a long value is damaged"},
        {"its page without its row", [&](QByteArray& b) { put16(b, own * PageSize + 8, 0); },
         "a long value is damaged"},
        {"on its own page, longer than it says",
         [&](QByteArray& b) { put32(b, pictureHeader, 999 | 0x40000000u); },
         "a long value is damaged"},
        {"on its own page, shorter than it says",
         [&](QByteArray& b) { put32(b, pictureHeader, 1001 | 0x40000000u); },
         "a long value is cut short"},
        {"on a chain, longer than it says", [&](QByteArray& b) { put32(b, noteHeader, 2990); },
         "a long value is damaged"},
        {"in the row, longer than it says",
         [&](QByteArray& b) { put32(b, inRow, 3 | 0x80000000u); }, "a long value is damaged"},
        {"in the row, shorter than it says",
         [&](QByteArray& b) { put32(b, inRow, 9 | 0x80000000u); }, "a long value is cut short"},
    };
    QTemporaryDir dir;
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QByteArray bytes = whole;
        c.damage(bytes);
        const QString path = write(dir, bytes, QStringLiteral("notes%1.mdb").arg(++n));
        const QString error = tableError(path, QStringLiteral("People"));
        if (c.why) {
            EXPECT_EQ(error, QStringLiteral("3343 Table 'People' of '%1' cannot be read: %2.")
                                 .arg(path, QString::fromUtf8(c.why)));
            continue;
        }
        ASSERT_EQ(error, QString());
        db::Connection cn = open(path);
        db::Recordset rs;
        rs.open(QStringLiteral("select NOTE, PICTURE from People order by ID"), cn,
                db::CursorType::Static);
        ASSERT_EQ(rs.recordCount(), 3);
        EXPECT_EQ(rs.field(0).value().toString().toLatin1(), note);
        rs.moveNext();
        EXPECT_EQ(rs.field(0).value().toString(), QStringLiteral("short"));
        rs.moveNext();
        EXPECT_EQ(rs.field(1).value().toByteArray(), picture);
    }
}

// A value in its row is read no further than its column declares and the row's data goes: a
// text longer than its column, or one whose end was moved into the offsets and Null mask that
// close the row (libmdb then takes the bytes up to there), leaves its table out as damaged.
TEST(JetCopy, AValueIsReadNoFurtherThanItsColumnAndItsRowAllow) {
    using namespace jettest;
    struct Case {
        const char* what;
        int length;  // of the NAME column
        bool endMoved;
        const char* logged;  // null: copied whole
    };
    const QList<Case> cases = {
        {"whole", 50, false, nullptr},
        {"longer than its column", 2, false, "is not as long as its column declares"},
        {"its end moved", 50, true, "runs past the row's data"},
    };
    QTemporaryDir dir;
    int n = 0;
    for (const bool jet4 : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(QStringLiteral("Jet %1, %2")
                             .arg(jet4 ? 4 : 3)
                             .arg(QLatin1String(c.what))
                             .toStdString());
            JetBuilder builder;
            builder.jet4 = jet4;
            QByteArray bytes = builder.build({{jt::Long, "ID"}, {jt::Text, "NAME", c.length}},
                                             {{1, QByteArray("Abc")}});
            // The row, the page's only one (12 bytes, Jet 4: 19), closes with the end of its
            // variable data, NAME's offset, their count (a byte each, Jet 4: two) and its Null
            // mask: the end moved to just before the mask.
            if (c.endMoved) {
                const int endAt = 6 * builder.pageSize() - (jet4 ? 7 : 4);
                if (jet4) {
                    put16(bytes, endAt, 18);
                } else {
                    bytes[endAt] = 11;
                }
            }
            const QString path = write(dir, bytes, QStringLiteral("names%1.mdb").arg(++n));
            const HelperRun run = runHelper(path, path + QStringLiteral(".db"));
            if (!c.logged) {
                EXPECT_EQ(run.answer, QByteArray());
                db::Connection cn = open(path);
                db::Recordset rs;
                rs.open(QStringLiteral("People"), cn, db::CursorType::Static);
                ASSERT_EQ(rs.recordCount(), 1);
                EXPECT_EQ(rs.field(1).value().toString(), QStringLiteral("Abc"));
                continue;
            }
            EXPECT_EQ(run.answer, QByteArray("left-out People its%20rows%20are%20damaged\n"));
            EXPECT_TRUE(run.log.contains(c.logged)) << run.log.toStdString();
        }
    }
}

// A catalogue damaged in place, the file whole in length, loses tables from the list: a page of
// it overwritten (the reader says nothing), a row the reader complained of and passed over, a
// name that is empty or holds a control character (not the name the file gave). The list counts
// as not whole, and such a table gives 3343 naming it rather than "cannot find"; in Jet 3 and
// Jet 4 files. A table whose row is the catalogue's last page's only one is damaged there.
TEST(JetCopy, ACatalogueDamagedInPlaceNamesTheTablesItMayHaveLost) {
    using B = const jettest::JetBuilder&;
    // Where the last page's one row closes (Jet 3, a byte each; Jet 4, two): the end of its
    // variable-length data, the offsets of LvProp (Null, so ending where it starts) and Name,
    // their count and the Null mask.
    const auto closing = [](const QByteArray& b, B j, int fromEnd) {
        return int(b.size()) - (j.jet4 ? 2 * fromEnd + 1 : fromEnd + 1);
    };
    const char* damaged = "its list of tables is damaged";
    const QList<Damage> damages = {
        {"whole", [](QByteArray&, B) {}, nullptr, nullptr},
        {"a page of it zeroed",
         [](QByteArray& b, B j) {
             b.replace(b.size() - j.pageSize(), j.pageSize(), QByteArray(j.pageSize(), '\0'));
         },
         damaged, ""},
        {"a row it complained of", [&](QByteArray& b, B j) { b[closing(b, j, 4)] = char(0xF0); },
         damaged, "mdb_crack_row"},
        {"an empty name", [&](QByteArray& b, B j) { b[closing(b, j, 2)] = b[closing(b, j, 3)]; },
         damaged, "names an object ''"},
        {"a control character in a name",
         [](QByteArray& b, B j) {
             b[b.lastIndexOf(j.jet4 ? QByteArray("P\0e\0o\0p\0l\0e", 11) : "People")] = 0x01;
         },
         damaged, "names an object '%01eople'"},
    };
    const auto build = [](jettest::JetBuilder& j) {
        j.tableRowOnPageOfItsOwn = true;
        return j.build(jettest::peopleColumns(), {{1, QByteArray("Ann"), 3.0, 36527.0, false}});
    };
    forEachDamagedCopy(
        build, damages, [](const Damage& d, const QString& path, const HelperRun& run) {
            if (!d.why) {
                EXPECT_EQ(run.answer, QByteArray());
                EXPECT_EQ(tableError(path, QStringLiteral("People")), QString());
                EXPECT_EQ(tableError(path, QStringLiteral("Customers")),
                          QStringLiteral("3078 Cannot find the input table or query 'Customers'."));
                return;
            }
            EXPECT_EQ(run.answer,
                      QByteArray("incomplete its%20list%20of%20tables%20is%20damaged\n"));
            if (*d.logged) {
                // Once: the list is read again, quietly, where it is kept.
                EXPECT_EQ(run.log.count(d.logged), 1) << run.log.toStdString();
            }
            EXPECT_EQ(db::tableNames(path), QStringList());
            EXPECT_EQ(
                tableError(path, QStringLiteral("People")),
                QStringLiteral("3343 Table 'People' of '%1' cannot be read: its list of tables "
                               "is damaged.")
                    .arg(path));
        });
}

// A catalogue row that contradicts another or the file leaves its table out with the list's
// damage rather than dropped (3078 "cannot find") or read from another table's pages: a row of
// no kind of object, one with another object's id, a table's whose id can be no page (libmdb
// reads the page of its lowest three bytes), one
// whose place on its page is past the page's end (the catalogue's definition counts its rows).
TEST(JetCopy, ACatalogueRowThatContradictsTheFileLeavesItsTableOut) {
    using B = const jettest::JetBuilder&;
    // People's row is the first of the catalogue's page 3, at the page's end: its count of
    // columns, then Id (4 bytes) and Type (2).
    const auto field = [](const QByteArray& b, B j, int at) {
        const int offset = rowOffsetAt(j, 3, 0);
        const int start = (quint8(b[offset]) | quint8(b[offset + 1]) << 8) & 0x1FFF;
        return 3 * j.pageSize() + start + (j.jet4 ? 2 : 1) + at;
    };
    const QList<Damage> damages = {
        {"whole", [](QByteArray&, B) {}, nullptr, nullptr},
        {"no kind of object", [&](QByteArray& b, B j) { jettest::put16(b, field(b, j, 4), 0); },
         "left-out", "the row of 'People' is of no kind of object"},
        {"another object's id", [&](QByteArray& b, B j) { b[field(b, j, 0)] = 8; }, "left-out",
         "the row of 'People' has the id of another object"},
        {"an id of four bytes", [&](QByteArray& b, B j) { b[field(b, j, 3)] = 1; }, "left-out",
         "the row of 'People' has an id no table's definition can have"},
        {"its place past the page's end",
         [](QByteArray& b, B j) { jettest::put16(b, rowOffsetAt(j, 3, 0), 0x1FFF); }, "",
         "rows of the list of tables read where its definition counts 3"},
    };
    forEachDamagedCopy(
        [](jettest::JetBuilder& j) {
            return j.build(jettest::peopleColumns(), {{1, QByteArray("Ann"), 3.0, 36527.0, false}});
        },
        damages,
        [](const Damage& d, const QString& path, const HelperRun& run) {
            if (!d.why) {
                EXPECT_EQ(run.answer, QByteArray());
                EXPECT_EQ(tableError(path, QStringLiteral("People")), QString());
                return;
            }
            const QByteArray listDamaged = "its%20list%20of%20tables%20is%20damaged";
            EXPECT_EQ(run.answer,
                      (*d.why ? "left-out People " + listDamaged + '\n' : QByteArray()) +
                          "incomplete " + listDamaged + '\n');
            EXPECT_TRUE(run.log.contains(d.logged)) << run.log.toStdString();
            EXPECT_EQ(tableError(path, QStringLiteral("People")),
                      QStringLiteral("3343 Table 'People' of '%1' cannot be read: its list of "
                                     "tables is damaged.")
                          .arg(path));
        });
}

}  // namespace
