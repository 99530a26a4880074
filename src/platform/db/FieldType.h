#pragma once

#include <QString>
#include <QVariant>

// Field types, reported with the provider's type codes. The code of a column follows from the
// type it was declared with (letter case ignored, the first word counts):
//
//   declared type                          code  defined size
//   TEXT(n), VARCHAR(n), CHAR(n)           202   n (255 without n)
//   MEMO, LONGTEXT, CLOB                   203   536870910
//   INTEGER, INT, LONG                     3     4
//   SMALLINT, SHORT                        2     2
//   BYTE, TINYINT                          17    1
//   BIGINT                                 20    8
//   SINGLE, REAL                           4     4
//   DOUBLE, FLOAT                          5     8
//   DECIMAL, NUMERIC                       14    19
//   CURRENCY, MONEY                        6     8
//   DATETIME, DATE                         7     8
//   YESNO, BIT, BOOLEAN, LOGICAL           11    2
//
// Any other declared type follows SQLite's affinity (INT -> 3, CHAR/CLOB/TEXT -> 202,
// REAL/FLOA/DOUB -> 5, else 202); a computed column takes the type of its first value.
// Long text is declared LONGTEXT, so that the engine stores it as text ("00501" stays so); a
// column declared MEMO reads as long text too. Yes/No values are stored as -1 and 0 and read as -1
// and 0. Dates are stored as text "yyyy-MM-dd HH:mm:ss".
namespace db {

namespace type {
constexpr int SmallInt = 2;
constexpr int Integer = 3;
constexpr int Single = 4;
constexpr int Double = 5;
constexpr int Currency = 6;
constexpr int Date = 7;
constexpr int YesNo = 11;
constexpr int Decimal = 14;
constexpr int TinyInt = 17;
constexpr int BigInt = 20;
constexpr int Text = 202;
constexpr int Memo = 203;
}  // namespace type

struct FieldType {
    int code = type::Text;
    int definedSize = 255;
    // Of a decimal: its digits in all and after the point, DECIMAL(p,s) (18 and 0 undeclared).
    int precision = 0;
    int scale = 0;
    // The declaration as the table gives it ("LONG", "DECIMAL(9,1)"), for a copy of the column
    // that keeps it; empty for long text (stored as LONGTEXT), for a name this layer does not
    // know and for anything but a plain type name.
    QString declared = {};
};

FieldType fieldTypeOfDeclared(const QString& declared);
// The declaration this layer writes for a type code and size (text columns get COLLATE NOCASE).
QString declarationOf(int code, int size);
// The declaration of a copy of a column of that type: its own declaration when it has one
// (text columns get COLLATE NOCASE), else declarationOf.
QString declarationOf(const FieldType& type);
// A stored value as the field's type reads it: Yes/No -1/0, whole numbers as int or qlonglong,
// text as QString (binary data as QByteArray), dates as QDateTime; null stays an invalid QVariant.
QVariant valueOfType(int code, const QVariant& stored);
// The type of a computed column from the storage class of its first value.
FieldType fieldTypeOfValue(const QVariant& value);

}  // namespace db
