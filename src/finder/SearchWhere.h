#pragma once

#include <QString>
#include <QStringList>

#include "core/FinderCriteria.h"

// The catalogue condition of the finder: the criteria turned into one SQL condition over
// DD_CDQPXFILE (without "where"), terms joined by " and" in the order geography, industry or
// product, other dimension, data item, history. Every value from the criteria goes in as a
// quoted literal, and a term that cannot be written soundly is left out, so the result is
// always valid SQL (or empty).

// The geography term of a GEO_ID (empty when its level has none).
QString GeographyTerm(const QString& geoCode);

// A sector as the catalogue files it: the later codes of a span ("32", "33", "45", "49") read
// as its first.
QString CatalogueSector(const QString& sector);

// The codes of a quoted list such as 'VL','PL' (blanks around items ignored, doubled quotes
// undone), and such a list made again from codes, each quoted as a literal.
QStringList QuotedListItems(const QString& list);
QString QuotedList(const QStringList& codes);

// Builds the condition and stores it in criteria.SQLWhere. The data-item term asks the field
// catalogue (DD_CDQPXFILEFLD) which files carry the item; a failing query leaves SQLWhere
// empty and reaches the caller.
void BuildSearchWhere(FinderCriteria& criteria);
