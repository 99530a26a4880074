/*
 * Builds the benchmark's table T once for each row count and returns its path. Rows are written to
 * a ".part" file inside one transaction and renamed only when complete, so an interrupted run
 * never leaves a file that the existence check would reuse. A fixed seed makes every build with
 * the same row count produce the same values.
 */
#include "BenchTable.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>

#include "platform/db/Connection.h"
#include "platform/db/Database.h"

namespace {

QString tablePath() {
    QDir dir(QDir::temp().filePath(QStringLiteral("tarvo-bench")));
    dir.mkpath(QStringLiteral("."));
    // For example, 2,000,000 rows gives big-2000000.mdb in the temporary folder's tarvo-bench
    // directory.
    return dir.filePath(QStringLiteral("big-%1.mdb").arg(rowCount()));
}

// 8 text codes, 6 numbers and 6 one-letter flags a row.
void generate() {
    const QString path = tablePath();
    if (QFile::exists(path)) {
        return;
    }
    const QString partial = path + QStringLiteral(".part");
    // Removes any part file an interrupted run left behind.
    QFile::remove(partial);
    db::createDatabase(partial);
    QList<db::FieldDef> fields;
    for (int i = 1; i <= 8; ++i) {
        fields.append({QStringLiteral("C%1").arg(i), db::type::Text, 12});
    }
    for (int i = 1; i <= 6; ++i) {
        fields.append(
            {QStringLiteral("N%1").arg(i), i <= 3 ? db::type::Integer : db::type::Double});
    }
    for (int i = 1; i <= 6; ++i) {
        fields.append({QStringLiteral("F%1").arg(i), db::type::Text, 1});
    }
    // There are 20 fields in all: C1–C8 are texts of 12, N1–N3 are integers, N4–N6 are doubles,
    // and F1–F6 are texts of 1.
    db::createTable(partial, QStringLiteral("T"), fields);
    db::Connection cn;
    cn.open(QStringLiteral("Data Source=") + db::quoteConnectionValue(partial));
    cn.execute(QStringLiteral("PRAGMA journal_mode = OFF"));
    // Neither a journal nor syncing is needed, because a partial file is never renamed into place.
    cn.execute(QStringLiteral("PRAGMA synchronous = OFF"));
    QStringList marks;
    // One placeholder for each of the 20 fields.
    for (int i = 0; i < 20; ++i) {
        marks << QStringLiteral("?");
    }
    cn.beginTrans();
    auto insert =
        cn.prepare(QStringLiteral("INSERT INTO T VALUES (%1)").arg(marks.join(QLatin1Char(','))));
    // Fixed seed.
    QRandomGenerator random(2002);
    const char* flags = "abcdefgDSX";
    const qint64 rows = rowCount();
    for (qint64 r = 0; r < rows; ++r) {
        QVariantList v;
        v.reserve(20);
        // Row 3145 gives "0500000US00003" (3145 % 3142 = 3, padded to five digits). The second
        // code spans 31 to 60030, the third 01 to 14, and the fourth 00 to 55.
        v << QStringLiteral("0500000US%1").arg(r % 3142, 5, 10, QLatin1Char('0'))
          << QString::number(31 + random.bounded(60) * 1000 + random.bounded(1000))
          << QStringLiteral("%1").arg(random.bounded(14) + 1, 2, 10, QLatin1Char('0'))
          << QStringLiteral("%1").arg(random.bounded(56), 2, 10, QLatin1Char('0'));
        for (int i = 0; i < 4; ++i) {
            // Base 36 in upper case, at most four characters: 99999 gives "255R".
            v << QString::number(random.bounded(100000), 36).toUpper();
        }
        for (int i = 0; i < 3; ++i) {
            v << int(random.bounded(1000000));
        }
        for (int i = 0; i < 3; ++i) {
            v << random.generateDouble() * 1e6;
        }
        for (int i = 0; i < 6; ++i) {
            // Each flag is one of the ten characters listed above.
            v << QString(QLatin1Char(flags[random.bounded(10)]));
        }
        insert.execute(v);
    }
    cn.commitTrans();
    cn.close();
    // Only a file whose rows are all committed gets the name that generate() checks for.
    QFile::rename(partial, path);
}

}  // namespace

QString dataFile() {
    generate();
    return tablePath();
}
