#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "jet/JetLayout.h"

// Checks of what a Jet file records against what it records elsewhere: a table's definition
// against itself, a row against its definition. libmdb reads what it is given without them. They
// read the file's bytes apart from libmdb, so each can be tried on a few bytes.
namespace jetcopy {

// Whether a name read from the file (converted to UTF-8) can be one: not empty, valid text,
// without control characters.
bool nameIsText(std::string_view name);

// A column as its definition's entry gives it.
struct ColumnEntry {
    int type = 0;
    int number = 0;
    int variableNumber = 0;
    bool fixed = false;
    int fixedOffset = 0;
    int length = 0;
    std::string name;  // UTF-8
};

// A table's definition taken apart, or why it cannot be (`fault`, for the log).
struct Definition {
    int64_t rows = 0;
    int nextColumnNumber = 0;
    int variableColumns = 0;
    std::vector<ColumnEntry> columns;
    std::string fault;
};

// A page of the file, or nothing when it cannot be read.
using PageReader = std::function<std::string(uint32_t page)>;
// A name's bytes as the file holds them, in UTF-8.
using NameDecoder = std::function<std::string(std::string_view)>;

// The definition whose first page is `page`, with what it contradicts in itself: its columns,
// their names and its indexes lie within the length it gives itself, each name is text, each
// column's number lies below the definition's count of them.
Definition readDefinition(uint32_t page, const PageReader& read, const Layout& layout,
                          const NameDecoder& decode);

// Why the fixed-length columns contradict each other, for the log, or nothing: each takes its
// kind's bytes, apart from the others. libmdb reads a column moved onto another's bytes, or
// declared longer or shorter than its kind, in every row without a word.
std::string fixedColumnsFault(const Definition& definition);

// The bytes a fixed-length kind takes in a row, 0 for the others (and for Yes/No, which is its
// bit of the Null mask).
int fixedSizeOf(int kind);

// Where a row's variable-length values end at the latest, from the row's start: before the end
// of their data, their offsets, their count and the Null mask that close the row. -1 when the
// row is too short to hold them.
int variableDataEnd(std::string_view row, const Layout& layout, bool hasVariableColumns);

// Why a row contradicts its definition, for the log, or nothing. libmdb reads a variable-length
// value the row's own count does not reach as Null, a value the Null mask calls Null as Null
// whatever bytes the row holds for it, and the first variable-length value from where its
// offset says, wherever the fixed part ends.
std::string rowFault(std::string_view row, const Layout& layout, const Definition& definition);

// An object as its row of the catalogue gives it.
struct CatalogueRow {
    int64_t id = 0;
    int type = 0;
    int64_t flags = 0;
    std::string name;  // UTF-8
};

// The kind of object a table is; 0 is none.
constexpr int TableObject = 1;

// The user tables the catalogue lists, checked against each other and against the file.
struct TableList {
    struct Table {
        std::string name;
        uint32_t definitionPage = 0;
    };
    std::vector<Table> tables;
    // Tables whose row contradicts another row or the file: left out, the list damaged.
    std::vector<std::string> damaged;
    // What the rows contradict, for the log; empty when nothing.
    std::string fault;
};

// The user tables of the catalogue's rows. A row whose name is no text lists nothing; one of
// no kind of object, a table's row whose id can be no page, or two rows of one id (each object
// has its own) damage the list, and a table named there is left out rather than read from
// another object's pages or missed without a word.
TableList listTables(const std::vector<CatalogueRow>& rows);

}  // namespace jetcopy
