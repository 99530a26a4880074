#pragma once

#include <QString>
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

// A field of the table that the filter pane offers as a category, with the stub table its
// values are titled from.
struct FilterField {
    QString field;  // upper-cased
    QString stubTable;
};
// The table's filter fields in catalogue order: its DD_CDQPXFILEFLD rows whose field is
// shown there or in DD_FIELD.
std::vector<FilterField> FilterFields(const QString& shortName);
