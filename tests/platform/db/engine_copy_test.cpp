#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "platform/db/Database.h"
#include "platform/db/DbFixture.h"
#include "platform/db/EngineCopy.h"
#include "platform/db/Recordset.h"
#include "platform/db/RowWalk.h"
#include "platform/db/Sqlite.h"

namespace {

// ID, CODE, NAME, AMOUNT, FLAG
const QList<QVariantList> Rows = {
    {1, "31", "Food", 10.5, -1},    {2, "311", "Bakery", QVariant(), 0},
    {3, "42", "Trade", 7.0, -1},    {4, "3111", "o'Brien", 1.25, 0},
    {5, "00501", "Éclair", 3.0, 0},
};

// Each row's values and storage classes, in the order the statement gives.
QList<QVariantList> storedRows(const QString& file, const QString& select) {
    db::sqlite::Handle h = db::sqlite::openFile(file, true, file);
    db::sqlite::Statement query(h.get(), select);
    QList<QVariantList> rows;
    while (query.step()) {
        QVariantList row;
        for (int c = 0; c < query.columnCount(); ++c) {
            row << query.value(c) << sqlite3_column_type(query.get(), c);
        }
        rows << row;
    }
    return rows;
}

QList<db::FieldDef> fieldsOf(db::Recordset& rs) {
    QList<db::FieldDef> fields;
    for (int i = 0; i < rs.fieldCount(); ++i) {
        const db::Field f = rs.field(i);
        fields.append({f.name().toUpper(), f.type(), int(f.definedSize())});
    }
    return fields;
}

class DbEngineCopy : public ::testing::Test {
  protected:
    void SetUp() override {
        fx.createTable(QStringLiteral("test.mdb"), Rows);
        cn = fx.open();
    }

    // Into a new empty file, as the output's temporary file is.
    std::optional<qint64> copy(db::Recordset& rs, const QString& name) {
        QFile empty(out.filePath(name));
        EXPECT_TRUE(empty.open(QIODevice::WriteOnly | QIODevice::Truncate));
        empty.close();
        std::optional<db::EngineCopy> copy = db::EngineCopy::of(rs, fieldsOf(rs));
        return copy ? copy->run(out.filePath(name), QStringLiteral("COPY")) : std::nullopt;
    }

    dbtest::Fixture fx;
    db::Connection cn;
    QTemporaryDir out;
};

}  // namespace

// The copy holds the rows the recordset holds, in its order, with the values and storage
// classes the table stores (leading zeros, Nulls, fractions).
TEST_F(DbEngineCopy, CopiesTheRowsInTheRecordsetsOrderAsStored) {
    struct Case {
        const char* source;
        const char* filter;
        const char* sort;
        const char* expected;  // the same rows straight from the table
    };
    const Case cases[] = {
        {"select ID, CODE, NAME, AMOUNT from T", "", "",
         "select ID, CODE, NAME, AMOUNT from T order by rowid"},
        {"select ID, CODE, NAME, AMOUNT from T", "AMOUNT > 2", "NAME DESC",
         "select ID, CODE, NAME, AMOUNT from T where AMOUNT > 2 order by NAME desc"},
        {"select NAME as [Full Name], ID from T order by CODE", "", "",
         "select NAME, ID from T order by CODE"},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source);
        db::Recordset rs;
        rs.open(QString::fromUtf8(c.source), cn, db::CursorType::Static);
        if (*c.filter) {
            rs.setFilter(QString::fromUtf8(c.filter));
        }
        if (*c.sort) {
            rs.setSort(QString::fromUtf8(c.sort));
        }
        const QString name = QStringLiteral("copy%1.db").arg(++n);
        const std::optional<qint64> copied = copy(rs, name);
        ASSERT_TRUE(copied.has_value());
        EXPECT_EQ(*copied, rs.recordCount());
        const QString target = out.filePath(name);
        EXPECT_EQ(db::tableFields(target, QStringLiteral("COPY")).size(), rs.fieldCount());
        EXPECT_EQ(storedRows(target, QStringLiteral("select * from COPY order by rowid")),
                  storedRows(fx.path(), QString::fromUtf8(c.expected)));
    }
}

// Where a copy of the stored values would differ from a row-by-row copy, or the query now
// gives other rows than the recordset holds, nothing is copied: the caller walks the rows.
TEST_F(DbEngineCopy, LeavesOtherRecordsetsToTheRowWalk) {
    for (const char* source : {"select * from T", "select ID, ID * 2 as TWICE from T",
                               "select T.ID, U.NAME from T inner join T U on T.ID = U.ID"}) {
        SCOPED_TRACE(source);
        db::Recordset rs;
        rs.open(QString::fromUtf8(source), cn, db::CursorType::Static);
        EXPECT_FALSE(copy(rs, QStringLiteral("other.db")).has_value());
    }

    db::Recordset rs;
    rs.open(QStringLiteral("select ID, NAME from T"), cn, db::CursorType::Static);
    ASSERT_EQ(rs.recordCount(), 5);
    db::Connection writer = fx.open();
    writer.execute(QStringLiteral("insert into T (ID, NAME) values (6, 'Late')"));
    EXPECT_FALSE(copy(rs, QStringLiteral("changed.db")).has_value());
}
