#pragma once

#include <QList>
#include <QProcess>
#include <QString>
#include <QStringList>

// What Debian's mdbtools (mdb-tables, mdb-export on libmdb) give for a Jet file: the yardstick
// the copies of Jet files are checked against.
namespace mdbexport {

inline QByteArray run(const QString& program, const QStringList& args) {
    QProcess p;
    p.start(program, args);
    p.waitForFinished(-1);
    return p.readAllStandardOutput();
}

inline QStringList tables(const QString& path) {
    return QString::fromUtf8(run(QStringLiteral("mdb-tables"), {QStringLiteral("-1"), path}))
        .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// The table's rows, each value as mdb-export writes it (dates "yyyy-MM-dd HH:mm:ss", Yes/No
// as 1 and 0), a Null as a null QString.
inline QList<QStringList> rows(const QString& path, const QString& table) {
    const QString dateFormat = QStringLiteral("%Y-%m-%d %H:%M:%S");
    const QString csv = QString::fromUtf8(
        run(QStringLiteral("mdb-export"),
            {QStringLiteral("-H"), QStringLiteral("-D"), dateFormat, QStringLiteral("-T"),
             dateFormat, QStringLiteral("-0"), QStringLiteral("\x01"), path, table}));
    QList<QStringList> out;
    QStringList row;
    QString field;
    bool quoted = false, wasQuoted = false;
    const auto endField = [&] {
        row << (!wasQuoted && field == QStringLiteral("\x01") ? QString() : field);
        field = QStringLiteral("");
        wasQuoted = false;
    };
    for (qsizetype i = 0; i < csv.size(); ++i) {
        const QChar c = csv[i];
        if (quoted) {
            if (c == QLatin1Char('"') && i + 1 < csv.size() && csv[i + 1] == QLatin1Char('"')) {
                field += c;
                ++i;
            } else if (c == QLatin1Char('"')) {
                quoted = false;
            } else {
                field += c;
            }
        } else if (c == QLatin1Char('"')) {
            quoted = wasQuoted = true;
        } else if (c == QLatin1Char(',')) {
            endField();
        } else if (c == QLatin1Char('\n')) {
            endField();
            out << row;
            row.clear();
        } else {
            field += c;
        }
    }
    return out;
}

}  // namespace mdbexport
