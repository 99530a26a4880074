#pragma once

#include <QString>

#include "core/FinderCriteria.h"
#include "platform/db/Query.h"

// The finder's statements: the catalogue condition, the file list, the field chooser's list
// and the industry chooser's synonym search.

// The availability tabs.
enum class AvailTab { All = 0, Available = 1, Planned = 2 };

// The catalogue condition of the finder: the criteria turned into one SQL condition over
// DD_CDQPXFILE (without "where"), terms joined by " and" in the order geography, industry or
// product, other dimension, data item, history. Every value from the criteria goes in as a
// quoted literal, and a term that cannot be written soundly is left out, so the result is
// always valid SQL (or empty).

// The geography term of a GEO_ID (empty when its level has none).
QString GeographyTerm(const QString& geoCode);

// Builds the condition and stores it in criteria.SQLWhere. The data-item term asks the field
// catalogue (DD_CDQPXFILEFLD) which files carry the item; a failing query leaves SQLWhere
// empty and reaches the caller.
void BuildSearchWhere(FinderCriteria& criteria);

// The catalogue query of a node's list (program, sector: empty for a programme node).
QString FileListSql(const QString& program, const QString& sector, AvailTab tab,
                    const FinderCriteria& criteria);

// The field chooser's list of DD_FIELD: the data items (dataItems true) or the other
// dimensions whose names start with keyword, which is bound as a value.
db::Query FieldItemsSql(const QString& keyword, bool dataItems);

// The synonym search of a NAICS edition: its table naicsTable with code column naicsField,
// attached from classificationFile; searchType "TEXT", "NAICS" or "SIC" and the text as typed,
// which is bound as a value. Raises 5 for a file whose name cannot be attached.
db::Query SynonymSql(const QString& naicsTable, const QString& naicsField,
                     const QString& classificationFile, const QString& searchType,
                     const QString& text);
