/*
 * Tests that a Jet file read through the program's connection and recordset layer answers queries
 * like one of its own databases and is never changed. The first test writes a Jet 3 file with
 * JetBuilder, queries it, checks the type codes, then tries to delete rows and to create a table,
 * and compares the file's bytes with those taken before. The second reads the genuine Jet 4 sample
 * and is skipped when no sample folder is configured.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "platform/base/AppError.h"
#include "platform/db/Connection.h"
#include "platform/db/Database.h"
#include "platform/db/FieldType.h"
#include "platform/db/Recordset.h"
#include "platform/db/jet/Jet4Sample.h"
#include "platform/db/jet/JetBuilder.h"
#include "support/ErrorOf.h"
#include "support/QStringPrinter.h"

namespace {

QString connectionText(const QString& path) {
    return QStringLiteral("PROVIDER=Engine.4.0;Data Source=%1;")
        .arg(db::quoteConnectionValue(path));
}

// A file that cannot be opened reads as empty.
QByteArray bytesOf(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A Jet file answers the program's queries like a database of ours: the same type codes, text
// compared without regard to case, and nothing ever written into it.
TEST(JetConnection, AnswersQueriesAndIsNeverWritten) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("people.mdb"));
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // SEEN 36526.5 is 36526 days after 1899-12-30 plus half a day, so 2000-01-01 12:00. NOTE
        // is given no value, so it is Null.
        f.write(jettest::JetBuilder().build(
            jettest::peopleColumns(), {{1, QByteArray("Zo\xEB M\xFCller"), 12.5, 36526.5, true},
                                       {2, QByteArray("Ann"), 3.0, 36527.0, false}}));
    }
    // Taken before any connection opens, so the final comparison catches any byte the layer
    // writes.
    const QByteArray before = bytesOf(path);

    EXPECT_EQ(db::tableNames(path), QStringList{QStringLiteral("People")});
    db::Connection cn(connectionText(path));
    cn.open();
    db::Recordset rs;
    // The name is given in other letter case and OK is compared with -1, so only row 1 matches,
    // and only if text compares without case and a true Yes/No reads as -1.
    rs.open(QStringLiteral("select * from people where NAME = 'ZOë MüLLER' and OK = -1"), cn,
            db::CursorType::Static);
    ASSERT_EQ(rs.recordCount(), 1);
    EXPECT_EQ(rs.field(QStringLiteral("ID")).value(), QVariant(1));
    EXPECT_EQ(rs.field(QStringLiteral("SEEN")).value().toDateTime(),
              QDateTime(QDate(2000, 1, 1), QTime(12, 0)));
    QList<int> types;
    for (int i = 0; i < rs.fieldCount(); ++i) {
        types << rs.field(i).type();
    }
    EXPECT_EQ(types, (QList<int>{db::type::Integer, db::type::Text, db::type::Double,
                                 db::type::Date, db::type::YesNo, db::type::Memo}));
    rs.close();

    // Each attempt to write must raise an error.
    EXPECT_NE(errorOf([&] { cn.execute(QStringLiteral("delete from People")); }), 0);
    EXPECT_NE(
        errorOf([&] { db::createTable(path, QStringLiteral("More"), {{QStringLiteral("A")}}); }),
        0);
    cn.close();
    EXPECT_EQ(bytesOf(path), before);
}

TEST(JetConnection, ReadsTheJet4SampleThroughTheLayer) {
    TARVO02_JET4_SAMPLE(path);
    const QList<db::FieldDef> fields = db::tableFields(path, QStringLiteral("datetest"));
    ASSERT_EQ(fields.size(), 6);
    EXPECT_EQ(fields[5].type, db::type::Text);
    db::Connection cn(connectionText(path));
    cn.setMode(db::ConnectMode::Read);
    cn.open();
    db::Recordset rs;
    // The pattern uses * as its wildcard. Two rows match, and ordered by IDCol the first is 3.
    rs.open(QStringLiteral("select IDCol from DateTest where ShortTextCol like 'pre-1*' "
                           "order by IDCol"),
            cn, db::CursorType::Static);
    ASSERT_EQ(rs.recordCount(), 2);
    EXPECT_EQ(rs.field(0).value(), QVariant(3));
}

}  // namespace
