#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <functional>
#include <vector>

#include "jet/JetLayout.h"

// Checks of what a Jet file records against what it records elsewhere: a table's definition
// against itself, a row against its definition. libmdb reads what it is given without them. They
// read the file's bytes apart from libmdb, so each can be tried on a few bytes.
namespace jetcopy {

// Whether a name read from the file (converted to UTF-8) can be one: not empty, valid text,
// without control characters.
bool nameIsText(QByteArrayView name);

// A column as its definition's entry gives it.
struct ColumnEntry {
    int type = 0;
    int number = 0;
    int variableNumber = 0;
    bool fixed = false;
    int fixedOffset = 0;
    int length = 0;
    QByteArray name;  // UTF-8
};

// A table's definition taken apart, or why it cannot be (`fault`, for the log).
struct Definition {
    qint64 rows = 0;
    int nextColumnNumber = 0;
    int variableColumns = 0;
    std::vector<ColumnEntry> columns;
    QByteArray fault;
};

// A page of the file, or nothing when it cannot be read.
using PageReader = std::function<QByteArray(quint32 page)>;
// A name's bytes as the file holds them, in UTF-8.
using NameDecoder = std::function<QByteArray(QByteArrayView)>;

// The definition whose first page is `page`, with what it contradicts in itself: its columns,
// their names and its indexes lie within the length it gives itself, each name is text, each
// column's number lies below the definition's count of them.
Definition readDefinition(quint32 page, const PageReader& read, const Layout& layout,
                          const NameDecoder& decode);

// Why the fixed-length columns contradict each other, for the log, or nothing: each takes its
// kind's bytes, apart from the others. libmdb reads a column moved onto another's bytes, or
// declared longer or shorter than its kind, in every row without a word.
QByteArray fixedColumnsFault(const Definition& definition);

// The bytes a fixed-length kind takes in a row, 0 for the others (and for Yes/No, which is its
// bit of the Null mask).
int fixedSizeOf(int kind);

// Where a row's variable-length values end at the latest, from the row's start: before the end
// of their data, their offsets, their count and the Null mask that close the row. -1 when the
// row is too short to hold them.
int variableDataEnd(QByteArrayView row, const Layout& layout, bool hasVariableColumns);

}  // namespace jetcopy
