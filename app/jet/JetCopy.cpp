#include "jet/JetCopy.h"

#include <mdbtools.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDateTime>
#include <QFile>
#include <QStringList>
#include <QTimeZone>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "platform/base/AppError.h"
#include "platform/db/FieldType.h"
#include "platform/db/JetSql.h"
#include "platform/db/Sqlite.h"
#include "platform/db/jet/ReadableCopy.h"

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

struct Free {
    void operator()(void* p) const { std::free(p); }
};

// Why a table was left out, in the program's words; the reader's or engine's own text goes to
// the log beside it.
struct TableFailed {
    QString why;
};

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
    int code = db::type::Text;
    int size = 255;
    std::vector<char> bound;
    int boundLength = 0;
};

Plan planFor(MdbHandle* mdb, MdbColumn* c) {
    using namespace db::type;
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
        default: {
            // Jet 4 gives a text column's size in bytes of UCS-2.
            const int chars = IS_JET3(mdb) ? c->col_size : c->col_size / 2;
            p.read = Read::Text, p.code = Text, p.size = chars > 0 ? chars : 255;
        }
    }
    return p;
}

// A date as the layer stores it: days since 1899-12-30 in the whole part, the time of day in
// the fraction, also for days before that.
QByteArray dateText(double days) {
    static const QDateTime epoch(QDate(1899, 12, 30), QTime(0, 0), QTimeZone::utc());
    if (!std::isfinite(days) || std::fabs(days) > 3.0e6) {
        return {};
    }
    qint64 whole = qint64(days);
    qint64 seconds = qint64(std::llround(std::fabs(days - double(whole)) * 86400.0));
    if (seconds >= 86400) {
        seconds -= 86400;
        whole += days < 0 ? -1 : 1;
    }
    return epoch.addDays(whole)
        .addSecs(seconds)
        .toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))
        .toLatin1();
}

db::sqlite::Handle openTarget(const QString& path) {
    sqlite3* raw = nullptr;
    const int rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &raw,
                                   SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    db::sqlite::Handle h(raw);
    if (rc != SQLITE_OK) {
        db::sqlite::fail(raw, rc, path);
    }
    // A scratch file: nothing to keep through a crash of the machine, but a journal, so that a
    // table whose reader dies half-way is rolled back.
    db::sqlite::exec(h.get(), QStringLiteral("PRAGMA synchronous = OFF"));
    return h;
}

void bindOrFail(sqlite3* h, int rc) {
    if (rc != SQLITE_OK) {
        db::sqlite::fail(h, rc);
    }
}

// Whether the variable-length column `index` of the row just fetched is Null rather than
// empty: libmdb gives both as a value of no bytes, so the row is cracked again for its mask.
class NullMask {
  public:
    explicit NullMask(MdbTableDef* t) : m_table(t), m_fields(t->num_cols) {}
    void nextRow() { m_read = false; }
    bool isNull(unsigned index) {
        if (!m_read) {
            m_read = true;
            MdbHandle* mdb = m_table->entry->mdb;
            int start = 0;
            size_t size = 0;
            m_ok = m_table->cur_row > 0 &&
                   mdb_find_row(mdb, int(m_table->cur_row) - 1, &start, &size) == 0 &&
                   mdb_crack_row(m_table, start & 0x1FFF, size, m_fields.data()) >= 0;
        }
        return !m_ok || index >= m_fields.size() || m_fields[index].is_null;
    }

  private:
    MdbTableDef* m_table;
    std::vector<MdbField> m_fields;
    bool m_read = false;
    bool m_ok = false;
};

// Runs in the table's own process: the table's definition, then its rows in stored order, in
// one transaction of the copy.
void copyTable(MdbCatalogEntry* entry, const QString& target) {
    MdbHandle* mdb = entry->mdb;
    TableDef table(mdb_read_table(entry));
    if (!table) {
        throw TableFailed{QStringLiteral("its definition is damaged")};
    }
    if (!mdb_read_columns(table.get()) || table->num_cols == 0) {
        throw TableFailed{QStringLiteral("its columns cannot be read")};
    }
    std::vector<Plan> plans;
    QStringList declarations;
    QStringList marks;
    // Reserved: libmdb keeps pointers to the bound buffers and lengths.
    plans.reserve(table->num_cols);
    for (unsigned i = 0; i < table->num_cols; ++i) {
        auto* c = static_cast<MdbColumn*>(g_ptr_array_index(table->columns, i));
        Plan& p = plans.emplace_back(planFor(mdb, c));
        if (p.read == Read::YesNo || p.read == Read::Money || p.read == Read::Text) {
            p.bound.assign(mdb->bind_size, '\0');
            mdb_bind_column(table.get(), int(i) + 1, p.bound.data(), &p.boundLength);
        }
        declarations << db::quoteIdentifier(QString::fromUtf8(c->name)) + QLatin1Char(' ') +
                            db::declarationOf(p.code, p.size);
        marks << QStringLiteral("?");
    }
    const QString name = db::quoteIdentifier(QString::fromUtf8(entry->object_name));
    auto h = openTarget(target);
    db::sqlite::exec(h.get(), QStringLiteral("BEGIN"));
    try {
        db::sqlite::exec(h.get(), QStringLiteral("CREATE TABLE %1 (%2)")
                                      .arg(name, declarations.join(QStringLiteral(", "))));
    } catch (const AppError& e) {
        std::fprintf(stderr, "tarvo02-jet: %s\n", e.description().toUtf8().constData());
        throw TableFailed{QStringLiteral("its name or its columns' names do not make a table")};
    }
    db::sqlite::Statement insert(
        h.get(),
        QStringLiteral("INSERT INTO %1 VALUES (%2)").arg(name, marks.join(QLatin1Char(','))));
    sqlite3_stmt* st = insert.get();
    std::vector<char> chunk(std::max<size_t>(mdb->bind_size, MDB_PGSIZE));
    std::vector<char> converted;
    NullMask mask(table.get());
    mdb_rewind_table(table.get());
    while (mdb_fetch_row(table.get())) {
        mask.nextRow();
        const unsigned char* page = mdb->pg_buf;
        for (unsigned i = 0; i < plans.size(); ++i) {
            Plan& p = plans[i];
            MdbColumn* c = p.column;
            const int at = int(i) + 1;
            const int start = c->cur_value_start;
            const int length = c->cur_value_len;
            int rc = SQLITE_OK;
            if (p.read == Read::YesNo) {
                rc = sqlite3_bind_int(st, at, p.bound[0] == '1' ? -1 : 0);
            } else if (length <= 0 && (c->is_fixed || mask.isNull(i))) {
                rc = sqlite3_bind_null(st, at);
            } else if (length <= 0) {
                rc = p.read == Read::LongBytes || p.read == Read::Bytes
                         ? sqlite3_bind_zeroblob(st, at, 0)
                         : sqlite3_bind_text(st, at, "", 0, SQLITE_STATIC);
            } else {
                switch (p.read) {
                    case Read::Byte:
                        rc = sqlite3_bind_int(st, at, mdb_get_byte(mdb->pg_buf, start));
                        break;
                    case Read::Int16:
                        rc = sqlite3_bind_int(st, at, qint16(mdb_get_int16(mdb->pg_buf, start)));
                        break;
                    case Read::Int32:
                        rc = sqlite3_bind_int64(st, at, qint32(mdb_get_int32(mdb->pg_buf, start)));
                        break;
                    case Read::Single:
                        rc = sqlite3_bind_double(st, at, mdb_get_single(mdb->pg_buf, start));
                        break;
                    case Read::Double:
                        rc = sqlite3_bind_double(st, at, mdb_get_double(mdb->pg_buf, start));
                        break;
                    case Read::Date: {
                        const QByteArray text = dateText(mdb_get_double(mdb->pg_buf, start));
                        rc = text.isEmpty() ? sqlite3_bind_null(st, at)
                                            : sqlite3_bind_text(st, at, text.constData(),
                                                                int(text.size()), SQLITE_TRANSIENT);
                        break;
                    }
                    case Read::Money:
                        rc = sqlite3_bind_double(st, at, std::strtod(p.bound.data(), nullptr));
                        break;
                    case Read::Text:
                        rc =
                            sqlite3_bind_text(st, at, p.bound.data(), p.boundLength, SQLITE_STATIC);
                        break;
                    case Read::Bytes:
                        rc = sqlite3_bind_blob(st, at, page + start, length, SQLITE_STATIC);
                        break;
                    case Read::LongText:
                    case Read::LongBytes: {
                        if (length < MDB_MEMO_OVERHEAD) {
                            throw TableFailed{QStringLiteral("a long value is cut short")};
                        }
                        // The long-value reader takes the value's header from the bound buffer
                        // and reads the pages into it.
                        std::memcpy(chunk.data(), page + start, MDB_MEMO_OVERHEAD);
                        c->bind_ptr = chunk.data();
                        size_t size = 0;
                        std::unique_ptr<void, Free> raw(mdb_ole_read_full(mdb, c, &size));
                        c->bind_ptr = nullptr;
                        if (!raw) {
                            throw TableFailed{QStringLiteral("a long value cannot be read")};
                        }
                        if (p.read == Read::LongBytes) {
                            rc = sqlite3_bind_blob64(st, at, raw.get(), size, SQLITE_TRANSIENT);
                        } else {
                            // UCS-2 or a code page into UTF-8: at most three bytes a byte.
                            converted.resize(3 * size + 16);
                            mdb_unicode2ascii(mdb, static_cast<const char*>(raw.get()), size,
                                              converted.data(), converted.size());
                            rc = sqlite3_bind_text(st, at, converted.data(),
                                                   int(std::strlen(converted.data())),
                                                   SQLITE_TRANSIENT);
                        }
                        break;
                    }
                    case Read::YesNo:
                        break;
                }
            }
            bindOrFail(h.get(), rc);
        }
        if (sqlite3_step(st) != SQLITE_DONE) {
            db::sqlite::fail(h.get(), sqlite3_errcode(h.get()));
        }
        sqlite3_reset(st);
    }
    db::sqlite::exec(h.get(), QStringLiteral("COMMIT"));
}

[[noreturn]] void refuse(const QString& displayPath, const QString& why) {
    throw db::jet::damagedFileError(displayPath, why);
}

QString readAll(int fd) {
    QByteArray bytes;
    char buffer[4096];
    for (;;) {
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n > 0) {
            bytes.append(buffer, n);
        } else if (n == 0 || errno != EINTR) {
            break;
        }
    }
    return QString::fromUtf8(bytes);
}

// Copies one table in a child process; returns why it was left out, or nothing.
QString copyInChild(MdbCatalogEntry* entry, const QString& target) {
    int channel[2];
    if (pipe(channel) != 0) {
        return QStringLiteral("no process could be started to read it");
    }
    const pid_t parent = getpid();
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child == 0) {
        close(channel[0]);
        // Stopped with the helper, whatever stops it.
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (getppid() != parent) {
            _exit(1);
        }
        QByteArray why;
        try {
            copyTable(entry, target);
            _exit(0);
        } catch (const TableFailed& e) {
            why = e.why.toUtf8();
        } catch (const AppError& e) {
            std::fprintf(stderr, "tarvo02-jet: %s\n", e.description().toUtf8().constData());
            why = "its rows cannot be copied";
        } catch (const std::exception& e) {
            std::fprintf(stderr, "tarvo02-jet: %s\n", e.what());
            why = "its rows cannot be copied";
        }
        [[maybe_unused]] const ssize_t n = write(channel[1], why.constData(), size_t(why.size()));
        _exit(3);
    }
    close(channel[1]);
    if (child < 0) {
        close(channel[0]);
        return QStringLiteral("no process could be started to read it");
    }
    const QString why = readAll(channel[0]);
    close(channel[0]);
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0) {
        return {};
    }
    if (!why.isEmpty()) {
        return why;
    }
    if (WIFSIGNALED(status) && (WTERMSIG(status) == SIGXCPU || WTERMSIG(status) == SIGKILL)) {
        return QStringLiteral("reading it took too long");
    }
    return QStringLiteral("its reader stopped on it");
}

}  // namespace

std::vector<LeftOut> copyToSqlite(const QString& jetHostPath, const QString& displayPath,
                                  const QString& targetHostPath) {
    Mdb mdb(mdb_open(QFile::encodeName(jetHostPath).constData(), MDB_NOFLAGS));
    if (!mdb) {
        refuse(displayPath, QStringLiteral("its header cannot be read"));
    }
    mdb_set_bind_size(mdb.get(), MDB_BIND_SIZE);
    mdb_set_boolean_fmt_numbers(mdb.get());
    // Every Jet file lists its own system tables: an empty list is one that could not be read.
    if (!mdb_read_catalog(mdb.get(), MDB_TABLE) || mdb->num_catalog == 0) {
        refuse(displayPath, QStringLiteral("its list of tables cannot be read"));
    }
    std::vector<MdbCatalogEntry*> tables;
    for (unsigned i = 0; i < mdb->num_catalog; ++i) {
        auto* entry = static_cast<MdbCatalogEntry*>(g_ptr_array_index(mdb->catalog, i));
        if (entry->object_type == MDB_TABLE && mdb_is_user_table(entry)) {
            tables.push_back(entry);
        }
    }
    db::sqlite::createFile(targetHostPath);
    std::vector<LeftOut> leftOut;
    for (MdbCatalogEntry* entry : tables) {
        const QString why = copyInChild(entry, targetHostPath);
        if (why.isEmpty()) {
            continue;
        }
        const QString name = QString::fromUtf8(entry->object_name);
        std::fprintf(stderr, "tarvo02-jet: table '%s' of '%s' left out: %s.\n",
                     name.toUtf8().constData(), displayPath.toUtf8().constData(),
                     why.toUtf8().constData());
        leftOut.push_back({name, why});
        // The first read rolls back what the child left half-done.
        auto h = openTarget(targetHostPath);
        db::sqlite::exec(h.get(), QStringLiteral("SELECT count(*) FROM sqlite_master"));
    }
    return leftOut;
}

}  // namespace jetcopy
