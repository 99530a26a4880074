#include "jet/JetChecks.h"

#include <algorithm>

#include "jet/HelperText.h"

namespace jetcopy {

namespace {

// A table's id is the page of its definition, of three bytes.
constexpr int64_t MaxPage = 0xFFFFFF;

// A definition takes no more pages than this: 255 columns and their indexes fit in a few.
constexpr int MaxDefinitionPages = 64;

int u8(std::string_view b, int64_t at) {
    return uint8_t(b[at]);
}
int u16(std::string_view b, int64_t at) {
    return u8(b, at) | u8(b, at + 1) << 8;
}
int64_t u32(std::string_view b, int64_t at) {
    return int64_t(u16(b, at)) | int64_t(u16(b, at + 2)) << 16;
}

// The row number (a count or an offset) at `at` of a row: a byte in Jet 3, two in Jet 4.
int rowNumber(std::string_view row, int64_t at, const Layout& layout) {
    return layout.jet3 ? u8(row, at) : u16(row, at);
}

}  // namespace

bool nameIsText(std::string_view name) {
    const auto text = codePoints(name);
    return !name.empty() && text && std::none_of(text->begin(), text->end(), [](char32_t c) {
        return c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0xFFFD;
    });
}

Definition readDefinition(uint32_t page, const PageReader& read, const Layout& layout,
                          const NameDecoder& decode) {
    Definition out;
    const auto fail = [&out](std::string why) {
        out.fault = std::move(why);
        return out;
    };
    std::string last = read(page);
    if (int64_t(last.size()) != layout.pageSize) {
        return fail("its page cannot be read");
    }
    // The length counts from the first page's start.
    const int64_t given = u32(last, Layout::DefinitionLengthAt);
    if (given < layout.realIndexCountsAt || given > int64_t(MaxDefinitionPages) * layout.pageSize) {
        return fail("it gives itself a length of " + std::to_string(given) + " bytes");
    }
    std::string bytes = last;
    int64_t length = given;
    for (int pages = 1; int64_t(bytes.size()) < length; ++pages) {
        const uint32_t next = uint32_t(u32(last, Layout::NextPageAt));
        if (next == 0) {
            // Nothing is read past its last page, whatever its length says.
            length = int64_t(bytes.size());
            break;
        }
        if (pages < MaxDefinitionPages) {
            last = read(next);
        }
        if (pages == MaxDefinitionPages || int64_t(last.size()) != layout.pageSize ||
            u8(last, Layout::PageKindAt) != Layout::DefinitionPage) {
            return fail("its next page is no page of a definition");
        }
        bytes.append(last.data() + Layout::PageHeaderSize,
                     layout.pageSize - Layout::PageHeaderSize);
    }
    const std::string_view data(bytes.data(), length);
    out.rows = u32(data, layout.definitionRowsAt);
    out.nextColumnNumber = u16(data, layout.nextColumnNumberAt);
    out.variableColumns = u16(data, layout.variableColumnsAt);
    const int columns = u16(data, layout.columnsAt);
    const int64_t realIndexes = u32(data, layout.realIndexesAt);
    const int64_t indexes = u32(data, layout.indexesAt);

    int64_t at = layout.realIndexCountsAt + realIndexes * layout.realIndexCountSize;
    if (at + int64_t(columns) * layout.columnEntrySize > length) {
        return fail("its columns run past its length");
    }
    out.columns.resize(size_t(columns));
    for (ColumnEntry& c : out.columns) {
        c.type = u8(data, at + Layout::ColumnTypeAt);
        c.number = u8(data, at + layout.columnNumberAt);
        c.variableNumber = u16(data, at + layout.columnVariableNumberAt);
        c.fixed = (u8(data, at + layout.columnFlagsAt) & Layout::FixedFlag) != 0;
        c.fixedOffset = u16(data, at + layout.columnFixedOffsetAt);
        c.length = u16(data, at + layout.columnLengthAt);
        at += layout.columnEntrySize;
    }
    // Names, each after its length in bytes.
    const auto name = [&](std::string& text) -> std::string {
        if (at + layout.nameLengthSize > length) {
            return "its names run past its length";
        }
        const int size = layout.jet3 ? u8(data, at) : u16(data, at);
        at += layout.nameLengthSize;
        if (at + size > length) {
            return "its names run past its length";
        }
        text = decode(data.substr(at, size));
        if (!nameIsText(text)) {
            return "a name in it is no text: '" + percentEncoded(text, " ") + "'";
        }
        at += size;
        return {};
    };
    for (ColumnEntry& c : out.columns) {
        if (std::string fault = name(c.name); !fault.empty()) {
            return fail(std::move(fault));
        }
    }
    // A column's number picks its bit of a row's Null mask, a variable-length one's its offset:
    // past the counts of them, every row reads as Null.
    for (const ColumnEntry& c : out.columns) {
        if (c.number >= out.nextColumnNumber ||
            (!c.fixed && c.variableNumber >= out.variableColumns)) {
            return fail("'" + c.name + "' is numbered past its count of columns");
        }
    }
    // libmdb takes a column's kind of storage from its flag, and reads the row's variable-length
    // values by the definition's count of them: a flag changed reads every value as another's.
    const auto variable = std::count_if(out.columns.begin(), out.columns.end(),
                                        [](const ColumnEntry& c) { return !c.fixed; });
    if (variable != out.variableColumns) {
        return fail("it counts " + std::to_string(out.variableColumns) +
                    " variable-length columns where " + std::to_string(variable) + " are");
    }
    // libmdb orders the columns by their numbers, and each number picks its bit of the Null mask.
    for (size_t i = 0; i < out.columns.size(); ++i) {
        for (size_t j = i + 1; j < out.columns.size(); ++j) {
            if (out.columns[i].number == out.columns[j].number) {
                return fail("'" + out.columns[i].name + "' and '" + out.columns[j].name +
                            "' have one number");
            }
        }
        // A text holds at least a character (libmdb reads one of no length as 255).
        if (out.columns[i].type == kind::Text && out.columns[i].length == 0) {
            return fail("'" + out.columns[i].name + "' is a text of no length");
        }
    }
    at += realIndexes * layout.realIndexSize + indexes * layout.logicalIndexSize;
    if (at > length) {
        return fail("its indexes run past its length");
    }
    for (int64_t i = 0; i < indexes; ++i) {
        std::string text;
        if (std::string fault = name(text); !fault.empty()) {
            return fail(std::move(fault));
        }
    }
    return out;
}

int fixedSizeOf(int type) {
    switch (type) {
        case kind::Byte:
            return 1;
        case kind::Int16:
            return 2;
        case kind::Int32:
        case kind::Complex:
        case kind::Single:
            return 4;
        case kind::Double:
        case kind::Date:
        case kind::Money:
            return 8;
        default:
            return 0;
    }
}

std::string fixedColumnsFault(const Definition& definition) {
    std::vector<const ColumnEntry*> fixed;
    for (const ColumnEntry& c : definition.columns) {
        // A Yes/No column takes no bytes: its value is its bit of the Null mask.
        if (!c.fixed || c.type == kind::YesNo) {
            continue;
        }
        if (const int size = fixedSizeOf(c.type); size > 0 && c.length != size) {
            return "'" + c.name + "' takes " + std::to_string(c.length) +
                   " bytes where its kind takes " + std::to_string(size);
        }
        fixed.push_back(&c);
    }
    std::stable_sort(fixed.begin(), fixed.end(), [](const ColumnEntry* a, const ColumnEntry* b) {
        return a->fixedOffset < b->fixedOffset;
    });
    for (size_t i = 1; i < fixed.size(); ++i) {
        const ColumnEntry* before = fixed[i - 1];
        if (fixed[i]->fixedOffset < before->fixedOffset + before->length) {
            return "'" + fixed[i]->name + "' lies on the bytes of '" + before->name + "'";
        }
    }
    return {};
}

int variableDataEnd(std::string_view row, const Layout& layout, bool hasVariableColumns) {
    const int width = layout.rowNumberSize;
    if (int64_t(row.size()) < width) {
        return -1;
    }
    const int64_t last = int64_t(row.size()) - 1;
    // Without variable-length columns only the Null mask closes the row.
    int64_t closing = (rowNumber(row, 0, layout) + 7) / 8;
    if (hasVariableColumns) {
        const int64_t countAt = last - closing - (width - 1);
        if (countAt < 0) {
            return -1;
        }
        closing += int64_t(width) * (rowNumber(row, countAt, layout) + 2);
    }
    return int(last + 1 - closing);
}

std::string rowFault(std::string_view row, const Layout& layout, const Definition& definition) {
    const int width = layout.rowNumberSize;
    if (int64_t(row.size()) < width) {
        return "it is shorter than its count of columns";
    }
    const int64_t last = int64_t(row.size()) - 1;
    const int columns = rowNumber(row, 0, layout);
    const int64_t maskSize = (columns + 7) / 8;
    const int64_t countAt = last - maskSize - (width - 1);
    if (definition.variableColumns == 0) {
        return {};
    }
    if (countAt < width) {
        return "it is shorter than its closing counts";
    }
    const auto holds = [&](const ColumnEntry& c) {
        return c.number < columns &&
               (u8(row, last - maskSize + 1 + c.number / 8) >> (c.number % 8) & 1);
    };
    const int values = rowNumber(row, countAt, layout);
    // The offsets of the values and of their data's end, from the first on. Jet 3 keeps a
    // byte of each and, before them, the offsets at which each further 256 bytes begin.
    std::vector<int> offsets(size_t(values) + 1);
    if (layout.jet3) {
        int64_t jumps = (int64_t(row.size()) - 1) / 256;
        int64_t first = countAt - jumps - 1;
        // The last jump may be one that no offset needs.
        if (jumps > 0 && (first - values) / 256 < jumps) {
            --jumps;
            first = countAt - jumps - 1;
        }
        if (first - values < 0) {
            return "its offsets run past its start";
        }
        int64_t used = 0;
        for (int i = 0; i <= values; ++i) {
            while (used < jumps && i == u8(row, countAt - 1 - used)) {
                ++used;
            }
            offsets[size_t(i)] = u8(row, first - i) + int(used) * 256;
        }
    } else {
        if (countAt - 2 * int64_t(values + 1) < 0) {
            return "its offsets run past its start";
        }
        for (int i = 0; i <= values; ++i) {
            offsets[size_t(i)] = u16(row, countAt - 2 * (i + 1));
        }
    }
    std::vector<const ColumnEntry*> fixed;
    for (const ColumnEntry& c : definition.columns) {
        if (c.fixed) {
            fixed.push_back(&c);
            continue;
        }
        if (!holds(c)) {
            // Null: Jet keeps no bytes for it.
            if (c.number < columns && c.variableNumber < values &&
                offsets[size_t(c.variableNumber) + 1] != offsets[size_t(c.variableNumber)]) {
                return "'" + c.name + "' is Null and holds " +
                       std::to_string(offsets[size_t(c.variableNumber) + 1] -
                                      offsets[size_t(c.variableNumber)]) +
                       " bytes";
            }
        } else if (c.variableNumber >= values) {
            return "'" + c.name + "' holds a value its count of " + std::to_string(values) +
                   " variable-length values does not reach";
        }
    }
    if (values == 0) {
        return {};
    }
    // The fixed part holds the row's first fixed columns by number, up to the end of the last.
    std::sort(fixed.begin(), fixed.end(),
              [](const ColumnEntry* a, const ColumnEntry* b) { return a->number < b->number; });
    const int64_t rowFixed = int64_t(columns) - values;
    int end = 0;
    for (int64_t i = 0; i < std::min<int64_t>(rowFixed, int64_t(fixed.size())); ++i) {
        const ColumnEntry* c = fixed[size_t(i)];
        end = std::max(end, c->fixedOffset + (c->type == kind::YesNo ? 0 : c->length));
    }
    const int start = width + end;
    // A row of more fixed columns than the definition (written before one was deleted) keeps
    // their bytes. One that starts them before the fixed part ends is left to the check of
    // the fixed values, which tells a definition that puts a column past the row's fixed part.
    if (rowFixed <= int64_t(fixed.size()) && offsets[0] > start) {
        return "its variable-length values start at " + std::to_string(offsets[0]) +
               " where its fixed part ends at " + std::to_string(start);
    }
    return {};
}

TableList listTables(const std::vector<CatalogueRow>& rows) {
    TableList out;
    const auto damage = [&out](const CatalogueRow& row, const std::string& why) {
        if (out.fault.empty()) {
            out.fault = "the row of '" + percentEncoded(row.name, " ") + "' " + why;
        }
        if (std::find(out.damaged.begin(), out.damaged.end(), row.name) == out.damaged.end()) {
            out.damaged.push_back(row.name);
        }
    };
    // System objects: never listed, nor left out.
    const auto isSystem = [](const CatalogueRow& row) { return (row.flags & 0x80000002) != 0; };
    std::vector<int64_t> ids;
    for (const CatalogueRow& row : rows) {
        ids.push_back(row.id);
    }
    std::sort(ids.begin(), ids.end());
    for (const CatalogueRow& row : rows) {
        if (!nameIsText(row.name)) {
            if (out.fault.empty()) {
                out.fault = "it names an object '" + percentEncoded(row.name, " ") + "'";
            }
            continue;
        }
        const bool shared = std::upper_bound(ids.begin(), ids.end(), row.id) -
                                std::lower_bound(ids.begin(), ids.end(), row.id) >
                            1;
        if (row.type == 0) {
            damage(row, "is of no kind of object");
        } else if (row.type != TableObject || isSystem(row)) {
            if (shared && out.fault.empty()) {
                out.fault = "the row of '" + percentEncoded(row.name, " ") +
                            "' has the id of another object";
            }
        } else if (shared) {
            damage(row, "has the id of another object");
        } else if (row.id <= 0 || row.id > MaxPage) {
            // libmdb reads the page of its lowest three bytes: another table's, under this name.
            damage(row, "has an id no table's definition can have");
        } else {
            out.tables.push_back({row.name, uint32_t(row.id)});
        }
    }
    return out;
}

}  // namespace jetcopy
