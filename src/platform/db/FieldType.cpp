/*
 * Maps declared SQLite column types to the provider's type codes and sizes, writes declarations
 * for new columns, and turns stored values into the form each code reads as. fieldTypeOfDeclared
 * matches the first word against known names and passes those results through known, which keeps
 * the declaration text when it is a plain type name so that a copy can repeat it. Unknown words
 * fall back to substring rules and keep no declaration. declarationOf(FieldType) prefers the kept
 * text and otherwise calls declarationOf(code, size). valueOfType normalises a value read from
 * storage, and fieldTypeOfValue types a computed column from its first value.
 */
#include "platform/db/FieldType.h"

#include <QDateTime>
#include <QRegularExpression>

namespace db {

namespace {

// A type name as a copy may repeat it: words, then at most two numbers in brackets.
bool isPlainTypeName(const QString& declared) {
    // The input is already simplified, so single spaces are all the pattern allows between parts,
    // and nothing may follow the brackets: "DECIMAL(9,1)" passes, while "NUMERIC(10,2,1)" and
    // "VARCHAR(10) NOT NULL" fail.
    static const QRegularExpression plain(QStringLiteral(
        R"(^[A-Za-z_][A-Za-z0-9_]*(?: [A-Za-z_][A-Za-z0-9_]*)*(?: ?\( ?\d+ ?(?:, ?\d+ ?)?\))?$)"));
    return plain.match(declared).hasMatch();
}

// The declared type's own name and numbers for the types this layer knows.
FieldType known(FieldType type, const QString& declared) {
    const QString simple = declared.simplified();
    // Memo keeps no declaration, so a copy goes through declarationOf and is declared LONGTEXT
    // even when the source said MEMO.
    if (type.code != type::Memo && isPlainTypeName(simple)) {
        type.declared = simple;
    }
    return type;
}

}  // namespace

FieldType fieldTypeOfDeclared(const QString& declared) {
    // Captures the first word and up to two numbers after an opening bracket, and does not require
    // the closing bracket. A declaration that starts with anything other than a letter or
    // underscore leaves word empty and falls through to the substring rules; with no number
    // captured, n is 0.
    static const QRegularExpression shape(
        QStringLiteral(R"(^\s*([A-Za-z_]+)\s*(?:\(\s*(\d+)(?:\s*,\s*(\d+))?)?)"));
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
        // A missing or zero size gives 255: "VARCHAR(40)" gives {Text, 40} and "TEXT" gives {Text,
        // 255}.
        return known({type::Text, n > 0 ? n : 255}, declared);
    }
    if (is({"MEMO", "LONGTEXT", "CLOB"})) {
        return known({type::Memo, 536870910}, declared);
    }
    if (is({"INTEGER", "INT", "LONG"})) {
        return known({type::Integer, 4}, declared);
    }
    if (is({"SMALLINT", "SHORT"})) {
        return known({type::SmallInt, 2}, declared);
    }
    if (is({"BYTE", "TINYINT"})) {
        return known({type::TinyInt, 1}, declared);
    }
    if (is({"BIGINT"})) {
        return known({type::BigInt, 8}, declared);
    }
    if (is({"SINGLE", "REAL"})) {
        return known({type::Single, 4}, declared);
    }
    if (is({"DOUBLE", "FLOAT"})) {
        return known({type::Double, 8}, declared);
    }
    if (is({"DECIMAL", "NUMERIC"})) {
        // The defined size is 19 whatever is declared. Precision defaults to 18, and scale to 0
        // because an empty capture converts to 0: "NUMERIC(9,2)" gives precision 9, scale 2.
        return known({type::Decimal, 19, n > 0 ? n : 18, m.captured(3).toInt()}, declared);
    }
    if (is({"CURRENCY", "MONEY"})) {
        return known({type::Currency, 8}, declared);
    }
    if (is({"DATETIME", "DATE"})) {
        return known({type::Date, 8}, declared);
    }
    if (is({"YESNO", "BIT", "BOOLEAN", "LOGICAL"})) {
        return known({type::YesNo, 2}, declared);
    }
    // Substring rules apply to the whole declaration, with INT tested first, so "FLOATING POINT"
    // becomes Integer. These results carry no declared text, so a copy writes declarationOf's own
    // form.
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
            // Covers Text and any code without a case of its own; a size of 0 or less falls back
            // to 255.
            return QStringLiteral("TEXT(%1) COLLATE NOCASE").arg(size > 0 ? size : 255);
    }
}

QString declarationOf(const FieldType& type) {
    // The declaration is empty for long text, for types from the substring rules and for
    // declarations known rejected as not plain.
    if (type.declared.isEmpty()) {
        return declarationOf(type.code, type.definedSize);
    }
    // Only Text has the collation appended; any other kept declaration is repeated exactly as
    // given.
    return type.code == type::Text ? type.declared + QStringLiteral(" COLLATE NOCASE")
                                   : type.declared;
}

QVariant valueOfType(int code, const QVariant& stored) {
    // An invalid QVariant and a typed null both give an invalid QVariant, so callers see a single
    // form of null.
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
            // Any nonzero number becomes -1, so a stored 1 and a stored -1 both read as -1; text
            // that does not convert reads as 0.
            return QVariant(stored.toDouble() != 0 ? -1 : 0);
        case type::Integer:
        case type::SmallInt:
        case type::TinyInt: {
            // A value outside int range is returned as the stored qlonglong rather than cut down:
            // 3000000000 stays a qlonglong.
            if (stored.typeId() == QMetaType::LongLong) {
                const qlonglong v = stored.toLongLong();
                return (v >= INT_MIN && v <= INT_MAX) ? QVariant(int(v)) : stored;
            }
            bool ok = false;
            // Other storage, such as digit text, becomes an int when it converts and fits ("12"
            // gives 12); anything else is returned as stored.
            const qlonglong v = stored.toLongLong(&ok);
            if (ok && v >= INT_MIN && v <= INT_MAX) {
                return QVariant(int(v));
            }
            return stored;
        }
        case type::BigInt:
            // A non-integer stored value that does not convert gives 0 here rather than staying as
            // stored.
            return stored.typeId() == QMetaType::LongLong ? stored : QVariant(stored.toLongLong());
        case type::Single:
        case type::Double:
        case type::Currency:
        case type::Decimal: {
            bool ok = false;
            // Currency and Decimal also read as double; a value that does not convert stays as
            // stored.
            const double v = stored.toDouble(&ok);
            return ok ? QVariant(v) : stored;
        }
        case type::Date: {
            if (stored.typeId() == QMetaType::QString) {
                // The ISO form (with a T) is tried first, then the space-separated stored form;
                // text that matches neither stays a string.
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
    // Only the integer and real storage classes pick a number type; text, blobs and null all give
    // Text 255.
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
