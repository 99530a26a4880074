#include "jet/JetCopy.h"

#include "jet/ChildProcess.h"
#include "jet/HelperLog.h"
#include "jet/JetChecks.h"

#include <fcntl.h>
#include <mdbtools.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <unordered_set>

#include "jet/CopyDb.h"
#include "jet/HelperText.h"
#include "platform/output/FileWrite.h"

namespace jetcopy {

namespace {

struct MdbCloser {
    void operator()(MdbHandle* h) const { mdb_close(h); }
};
using Mdb = std::unique_ptr<MdbHandle, MdbCloser>;

struct TableDefFree {
    void operator()(MdbTableDef* t) const { mdb_free_tabledef(t); }
};
using TableDef = std::unique_ptr<MdbTableDef, TableDefFree>;

// How a column is read from the row libmdb stands on: fixed numbers straight from the page,
// texts as libmdb converts them into the bound buffer, long values through its long-value
// reader.
enum class Read {
    YesNo,
    Byte,
    Int16,
    Int32,
    Single,
    Double,
    Date,
    Money,
    Text,
    LongText,
    LongBytes,
    Bytes
};

struct Plan {
    MdbColumn* column = nullptr;
    Read read = Read::Text;
    int code = code::Text;
    int size = 255;
    std::vector<char> bound;
    int boundLength = 0;
};

Plan planFor(MdbHandle* mdb, MdbColumn* c) {
    using namespace code;
    constexpr int LongSize = 536870910;
    Plan p;
    p.column = c;
    switch (c->col_type) {
        case MDB_BOOL:
            p.read = Read::YesNo, p.code = YesNo, p.size = 2;
            break;
        case MDB_BYTE:
            p.read = Read::Byte, p.code = TinyInt, p.size = 1;
            break;
        case MDB_INT:
            p.read = Read::Int16, p.code = SmallInt, p.size = 2;
            break;
        case MDB_LONGINT:
        case MDB_COMPLEX:
            p.read = Read::Int32, p.code = Integer, p.size = 4;
            break;
        case MDB_MONEY:
            p.read = Read::Money, p.code = Currency, p.size = 8;
            break;
        case MDB_FLOAT:
            p.read = Read::Single, p.code = Single, p.size = 4;
            break;
        case MDB_DOUBLE:
            p.read = Read::Double, p.code = Double, p.size = 8;
            break;
        case MDB_DATETIME:
            p.read = Read::Date, p.code = Date, p.size = 8;
            break;
        case MDB_NUMERIC:
            p.read = Read::Text, p.code = Decimal, p.size = 19;
            break;
        case MDB_REPID:
            p.read = Read::Text, p.code = Text, p.size = 38;
            break;
        case MDB_MEMO:
            p.read = Read::LongText, p.code = Memo, p.size = LongSize;
            break;
        case MDB_OLE:
            p.read = Read::LongBytes, p.code = Memo, p.size = LongSize;
            break;
        case MDB_BINARY:
            p.read = Read::Bytes, p.code = Memo, p.size = LongSize;
            break;
        case MDB_TEXT: {
            // Jet 4 gives a text column's size in bytes of UCS-2.
            const int chars = IS_JET3(mdb) ? c->col_size : c->col_size / 2;
            p.read = Read::Text, p.code = Text, p.size = chars > 0 ? chars : 255;
            break;
        }
        default:
            // A kind libmdb cannot convert: it would complain on every row.
            throw TableFailed{"a column is of a kind this program cannot read"};
    }
    return p;
}

// Whether `days` since 1899-12-30 is a date Jet holds: of the years 100 to 9999. Before
// 1899-12-30 the fraction counts forward from its whole day: -657434.75 is 0100-01-01 18:00.
bool isJetDate(double days) {
    return std::isfinite(days) && days > -657435.0 && days < 2958466.0;
}

Handle openTarget(const std::string& path) {
    Handle h = openFile(path);
    // A scratch file: nothing to keep through a crash of the machine, but a log (the file is in
    // WAL mode), so that a table whose reader dies half-way is rolled back.
    exec(h.get(), "PRAGMA synchronous = OFF");
    return h;
}

void bindOrFail(sqlite3* h, int rc) {
    if (rc != SQLITE_OK) {
        fail(h, rc);
    }
}

// The row just fetched, cracked again for what libmdb leaves out: whether a variable-length
// value of no bytes is Null rather than empty (libmdb gives both alike), and where its
// variable-length values must end.
class FetchedRow {
  public:
    explicit FetchedRow(MdbTableDef* t) : m_table(t), m_fields(t->num_cols) {}
    void next() {
        ++m_number;
        m_cracked = m_located = false;
    }
    // The row's number in stored order, from 1.
    long long number() const { return m_number; }

    bool isNull(unsigned index) {
        crack();
        return !m_crackedOk || index >= m_fields.size() || m_fields[index].is_null;
    }

    // Where the row's variable-length values end at the latest: before the end of their data,
    // their offsets, their count and the Null mask that close the row. libmdb takes a value to
    // run to where the next one starts, and keeps only the row's end as a bound.
    int variableEnd() {
        if (!m_located) {
            m_located = true;
            m_variableEnd = -1;
            int start = 0;
            size_t size = 0;
            if (find(start, size) && size > 0) {
                MdbHandle* mdb = m_table->entry->mdb;
                const std::string_view row(reinterpret_cast<const char*>(mdb->pg_buf) + start,
                                           size);
                const int end =
                    variableDataEnd(row, layoutOf(IS_JET3(mdb)), m_table->num_var_cols > 0);
                m_variableEnd = end < 0 ? -1 : start + end;
            }
        }
        return m_variableEnd;
    }

    // Why the row contradicts the table's definition, or nothing.
    std::string fault(const Definition& definition) {
        int start = 0;
        size_t size = 0;
        if (!find(start, size)) {
            return "its place on its page is damaged";
        }
        MdbHandle* mdb = m_table->entry->mdb;
        return rowFault(std::string_view(reinterpret_cast<const char*>(mdb->pg_buf) + start, size),
                        layoutOf(IS_JET3(mdb)), definition);
    }

    // Where the row's fixed-length values end at the latest: where its first variable-length
    // value starts, or where the row's closing offsets and Null mask do.
    int fixedEnd() {
        crack();
        if (!m_crackedOk) {
            return -1;
        }
        int end = variableEnd();
        for (const MdbField& f : m_fields) {
            // A variable-length column the row does not hold starts nowhere.
            if (!f.is_fixed && f.start > 0) {
                end = std::min(end, f.start);
            }
        }
        return end;
    }

  private:
    void crack() {
        if (!m_cracked) {
            m_cracked = true;
            int start = 0;
            size_t size = 0;
            m_crackedOk =
                find(start, size) && mdb_crack_row(m_table, start, size, m_fields.data()) >= 0;
        }
    }

    bool find(int& start, size_t& size) {
        if (m_table->cur_row == 0 ||
            mdb_find_row(m_table->entry->mdb, int(m_table->cur_row) - 1, &start, &size) != 0) {
            return false;
        }
        start &= 0x1FFF;
        return true;
    }

    MdbTableDef* m_table;
    std::vector<MdbField> m_fields;
    long long m_number = 0;
    bool m_cracked = false;
    bool m_crackedOk = false;
    bool m_located = false;
    int m_variableEnd = -1;
};

int64_t fileSize(MdbHandle* mdb) {
    struct stat info {};
    return fstat(fileno(mdb->f->stream), &info) == 0 ? info.st_size : 0;
}

// Whether a table's pages go on past the end of the file: libmdb reads no rows there and says
// nothing, so a file cut short would give a table cut short.
bool pagesPastEnd(MdbHandle* mdb, MdbTableDef* table) {
    const int64_t pages = mdb->fmt->pg_size > 0 ? fileSize(mdb) / mdb->fmt->pg_size : 0;
    // The page of the row that holds the map: past the end, the map reads as no pages at all.
    if (mdb_read_pg(mdb, table->entry->table_pg) > 0 &&
        int64_t(uint32_t(mdb_get_int32(mdb->pg_buf, mdb->fmt->tab_usage_map_offset)) >> 8) >=
            pages) {
        return true;
    }
    unsigned char* map = table->usage_map;
    if (!map || table->map_sz < 5) {
        return false;
    }
    if (map[0] == 0) {
        // A bitmap of pages from a first page on.
        const int64_t first = int64_t(uint32_t(mdb_get_int32(map, 1)));
        for (size_t at = 5; at < table->map_sz; ++at) {
            for (int bit = 0; bit < 8; ++bit) {
                if ((map[at] >> bit & 1) && first + int64_t(at - 5) * 8 + bit >= pages) {
                    return true;
                }
            }
        }
    } else if (map[0] == 1) {
        // The pages that hold its bitmaps; one past the end hides the table's pages.
        for (size_t at = 1; at + 4 <= table->map_sz; at += 4) {
            if (int64_t(uint32_t(mdb_get_int32(map, int(at)))) >= pages) {
                return true;
            }
        }
    }
    return false;
}

// Throws when the definition contradicts itself, logging how.
void failOnDefinitionFault(const std::string& fault) {
    if (!fault.empty()) {
        std::fprintf(stderr, "tarvo02-jet: the table's definition is damaged: %s.\n", fault.data());
        throw TableFailed{"its definition is damaged"};
    }
}

// A table's definition as libmdb reads it and as the checks take it apart.
struct ReadTable {
    TableDef table;
    Definition definition;
};

// The table's definition read and checked; throws why it cannot be copied.
ReadTable readTableDef(MdbCatalogEntry* entry) {
    MdbHandle* mdb = entry->mdb;
    TableDef table(mdb_read_table(entry));
    if (!table) {
        throw TableFailed{"its definition is damaged"};
    }
    if (!mdb_read_columns(table.get()) || table->num_cols == 0) {
        throw TableFailed{"its columns cannot be read"};
    }
    // After the columns: the check reads the definition's first page again.
    if (pagesPastEnd(mdb, table.get())) {
        throw TableFailed{"the file is cut short"};
    }
    const auto readPage = [mdb](uint32_t page) {
        const int size = int(mdb->fmt->pg_size);
        return mdb_read_pg(mdb, page) == size
                   ? std::string(reinterpret_cast<const char*>(mdb->pg_buf), size)
                   : std::string();
    };
    const auto decode = [mdb](std::string_view bytes) {
        char name[3 * MDB_MAX_OBJ_NAME + 1];
        mdb_unicode2ascii(mdb, bytes.data(), size_t(bytes.size()), name, sizeof name);
        return std::string(name);
    };
    Definition definition =
        readDefinition(uint32_t(entry->table_pg), readPage, layoutOf(IS_JET3(mdb)), decode);
    failOnDefinitionFault(definition.fault);
    return {std::move(table), std::move(definition)};
}

// The bytes a number read straight from the row takes.
int bytesRead(Read read) {
    switch (read) {
        case Read::Byte:
            return 1;
        case Read::Int16:
            return 2;
        case Read::Int32:
        case Read::Single:
            return 4;
        case Read::Double:
        case Read::Date:
        case Read::Money:
            return 8;
        default:
            return 0;
    }
}

// How each column is read, bound where libmdb writes its value, with the copy's declarations.
struct ColumnPlans {
    std::vector<Plan> plans;
    std::string declarations;  // comma-separated
    std::string marks;
};

ColumnPlans planColumns(MdbTableDef* table, const Definition& definition) {
    MdbHandle* mdb = table->entry->mdb;
    ColumnPlans out;
    // Reserved: libmdb keeps pointers to the bound buffers and lengths.
    out.plans.reserve(table->num_cols);
    for (unsigned i = 0; i < table->num_cols; ++i) {
        auto* c = static_cast<MdbColumn*>(g_ptr_array_index(table->columns, i));
        Plan& p = out.plans.emplace_back(planFor(mdb, c));
        if (p.read == Read::YesNo || p.read == Read::Money || p.read == Read::Text) {
            p.bound.assign(mdb->bind_size, '\0');
            mdb_bind_column(table, int(i) + 1, p.bound.data(), &p.boundLength);
        }
        const char* comma = i == 0 ? "" : ", ";
        out.declarations += comma + quoteIdentifier(c->name) + ' ' + declarationOf(p.code, p.size);
        out.marks += i == 0 ? "?" : ",?";
    }
    failOnDefinitionFault(fixedColumnsFault(definition));
    return out;
}

// A long value's pages, read only as far as its header says it goes: a damaged chain of pages
// may come back on itself or lead anywhere.
class LongValueReader {
  public:
    // For the table whose definition is on page `owner`, in a file of `pages` whole pages.
    LongValueReader(MdbHandle* mdb, uint32_t owner, int64_t pages)
        : m_mdb(mdb), m_owner(owner), m_pages(pages) {}

    // The value whose 12-byte header starts `at` on the row's page, of `size` bytes in the row.
    const std::vector<char>& read(int at, int size) {
        const unsigned char* header = m_mdb->pg_buf + at;
        const uint32_t word = uint32_t(mdb_get_int32(const_cast<unsigned char*>(header), 0));
        const size_t declared = word & 0x3FFFFFFFu;
        uint32_t next = uint32_t(mdb_get_int32(const_cast<unsigned char*>(header), 4));
        m_value.clear();
        if (word & 0x80000000u) {
            // In the row itself, exactly as long as it says.
            if (at + size > m_mdb->fmt->pg_size) {
                throw TableFailed{"a long value cannot be read"};
            }
            checkLength(size_t(size - MDB_MEMO_OVERHEAD), declared);
            m_value.assign(header + MDB_MEMO_OVERHEAD, header + size);
            return m_value;
        }
        if (word & 0x40000000u) {
            // One row on a page of its own, exactly as long as the value.
            const Piece piece = find(next);
            checkLength(piece.size, declared);
            m_value.assign(piece.bytes, piece.bytes + declared);
            return m_value;
        }
        if ((word & 0xF0000000u) != 0) {
            throw TableFailed{"a long value is of a kind this program cannot read"};
        }
        // A chain of rows, each starting with where the next one is.
        m_seen.clear();
        while (m_value.size() < declared) {
            if (next == 0) {
                throw TableFailed{"a long value is cut short"};
            }
            if (!m_seen.insert(next).second) {
                throw TableFailed{"a long value's pages come back on themselves"};
            }
            const Piece piece = find(next);
            if (piece.size < 4) {
                throw TableFailed{"a long value is cut short"};
            }
            next = uint32_t(mdb_get_int32(const_cast<char*>(piece.bytes), 0));
            const size_t take = std::min(piece.size - 4, declared - m_value.size());
            // The value ends with its last row's bytes (where that row leads is not followed).
            if (take < piece.size - 4) {
                throw TableFailed{"a long value is damaged"};
            }
            m_value.insert(m_value.end(), piece.bytes + 4, piece.bytes + 4 + take);
        }
        return m_value;
    }

    // The value just read, from UCS-2 or a code page into UTF-8 (at most three bytes a byte).
    std::string_view text() {
        m_text.resize(3 * m_value.size() + 16);
        mdb_unicode2ascii(m_mdb, m_value.data(), m_value.size(), m_text.data(), m_text.size());
        return std::string_view(m_text.data(), std::strlen(m_text.data()));
    }

  private:
    struct Piece {
        const char* bytes;
        size_t size;
    };

    // A value held in bytes of its own is exactly as long as its header says: fewer is a value
    // cut short, more a header damaged.
    static void checkLength(size_t held, size_t declared) {
        if (held != declared) {
            throw TableFailed{held < declared ? std::string("a long value is cut short")
                                              : std::string("a long value is damaged")};
        }
    }

    // The row `pgRow` names (the page in the upper bytes, the row in the lowest), within its page.
    // libmdb reads any page as rows: one that is not a page of rows, that belongs to another
    // table or that holds fewer rows gives other bytes under the value's length.
    Piece find(uint32_t pgRow) {
        // libmdb reads the last page of a file cut inside it as if the rest were zeros.
        if (int64_t(pgRow >> 8) >= m_pages) {
            throw TableFailed{"the file is cut short"};
        }
        void* page = nullptr;
        int start = 0;
        size_t size = 0;
        if (mdb_find_pg_row(m_mdb, int(pgRow), &page, &start, &size) != 0 || start < 0 ||
            size_t(start) + size > size_t(m_mdb->fmt->pg_size)) {
            throw TableFailed{"a long value cannot be read"};
        }
        auto* bytes = static_cast<unsigned char*>(page);
        const uint32_t owner = uint32_t(mdb_get_int32(bytes, 4));
        if (bytes[0] != MDB_PAGE_DATA || (owner != LongValuePage && owner != m_owner) ||
            (pgRow & 0xFF) >= uint32_t(mdb_get_int16(bytes, m_mdb->fmt->row_count_offset))) {
            throw TableFailed{"a long value is damaged"};
        }
        return {reinterpret_cast<const char*>(bytes) + start, size};
    }

    // The owner a page of long values names instead of a table: "LVAL".
    static constexpr uint32_t LongValuePage = 0x4C41564Cu;

    MdbHandle* m_mdb;
    uint32_t m_owner;
    int64_t m_pages;
    std::vector<char> m_value;
    std::vector<char> m_text;
    std::unordered_set<uint32_t> m_seen;
};

// Throws when a value of the row just fetched is longer than its column declares, shorter than
// its number, or runs past the row's variable-length data (libmdb reads a value up to where the
// next one starts, however far that is) or, fixed-length, past the row's fixed-length values.
void checkLength(const Plan& p, FetchedRow& row) {
    const MdbColumn* c = p.column;
    const int length = c->cur_value_len;
    const bool isLong = p.read == Read::LongText || p.read == Read::LongBytes;
    const char* wrong = nullptr;
    std::string why = "its rows are damaged";
    if (length < 0 || (!isLong && c->col_size > 0 && length > c->col_size) ||
        length < bytesRead(p.read)) {
        wrong = "is not as long as its column declares";
    } else if (!c->is_fixed && c->cur_value_start + length > row.variableEnd()) {
        wrong = "runs past the row's data";
    } else if (c->is_fixed && c->cur_value_start + length > row.fixedEnd()) {
        // Where the definition puts the column, not where the row's fixed-length values end:
        // libmdb reads the bytes that follow them as its own.
        wrong = "runs past the row's fixed-length values";
        why = "its definition is damaged";
    }
    if (wrong) {
        std::fprintf(stderr, "tarvo02-jet: row %lld: the value of '%s' (%d bytes) %s.\n",
                     row.number(), c->name, length, wrong);
        throw TableFailed{why};
    }
}

// Throws when a number or date read straight from the row cannot be one: a Single or Double
// that is no finite number (the engine would keep it as Null), a date outside what a Jet date
// holds.
void checkValue(const Plan& p, MdbHandle* mdb, const FetchedRow& row) {
    const int start = p.column->cur_value_start;
    double value = 0;
    switch (p.read) {
        case Read::Single:
            value = mdb_get_single(mdb->pg_buf, start);
            break;
        case Read::Double:
        case Read::Date:
            value = mdb_get_double(mdb->pg_buf, start);
            break;
        default:
            return;
    }
    const bool date = p.read == Read::Date;
    if (date ? isJetDate(value) : std::isfinite(value)) {
        return;
    }
    std::fprintf(stderr, "tarvo02-jet: row %lld: the value of '%s' (%.17g) is no %s.\n",
                 row.number(), p.column->name, value, date ? "date" : "number");
    throw TableFailed{date ? std::string("a date in it is damaged")
                           : std::string("a number in it is damaged")};
}

// A Memo or OLE value: its header is on the row's page, its bytes on pages of their own.
int bindLongValue(sqlite3_stmt* st, int at, Plan& p, LongValueReader& longValues) {
    MdbColumn* c = p.column;
    if (c->cur_value_len < MDB_MEMO_OVERHEAD) {
        throw TableFailed{"a long value is cut short"};
    }
    const std::vector<char>& raw = longValues.read(c->cur_value_start, c->cur_value_len);
    if (p.read == Read::LongBytes) {
        return sqlite3_bind_blob64(st, at, raw.data(), raw.size(), SQLITE_TRANSIENT);
    }
    const std::string_view text = longValues.text();
    return sqlite3_bind_text(st, at, text.data(), int(text.size()), SQLITE_TRANSIENT);
}

// A value of the row just fetched that has bytes, by how its column is read.
int bindValue(sqlite3_stmt* st, int at, Plan& p, MdbHandle* mdb, LongValueReader& longValues) {
    const unsigned char* page = mdb->pg_buf;
    const int start = p.column->cur_value_start;
    switch (p.read) {
        case Read::Byte:
            return sqlite3_bind_int(st, at, mdb_get_byte(mdb->pg_buf, start));
        case Read::Int16:
            return sqlite3_bind_int(st, at, int16_t(mdb_get_int16(mdb->pg_buf, start)));
        case Read::Int32:
            return sqlite3_bind_int64(st, at, int32_t(mdb_get_int32(mdb->pg_buf, start)));
        case Read::Single:
            return sqlite3_bind_double(st, at, mdb_get_single(mdb->pg_buf, start));
        case Read::Double:
            return sqlite3_bind_double(st, at, mdb_get_double(mdb->pg_buf, start));
        case Read::Date: {
            const std::string text = dateText(mdb_get_double(mdb->pg_buf, start));
            return sqlite3_bind_text(st, at, text.data(), int(text.size()), SQLITE_TRANSIENT);
        }
        case Read::Money:
            return sqlite3_bind_double(st, at, std::strtod(p.bound.data(), nullptr));
        case Read::Text:
            return sqlite3_bind_text(st, at, p.bound.data(), p.boundLength, SQLITE_STATIC);
        case Read::Bytes:
            return sqlite3_bind_blob(st, at, page + start, p.column->cur_value_len, SQLITE_STATIC);
        case Read::LongText:
        case Read::LongBytes:
            return bindLongValue(st, at, p, longValues);
        case Read::YesNo:
            break;
    }
    return SQLITE_OK;
}

// One cell of the row just fetched: Yes/No from its bound text, Null and empty apart.
int bindCell(sqlite3_stmt* st, unsigned i, Plan& p, MdbHandle* mdb, FetchedRow& row,
             LongValueReader& longValues) {
    const int at = int(i) + 1;
    MdbColumn* c = p.column;
    if (p.read == Read::YesNo) {
        return sqlite3_bind_int(st, at, p.bound[0] == '1' ? -1 : 0);
    }
    if (c->cur_value_len != 0) {
        checkLength(p, row);
        checkValue(p, mdb, row);
        return bindValue(st, at, p, mdb, longValues);
    }
    if (c->is_fixed || row.isNull(i)) {
        return sqlite3_bind_null(st, at);
    }
    return p.read == Read::LongBytes || p.read == Read::Bytes
               ? sqlite3_bind_zeroblob(st, at, 0)
               : sqlite3_bind_text(st, at, "", 0, SQLITE_STATIC);
}

void createTable(sqlite3* h, const std::string& name, const std::string& declarations) {
    try {
        exec(h, "CREATE TABLE " + name + " (" + declarations + ")");
    } catch (const Failure& e) {
        std::fprintf(stderr, "tarvo02-jet: %s\n", e.text.c_str());
        throw TableFailed{"its name or its columns' names do not make a table"};
    }
}

// The name a table is copied under until it is known whole. No table of a Jet file is so named:
// a name with a control character is damage.
const std::string Copying = "\x01copying";

// Runs in the table's own process: the table's definition, then its rows in stored order, in
// one transaction of the copy, under the name Copying.
void copyTable(MdbCatalogEntry* entry, const std::string& target) {
    MdbHandle* mdb = entry->mdb;
    const ReadTable read = readTableDef(entry);
    MdbTableDef* table = read.table.get();
    ColumnPlans columns = planColumns(table, read.definition);
    const std::string name = quoteIdentifier(Copying);
    auto h = openTarget(target);
    exec(h.get(), "BEGIN");
    createTable(h.get(), name, columns.declarations);
    const Statement insert =
        prepare(h.get(), "INSERT INTO " + name + " VALUES (" + columns.marks + ")");
    sqlite3_stmt* st = insert.get();
    LongValueReader longValues(mdb, uint32_t(entry->table_pg), fileSize(mdb) / mdb->fmt->pg_size);
    FetchedRow row(table);
    mdb_rewind_table(table);
    while (mdb_fetch_row(table)) {
        row.next();
        if (const std::string fault = row.fault(read.definition); !fault.empty()) {
            std::fprintf(stderr, "tarvo02-jet: row %lld: %s.\n", row.number(), fault.data());
            throw TableFailed{"its rows are damaged"};
        }
        for (unsigned i = 0; i < columns.plans.size(); ++i) {
            bindOrFail(h.get(), bindCell(st, i, columns.plans[i], mdb, row, longValues));
        }
        if (sqlite3_step(st) != SQLITE_DONE) {
            fail(h.get(), sqlite3_errcode(h.get()));
        }
        sqlite3_reset(st);
    }
    // libmdb passes over a row whose place on its page is damaged, or reads one more where a
    // page's count of rows is, without a word: the definition's count tells.
    if (row.number() != (long long)(table->num_rows)) {
        std::fprintf(stderr,
                     "tarvo02-jet: %lld rows read where the table's definition counts %u.\n",
                     row.number(), table->num_rows);
        throw TableFailed{"its rows are damaged"};
    }
    exec(h.get(), "COMMIT");
}

[[noreturn]] void refuse(const std::string& displayPath, const std::string& why) {
    throw damagedFile(displayPath, why);
}

// The catalogue's own table, read as libmdb reads it for the list of tables.
// The table keeps a pointer to `objects`, which must outlive it.
TableDef catalogueTable(MdbHandle* mdb, MdbCatalogEntry& objects) {
    objects = {};
    objects.mdb = mdb;
    objects.object_type = MDB_TABLE;
    objects.table_pg = 2;
    std::strcpy(objects.object_name, "MSysObjects");
    return TableDef(mdb_read_table(&objects));
}

// Whether every page the table's map lists is one of its pages of rows: libmdb passes over one
// that is not (overwritten in place) without a word, and with it the rows it held.
bool mappedPagesHold(MdbHandle* mdb, MdbTableDef* table) {
    unsigned char* map = table->usage_map;
    if (!map || table->map_sz < 1 || map[0] > 1) {
        return false;
    }
    const auto pageType = [mdb](uint32_t page) {
        return mdb_read_pg(mdb, page) == mdb->fmt->pg_size ? mdb->pg_buf[0] : -1;
    };
    if (map[0] == 1) {
        // The pages that hold its bitmaps are bitmap pages.
        for (size_t at = 1; at + 4 <= table->map_sz; at += 4) {
            const uint32_t page = uint32_t(mdb_get_int32(map, int(at)));
            if (page != 0 && pageType(page) != 0x05) {
                return false;
            }
        }
    }
    const uint32_t owner = table->entry->table_pg;
    for (uint32_t page = mdb_map_find_next(mdb, map, unsigned(table->map_sz), 0); page != 0;
         page = mdb_map_find_next(mdb, map, unsigned(table->map_sz), page)) {
        if (pageType(page) != 0x01 || uint32_t(mdb_get_int32(mdb->pg_buf, 4)) != owner) {
            return false;
        }
    }
    return true;
}

// Why the list of tables may miss some: the file ends inside a page, the catalogue's pages go
// on past its end, or one of them was overwritten in place (libmdb then leaves their tables out
// of the list without a word).
std::string catalogueNotWhole(MdbHandle* mdb) {
    const int64_t pageSize = mdb->fmt->pg_size;
    if (pageSize <= 0 || fileSize(mdb) % pageSize != 0) {
        return "the file is cut short";
    }
    MdbCatalogEntry objects;
    TableDef table = catalogueTable(mdb, objects);
    if (!table) {
        return "its list of tables is damaged";
    }
    if (pagesPastEnd(mdb, table.get())) {
        return "the file is cut short";
    }
    return mappedPagesHold(mdb, table.get()) ? "" : "its list of tables is damaged";
}

// The file opened by libmdb as the copy reads it, or null.
Mdb openJet(const std::string& path) {
    Mdb mdb(mdb_open(path.c_str(), MDB_NOFLAGS));
    if (mdb) {
        mdb_set_bind_size(mdb.get(), MDB_BIND_SIZE);
        mdb_set_boolean_fmt_numbers(mdb.get());
    }
    return mdb;
}

// The catalogue's rows as they are read: libmdb complains of a row it cannot read and passes
// over it, and over one whose place on its page is damaged without a word; the catalogue's
// definition counts them. Null when its definition cannot be read. Its properties are not read:
// libmdb's reader of them allocates without bound on damaged bytes.
std::optional<std::vector<CatalogueRow>> catalogueRows(MdbHandle* mdb, int64_t& counted) {
    MdbCatalogEntry objects;
    TableDef table = catalogueTable(mdb, objects);
    if (!table || !mdb_read_columns(table.get())) {
        return std::nullopt;
    }
    counted = table->num_rows;
    struct Bound {
        const char* column;
        std::vector<char> text;
    };
    std::array<Bound, 4> bound = {{{"Id", {}}, {"Name", {}}, {"Type", {}}, {"Flags", {}}}};
    for (Bound& b : bound) {
        b.text.assign(mdb->bind_size, '\0');
        if (mdb_bind_column_by_name(table.get(), const_cast<char*>(b.column), b.text.data(),
                                    nullptr) < 1) {
            return std::nullopt;
        }
    }
    std::vector<CatalogueRow> rows;
    mdb_rewind_table(table.get());
    while (mdb_fetch_row(table.get())) {
        CatalogueRow& row = rows.emplace_back();
        row.id = std::strtoll(bound[0].text.data(), nullptr, 10);
        row.name = std::string(bound[1].text.data());
        row.type = int(std::strtol(bound[2].text.data(), nullptr, 10));
        row.flags = std::strtoll(bound[3].text.data(), nullptr, 10);
        for (Bound& b : bound) {
            b.text[0] = '\0';
        }
    }
    return rows;
}

// The answer of the child that reads the list of tables, a line each, fields percent-encoded.
namespace list {
constexpr std::string_view NoHeader = "no-header";     // the file's header cannot be read
constexpr std::string_view NoList = "no-list";         // its list of tables cannot be read
constexpr std::string_view Damaged = "damaged";        // the list is damaged
constexpr std::string_view Incomplete = "incomplete";  // <why>: the list is not whole
constexpr std::string_view Table = "table";            // <page> <name>: a table to copy
constexpr std::string_view LeftOut = "left-out";       // <name>: a table its row damages
constexpr std::string_view End = "end";                // the answer is whole
constexpr std::string_view Copying = "copying";        // <name>: copied next by the same child
}  // namespace list

std::vector<std::string_view> split(std::string_view text, char by) {
    std::vector<std::string_view> parts;
    for (size_t end; (end = text.find(by)) != std::string_view::npos;) {
        parts.push_back(text.substr(0, end));
        text.remove_prefix(end + 1);
    }
    parts.push_back(text);
    return parts;
}

// The catalogue's entry of a table listed, for libmdb to read it by.
MdbCatalogEntry entryOf(MdbHandle* mdb, const TableList::Table& t) {
    MdbCatalogEntry entry{};
    entry.mdb = mdb;
    entry.object_type = MDB_TABLE;
    entry.table_pg = t.definitionPage;
    std::snprintf(entry.object_name, sizeof entry.object_name, "%s", t.name.c_str());
    return entry;
}

// The first table of `tables` that `asked` names, in the order asked, or null.
const TableList::Table* firstAsked(const std::vector<TableList::Table>& tables,
                                   const std::vector<std::string>& asked) {
    for (const std::string& name : asked) {
        for (const TableList::Table& t : tables) {
            if (sameName(t.name, name)) {
                return &t;
            }
        }
    }
    return nullptr;
}

// Reads the list of tables: runs in a child of its own, where the limits of time and memory
// hold, and writes the answer to the child's answer. Then, as the second part of the child's
// work, copies the first table `asked` names into `target`: the file opened and its catalogue
// read once for both.
void listInChild(const std::string& jetPath, const std::vector<std::string>& asked,
                 const std::string& target, const ChildWork& work) {
    std::string answer;
    const auto say = [&answer](std::string_view word, std::string_view a = {},
                               std::string_view b = {}) {
        answer += word;
        for (const std::string_view field : {a, b}) {
            if (!field.empty()) {
                answer += ' ' + percentEncoded(field);
            }
        }
        answer += '\n';
    };
    const Mdb mdb = openJet(jetPath);
    int64_t counted = 0;
    std::optional<std::vector<CatalogueRow>> rows;
    TableList listed;
    if (!mdb) {
        say(list::NoHeader);
    } else if (rows = catalogueRows(mdb.get(), counted); !rows || rows->empty()) {
        // Every Jet file lists its own system tables: an empty list is one that could not be
        // read.
        say(list::NoList);
    } else {
        MdbHandle* h = mdb.get();
        listed = listTables(*rows);
        if (!listed.fault.empty()) {
            std::fprintf(stderr, "tarvo02-jet: the list of tables is damaged: %s.\n",
                         listed.fault.c_str());
        }
        if (int64_t(rows->size()) != counted) {
            std::fprintf(stderr,
                         "tarvo02-jet: %zu rows of the list of tables read where its definition "
                         "counts %lld.\n",
                         rows->size(), static_cast<long long>(counted));
        }
        if (!listed.fault.empty() || int64_t(rows->size()) != counted) {
            say(list::Damaged);
        }
        if (const std::string why = catalogueNotWhole(h); !why.empty()) {
            say(list::Incomplete, why);
        }
        for (const TableList::Table& t : listed.tables) {
            say(list::Table, std::to_string(t.definitionPage), t.name);
        }
        for (const std::string& name : listed.damaged) {
            say(list::LeftOut, name);
        }
    }
    say(list::End);
    const TableList::Table* wanted = firstAsked(listed.tables, asked);
    if (wanted) {
        say(list::Copying, wanted->name);
    }
    std::fflush(nullptr);
    output::writeAll(work.answerFd, answer.data(), int64_t(answer.size()));
    if (wanted) {
        work.secondPart();
        MdbCatalogEntry entry = entryOf(mdb.get(), *wanted);
        copyTable(&entry, target);
    }
}

// The list of tables as the child read it, and the table it copied after it, if any.
struct Listed {
    bool headerRead = true;
    bool read = false;
    bool damaged = false;
    std::string incomplete;
    std::vector<TableList::Table> tables;
    std::vector<std::string> leftOut;
    // The table the child went on to copy, and why it was left out (or nothing).
    std::optional<std::string> copied;
    std::string copiedWhy;
};

Listed readList(const std::string& jetPath, const std::vector<std::string>& asked,
                const std::string& target, Log& log) {
    std::string answer;
    const ChildEnd end = inChild(
        [&](const ChildWork& work) { listInChild(jetPath, asked, target, work); }, log, &answer);
    Listed out;
    const std::vector<std::string_view> lines = split(answer, '\n');
    // The list is read when its answer is whole, and its reader did not complain without end.
    const bool whole = std::find(lines.begin(), lines.end(), list::End) != lines.end();
    if (!end.started || !whole || (end.out.stopped && !end.out.stoppedLater())) {
        return out;
    }
    out.read = true;
    // A row the reader complained of is one it passed over.
    out.damaged = end.out.complaints > 0;
    for (const std::string_view line : lines) {
        const std::vector<std::string_view> f = split(line, ' ');
        const auto field = [&f](size_t i) {
            return i < f.size() ? percentDecoded(f[i]) : std::string();
        };
        if (f[0] == list::NoHeader) {
            out.headerRead = false;
        } else if (f[0] == list::NoList) {
            out.read = false;
        } else if (f[0] == list::Damaged) {
            out.damaged = true;
        } else if (f[0] == list::Incomplete) {
            out.incomplete = field(1);
        } else if (f[0] == list::Table) {
            out.tables.push_back({field(2), uint32_t(std::strtoul(field(1).c_str(), nullptr, 10))});
        } else if (f[0] == list::LeftOut) {
            out.leftOut.push_back(field(1));
        } else if (f[0] == list::Copying) {
            out.copied = field(1);
        }
    }
    if (out.copied) {
        // The table is the second part's: what the list's reader said is not the table's.
        ChildEnd table = end;
        table.out.complaints = end.out.laterComplaints;
        table.out.laterComplaints = 0;
        table.out.stopped = end.out.stoppedLater();
        out.copiedWhy = childOutcome(table);
    }
    return out;
}

// Copies one table in a child process of its own, which opens the file anew; returns why the
// table was left out, or nothing.
std::string copyInChild(const std::string& jetPath, const TableList::Table& t,
                        const std::string& target, Log& log) {
    return childOutcome(inChild(
        [&](const ChildWork&) {
            const Mdb mdb = openJet(jetPath);
            if (!mdb) {
                throw TableFailed{"its file cannot be read"};
            }
            MdbCatalogEntry entry = entryOf(mdb.get(), t);
            copyTable(&entry, target);
        },
        log));
}

// The table of `pending` to copy next: the first one asked for that is still to copy, or the
// first in the file's order.
std::vector<TableList::Table>::iterator nextTable(std::vector<TableList::Table>& pending,
                                                  std::vector<std::string>& asked) {
    while (!asked.empty()) {
        const std::string name = asked.front();
        asked.erase(asked.begin());
        const auto it = std::find_if(pending.begin(), pending.end(),
                                     [&](const auto& t) { return sameName(t.name, name); });
        if (it != pending.end()) {
            return it;
        }
    }
    return pending.begin();
}

// Why the table copied under the name Copying cannot take its own name, or nothing once it has.
std::string giveName(sqlite3* h, const std::string& name) {
    try {
        exec(h, "ALTER TABLE " + quoteIdentifier(Copying) + " RENAME TO " + quoteIdentifier(name));
        return {};
    } catch (const Failure& e) {
        std::fprintf(stderr, "tarvo02-jet: %s\n", e.text.c_str());
        return "its name or its columns' names do not make a table";
    }
}

}  // namespace

Copied copyToSqlite(const std::string& jetHostPath, const std::string& displayPath,
                    const std::string& targetHostPath, Log& log, const CopyEvents& events) {
    std::vector<std::string> asked;
    if (events.asked) {
        asked = events.asked(true);
    }
    // Made before the list is read: the child that reads it copies the table asked for first
    // into it. Kept open to the end: the file's log stays while the program reads tables
    // already copied and the tables' processes write the others.
    const Handle h = createFile(targetHostPath);
    // A scratch file, as the tables' processes write it: no sync, also not of the change to WAL
    // mode; a table renamed is all the schema changes, with nothing else in it to keep in step.
    exec(h.get(), "PRAGMA synchronous = OFF");
    exec(h.get(), "PRAGMA journal_mode = WAL");
    exec(h.get(), "PRAGMA legacy_alter_table = ON");
    // libmdb reads the file in child processes only, under the limits of time and memory.
    const Listed listed = readList(jetHostPath, asked, targetHostPath, log);
    if (!listed.headerRead) {
        refuse(displayPath, "its header cannot be read");
    }
    if (!listed.read) {
        refuse(displayPath, "its list of tables cannot be read");
    }
    Copied copied;
    copied.incomplete = listed.incomplete;
    if (copied.incomplete.empty() && listed.damaged) {
        copied.incomplete = "its list of tables is damaged";
    }
    std::vector<LeftOut>& leftOut = copied.leftOut;
    const auto leaveOut = [&](const std::string& name, const std::string& why) {
        std::fprintf(stderr, "tarvo02-jet: table '%s' of '%s' left out: %s.\n", name.c_str(),
                     displayPath.c_str(), why.c_str());
        leftOut.push_back({name, why});
    };
    for (const std::string& name : listed.leftOut) {
        leaveOut(name, "its list of tables is damaged");
    }
    std::vector<TableList::Table> pending = listed.tables;
    if (events.listed) {
        std::vector<std::string> names;
        for (const TableList::Table& t : pending) {
            names.push_back(t.name);
        }
        events.listed(names, copied);
    }
    // A table copied: named, or left out with what the child copied in spite of its reader's
    // complaints taken out (what it left half-done was never committed).
    const auto done = [&](const std::string& name, std::string why) {
        if (why.empty()) {
            why = giveName(h.get(), name);
        }
        if (why.empty()) {
            if (events.copied) {
                events.copied(name);
            }
            return;
        }
        leaveOut(name, why);
        if (hasTable(h.get(), Copying)) {
            exec(h.get(), "DROP TABLE " + quoteIdentifier(Copying));
        }
        if (events.leftOut) {
            events.leftOut(name, why);
        }
    };
    if (listed.copied) {
        const auto it = std::find_if(pending.begin(), pending.end(),
                                     [&](const auto& t) { return t.name == *listed.copied; });
        if (it != pending.end()) {
            pending.erase(it);
            done(*listed.copied, listed.copiedWhy);
        }
    }
    while (!pending.empty()) {
        if (events.asked) {
            const std::vector<std::string> more = events.asked(false);
            asked.insert(asked.end(), more.begin(), more.end());
        }
        const auto next = nextTable(pending, asked);
        const TableList::Table table = *next;
        pending.erase(next);
        done(table.name, copyInChild(jetHostPath, table, targetHostPath, log));
    }
    return copied;
}

}  // namespace jetcopy
