#pragma once

#include <QString>
#include <QStringList>

// How the file catalogue (DD_CDQPXFILE) and the finder's criteria write programmes and sectors.

// A sector as the catalogue files it: the later codes of a span ("32", "33", "45", "49") read
// as its first.
QString CatalogueSector(const QString& sector);

// The codes of a quoted list such as 'VL','PL' (blanks around items ignored, doubled quotes
// undone), and such a list made again from codes, each quoted as a literal.
QStringList QuotedListItems(const QString& list);
QString QuotedList(const QStringList& codes);
