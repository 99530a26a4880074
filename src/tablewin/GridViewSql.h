#pragma once

#include <QString>
#include <QStringList>
#include <vector>

namespace db {
class Connection;
}

// The grid window's SQL text and its dictionary queries, in one place.

// The condition for the finder's geography and industry codes: " where ...", or empty for
// neither. Codes go in as quoted literals; the industry field is checked against the table
// when the connection is open. An industry code ending in "#" is a pattern, "##" the
// two-digit sector codes in their three written forms.
QString FinderCondition(const db::Connection& connection, const QString& table,
                        const QString& geoCode, const QString& naicsCode,
                        const QString& naicsField);

// The browse and compare window's condition for one industry across the areas of one level:
// " where <industry field> = '<industry>' and GEOTYPE = '<geotype>'", both fields checked
// against the table (3265 when it lacks one).
QString CompareCondition(const db::Connection& connection, const QString& table,
                         const QString& industryField, const QString& industry,
                         const QString& geoType);

// Every row of the table (checked against the connection) under the condition.
QString SelectAllFrom(const db::Connection& connection, const QString& table,
                      const QString& condition = {});

// What is chosen in one filter category's tree, top to bottom: the values of the chosen nodes
// (an empty key stands for Null and empty values) and apart from them the chosen whole-level
// nodes of an industry tree, whose keys have one "_" per digit ("__" every 2-digit code and the
// sector ranges such as 31-33).
struct FilterChoice {
    QStringList keys;
    QStringList levels;
    bool expand = false;    // Expand pressed: a single key matches every code it begins
    bool patterns = false;  // the levels count (the 2002 industry field), after the keys
};
// The condition of one filter category on `field` (already checked against the table): "(...)",
// or empty when nothing is chosen. Keys go in as quoted literals, matched exactly whatever
// characters they hold (letter case aside).
QString FilterCondition(const QString& field, const FilterChoice& choice);
// The "Data item by Value" condition: "(<column> <op> <number>)", the operator and number
// checked by the caller (the number stands unquoted).
QString DataItemCondition(const QString& column, const QString& op, const QString& number);
// The WHERE part of the filter conditions in force: " where a and b", or empty for none.
QString FilterWhere(const QStringList& conditions);

// A field of the table that the filter pane offers as a category, with the stub table its
// values are titled from.
struct FilterField {
    QString field;  // upper-cased
    QString stubTable;
};
// The table's filter fields in catalogue order: its DD_CDQPXFILEFLD rows whose field is
// shown there or in DD_FIELD.
std::vector<FilterField> FilterFields(const QString& shortName);

// Single-row dictionary reads of the table windows; names go in as quoted literals.
// A field's description in DD_FIELD: headings, type, stub table, decimals and switches.
QString FieldDescriptionSql(const QString& fieldName);
// A table's own row for a field in the file catalogue (DD_CDQPXFILEFLD), every column.
QString TableFieldSql(const QString& shortName, const QString& fieldName);
// The heading the file catalogue gives a table's field.
QString TableFieldHeadingSql(const QString& shortName, const QString& fieldName);
// The text of a product line's footnote, on the footnotes connection.
QString FootnoteSql(const QString& productLine);
