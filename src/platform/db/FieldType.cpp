#include "platform/db/FieldType.h"

#include <QDateTime>
#include <QRegularExpression>

namespace db {

FieldType fieldTypeOfDeclared(const QString& declared) {
    static const QRegularExpression shape(QStringLiteral(R"(^\s*([A-Za-z_]+)\s*(?:\(\s*(\d+))?)"));
    const auto m = shape.match(declared);
    const QString word = m.hasMatch() ? m.captured(1).toUpper() : QString();
    const int n = m.captured(2).isEmpty() ? 0 : m.captured(2).toInt();
    auto is = [&](std::initializer_list<const char*> names) {
        for (const char* name : names) {
            if (word == QLatin1String(name)) {
                return true;
            }
        }
        return false;
    };
    if (is({"TEXT", "VARCHAR", "CHAR", "NVARCHAR", "NCHAR", "CHARACTER"})) {
        return {type::Text, n > 0 ? n : 255};
    }
    if (is({"MEMO", "LONGTEXT", "CLOB"})) {
        return {type::Memo, 536870910};
    }
    if (is({"INTEGER", "INT", "LONG"})) {
        return {type::Integer, 4};
    }
    if (is({"SMALLINT", "SHORT"})) {
        return {type::SmallInt, 2};
    }
    if (is({"BYTE", "TINYINT"})) {
        return {type::TinyInt, 1};
    }
    if (is({"BIGINT"})) {
        return {type::BigInt, 8};
    }
    if (is({"SINGLE", "REAL"})) {
        return {type::Single, 4};
    }
    if (is({"DOUBLE", "FLOAT"})) {
        return {type::Double, 8};
    }
    if (is({"DECIMAL", "NUMERIC"})) {
        return {type::Decimal, 19};
    }
    if (is({"CURRENCY", "MONEY"})) {
        return {type::Currency, 8};
    }
    if (is({"DATETIME", "DATE"})) {
        return {type::Date, 8};
    }
    if (is({"YESNO", "BIT", "BOOLEAN", "LOGICAL"})) {
        return {type::YesNo, 2};
    }
    const QString upper = declared.toUpper();
    if (upper.contains(QLatin1String("INT"))) {
        return {type::Integer, 4};
    }
    if (upper.contains(QLatin1String("REAL")) || upper.contains(QLatin1String("FLOA")) ||
        upper.contains(QLatin1String("DOUB"))) {
        return {type::Double, 8};
    }
    return {type::Text, 255};
}

QString declarationOf(int code, int size) {
    switch (code) {
        case type::Memo:
            // A declared type holding "TEXT" gives text affinity; MEMO would give numeric.
            return QStringLiteral("LONGTEXT COLLATE NOCASE");
        case type::Integer:
            return QStringLiteral("INTEGER");
        case type::SmallInt:
            return QStringLiteral("SMALLINT");
        case type::TinyInt:
            return QStringLiteral("TINYINT");
        case type::BigInt:
            return QStringLiteral("BIGINT");
        case type::Single:
            return QStringLiteral("SINGLE");
        case type::Double:
            return QStringLiteral("DOUBLE");
        case type::Currency:
            return QStringLiteral("CURRENCY");
        case type::Decimal:
            return QStringLiteral("DECIMAL");
        case type::Date:
            return QStringLiteral("DATETIME");
        case type::YesNo:
            return QStringLiteral("YESNO");
        default:
            return QStringLiteral("TEXT(%1) COLLATE NOCASE").arg(size > 0 ? size : 255);
    }
}

QVariant valueOfType(int code, const QVariant& stored) {
    if (!stored.isValid() || stored.isNull()) {
        return QVariant();
    }
    switch (code) {
        case type::Text:
        case type::Memo:
            // Binary data (an OLE object of a Jet file) stays bytes: as text it would be garbage.
            return stored.typeId() == QMetaType::QString || stored.typeId() == QMetaType::QByteArray
                       ? stored
                       : QVariant(stored.toString());
        case type::YesNo:
            return QVariant(stored.toDouble() != 0 ? -1 : 0);
        case type::Integer:
        case type::SmallInt:
        case type::TinyInt: {
            if (stored.typeId() == QMetaType::LongLong) {
                const qlonglong v = stored.toLongLong();
                return (v >= INT_MIN && v <= INT_MAX) ? QVariant(int(v)) : stored;
            }
            bool ok = false;
            const qlonglong v = stored.toLongLong(&ok);
            if (ok && v >= INT_MIN && v <= INT_MAX) {
                return QVariant(int(v));
            }
            return stored;
        }
        case type::BigInt:
            return stored.typeId() == QMetaType::LongLong ? stored : QVariant(stored.toLongLong());
        case type::Single:
        case type::Double:
        case type::Currency:
        case type::Decimal: {
            bool ok = false;
            const double v = stored.toDouble(&ok);
            return ok ? QVariant(v) : stored;
        }
        case type::Date: {
            if (stored.typeId() == QMetaType::QString) {
                QDateTime dt = QDateTime::fromString(stored.toString(), Qt::ISODate);
                if (!dt.isValid()) {
                    dt = QDateTime::fromString(stored.toString(),
                                               QStringLiteral("yyyy-MM-dd HH:mm:ss"));
                }
                return dt.isValid() ? QVariant(dt) : stored;
            }
            return stored;
        }
        default:
            return stored;
    }
}

FieldType fieldTypeOfValue(const QVariant& value) {
    switch (value.typeId()) {
        case QMetaType::LongLong:
            return {type::Integer, 4};
        case QMetaType::Double:
            return {type::Double, 8};
        default:
            return {type::Text, 255};
    }
}

}  // namespace db
