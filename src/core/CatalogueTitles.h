#pragma once

#include <QString>

// How the file catalogue (DD_CDQPXFILE) names a file: its long name holds three parts, group,
// series and file, separated by ":".

// Part `index` (0 to 2) of text split at delimiter into at most three parts, the third holding
// the rest; trimmed. An index past the last part reads the last part and is set to its number.
// An empty text raises 9.
QString ParseNode(const QString& text, const QString& delimiter, short& index);

// Part `index` (0 group, 1 series, 2 file) of a catalogue long name, trimmed; empty when the
// name or that part is blank: a blank name counts as none.
QString LongNamePart(const QString& longName, short index);

// A file's own title: the file part of its long name, or its short name when it has none.
QString FileTitle(const QString& longName, const QString& shortName);

// The title the catalogue gives the file `shortName`; its short name when the catalogue has no
// row for it. A failing query raises AppError to the caller.
QString CatalogueFileTitle(const QString& shortName);
