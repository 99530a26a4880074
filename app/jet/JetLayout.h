#pragma once

// Where a Jet file keeps what the reader checks, in Jet 3 (2 KB pages) and Jet 4 (4 KB pages).
// Offsets count from the start of a page, of a table definition's pages joined (each page after
// the first without its 8-byte header), of a column's entry or of a row.
namespace jetcopy {

struct Layout {
    bool jet3;
    int pageSize;

    // Every page: its kind in its first byte. A data page names the definition it belongs to,
    // a definition page the page it goes on on.
    static constexpr int PageKindAt = 0;
    static constexpr int OwnerAt = 4;
    static constexpr int NextPageAt = 4;
    static constexpr int DataPage = 0x01;
    static constexpr int DefinitionPage = 0x02;
    static constexpr int BitmapPage = 0x05;
    // The header of a definition page after its first one: left out when its pages are joined.
    static constexpr int PageHeaderSize = 8;

    // A data page: its count of rows, then each row's offset (two bytes, flags in the top
    // three bits).
    int rowCountAt;

    // A table's definition.
    static constexpr int DefinitionLengthAt = 8;  // four bytes, counted from its first page's start
    int definitionRowsAt;                         // four bytes: the rows the table holds
    int nextColumnNumberAt;                       // two bytes: one past the highest column number
    int variableColumnsAt;                        // two bytes
    int columnsAt;                                // two bytes
    int indexesAt;                                // four bytes: logical indexes
    int realIndexesAt;                            // four bytes
    int usageMapAt;                               // four bytes: the page and row of its page map
    int realIndexCountsAt;                        // one entry per real index, then one per column
    int realIndexCountSize;
    int columnEntrySize;
    // After the columns' names: each real index's columns and pages, each logical index's kind
    // and links, then the logical indexes' names.
    int realIndexSize;
    int logicalIndexSize;
    // A column's or index's name: its length in bytes, then its bytes.
    int nameLengthSize;

    // A column's entry.
    static constexpr int ColumnTypeAt = 0;
    int columnNumberAt;          // one byte read: libmdb orders the columns by it
    int columnVariableNumberAt;  // two bytes: its place among the variable-length columns
    int columnFlagsAt;           // one byte
    int columnFixedOffsetAt;     // two bytes: where its value starts in a row's fixed part
    int columnLengthAt;          // two bytes: in bytes (Jet 4 texts: UCS-2)
    static constexpr int FixedFlag = 0x01;

    // A row: its count of columns first, then its fixed part; backwards from its end the Null
    // mask (a bit a column, set when it holds a value), the count of variable-length values,
    // their offsets from the last to the first, and the end of their data. Jet 3's counts and
    // offsets take a byte (and a jump table past 256 bytes), Jet 4's two.
    int rowNumberSize;
};

inline constexpr Layout Jet3Layout{
    .jet3 = true,
    .pageSize = 2048,
    .rowCountAt = 8,
    .definitionRowsAt = 12,
    .nextColumnNumberAt = 21,
    .variableColumnsAt = 23,
    .columnsAt = 25,
    .indexesAt = 27,
    .realIndexesAt = 31,
    .usageMapAt = 35,
    .realIndexCountsAt = 43,
    .realIndexCountSize = 8,
    .columnEntrySize = 18,
    .realIndexSize = 39,
    .logicalIndexSize = 20,
    .nameLengthSize = 1,
    .columnNumberAt = 1,
    .columnVariableNumberAt = 3,
    .columnFlagsAt = 13,
    .columnFixedOffsetAt = 14,
    .columnLengthAt = 16,
    .rowNumberSize = 1,
};

inline constexpr Layout Jet4Layout{
    .jet3 = false,
    .pageSize = 4096,
    .rowCountAt = 12,
    .definitionRowsAt = 16,
    .nextColumnNumberAt = 41,
    .variableColumnsAt = 43,
    .columnsAt = 45,
    .indexesAt = 47,
    .realIndexesAt = 51,
    .usageMapAt = 55,
    .realIndexCountsAt = 63,
    .realIndexCountSize = 12,
    .columnEntrySize = 25,
    .realIndexSize = 52,
    .logicalIndexSize = 28,
    .nameLengthSize = 2,
    .columnNumberAt = 5,
    .columnVariableNumberAt = 7,
    .columnFlagsAt = 15,
    .columnFixedOffsetAt = 21,
    .columnLengthAt = 23,
    .rowNumberSize = 2,
};

inline const Layout& layoutOf(bool jet3) {
    return jet3 ? Jet3Layout : Jet4Layout;
}

// Jet's kinds of column.
namespace kind {
constexpr int YesNo = 0x01, Byte = 0x02, Int16 = 0x03, Int32 = 0x04, Money = 0x05, Single = 0x06,
              Double = 0x07, Date = 0x08, Binary = 0x09, Text = 0x0A, Ole = 0x0B, Memo = 0x0C,
              Guid = 0x0F, Numeric = 0x10, Complex = 0x12;
}

}  // namespace jetcopy
