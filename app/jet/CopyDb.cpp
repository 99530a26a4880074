/*
 * Builds SQL text in the form the program's database layer uses and wraps the SQLite C calls the
 * copy needs: creating or opening a file, preparing and running statements, and looking up a
 * table. Every engine error goes through `fail`, which turns the result code into a thrown
 * `Failure` and maps interruptions and full disks to the layer's own messages. Connections and
 * statements are held in `unique_ptr`s with SQLite's close and finalize, so a throw after they are
 * made still releases them.
 */
#include "jet/CopyDb.h"

#include <sys/stat.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "jet/HelperText.h"

namespace jetcopy {

std::string declarationOf(int type, int size) {
    switch (type) {
        case code::Memo:
            // A declared type holding "TEXT" gives text affinity; MEMO would give numeric.
            return "LONGTEXT COLLATE NOCASE";
        case code::Integer:
            return "INTEGER";
        case code::SmallInt:
            return "SMALLINT";
        case code::TinyInt:
            return "TINYINT";
        case code::Single:
            return "SINGLE";
        case code::Double:
            return "DOUBLE";
        case code::Currency:
            return "CURRENCY";
        case code::Decimal:
            return "DECIMAL";
        case code::Date:
            return "DATETIME";
        case code::YesNo:
            return "YESNO";
        // Text, and any code not listed above, becomes a sized text column; a size of zero or less
        // gives 255, while `Text` with size 50 gives "TEXT(50) COLLATE NOCASE".
        default:
            return "TEXT(" + std::to_string(size > 0 ? size : 255) + ") COLLATE NOCASE";
    }
}

// For example, a"b becomes "a""b".
std::string quoteIdentifier(std::string_view name) {
    std::string out = "\"";
    for (const char c : name) {
        out += c;
        if (c == '"') {
            out += '"';
        }
    }
    return out + '"';
}

std::string dateText(double days) {
    // The cast truncates toward zero, and the fraction is taken as a positive time of day. For
    // -1.25, `whole` is -1 and `seconds` is 21600, giving 1899-12-29 06:00:00.
    long long whole = static_cast<long long>(days);
    long long seconds = std::llround(std::fabs(days - double(whole)) * 86400.0);
    // Rounding can reach a full day, which moves the time to midnight of the next whole day.
    if (seconds >= 86400) {
        seconds -= 86400;
        whole += days < 0 ? -1 : 1;
    }
    // The proleptic Gregorian calendar's date of a day counted from 0000-03-01, in eras of 400
    // years (146,097 days); 1899-12-30 is day 693,899 of it.
    const long long z = whole + 693899;
    // Subtracting 146096 first makes the division round down for negative days.
    const long long era = (z >= 0 ? z : z - 146096) / 146097;
    const long long dayOfEra = z - era * 146097;
    const long long yearOfEra =
        (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const long long dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    // Months are counted from March (0) to February (11), so a leap day falls at the end of the
    // counted year; 153 is the number of days in five months from March on.
    const long long m = (5 * dayOfYear + 2) / 153;
    const long long d = dayOfYear - (153 * m + 2) / 5 + 1;
    const long long month = m < 10 ? m + 3 : m - 9;
    // January and February, `m` values 10 and 11, belong to the following calendar year.
    const long long year = yearOfEra + era * 400 + (month <= 2 ? 1 : 0);
    char text[128];
    std::snprintf(text, sizeof text, "%04lld-%02lld-%02lld %02lld:%02lld:%02lld", year, month, d,
                  seconds / 3600, seconds / 60 % 60, seconds % 60);
    return text;
}

void fail(sqlite3* h, int rc) {
    long number = ProviderFailure;
    std::string text = h ? sqlite3_errmsg(h) : sqlite3_errstr(rc);
    // Extended result codes are switched on in `open`, so the primary code is the low byte.
    const int primary = rc & 0xff;
    if (primary == SQLITE_INTERRUPT) {
        text = "Operation was canceled.";
    }
    // The system's error number is read only for an I/O error on a live handle. SQLITE_FULL
    // without one is reported with ENOSPC's text.
    const int system = h && primary == SQLITE_IOERR ? sqlite3_system_errno(h) : 0;
    if (primary == SQLITE_FULL || system == ENOSPC || system == EDQUOT) {
        number = DiskFull;
        text = std::strerror(system != 0 ? system : ENOSPC);
    }
    throw Failure{number, std::move(text)};
}

void exec(sqlite3* h, const std::string& sql) {
    const int rc = sqlite3_exec(h, sql.c_str(), nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        fail(h, rc);
    }
}

Statement prepare(sqlite3* h, const std::string& sql) {
    sqlite3_stmt* raw = nullptr;
    const int rc = sqlite3_prepare_v2(h, sql.c_str(), int(sql.size()), &raw, nullptr);
    // The statement is owned before `rc` is checked, so that `fail` throwing does not leak a
    // partly prepared one.
    Statement statement(raw);
    if (rc != SQLITE_OK) {
        fail(h, rc);
    }
    return statement;
}

namespace {

Handle open(const std::string& path, int flags) {
    sqlite3* raw = nullptr;
    const int rc = sqlite3_open_v2(path.c_str(), &raw, flags | SQLITE_OPEN_NOMUTEX, nullptr);
    // The handle is owned before the check, so a failed open still closes the connection when the
    // throw leaves this function.
    Handle h(raw);
    if (rc != SQLITE_OK) {
        if (flags & SQLITE_OPEN_CREATE) {
            throw Failure{ProviderFailure,
                          "Cannot create database '" + path + "': " + sqlite3_errmsg(raw) + "."};
        }
        fail(raw, rc);
    }
    sqlite3_extended_result_codes(raw, 1);
    // A locked database is retried for up to 5000 ms before the call reports busy.
    sqlite3_busy_timeout(raw, 5000);
    return h;
}

}  // namespace

Handle createFile(const std::string& path) {
    struct stat info {};
    // Any existing entry, a dangling symbolic link too, counts as existing.
    if (lstat(path.c_str(), &info) == 0) {
        throw Failure{ProviderFailure, "Database '" + path + "' already exists."};
    }
    return open(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
}

Handle openFile(const std::string& path) {
    return open(path, SQLITE_OPEN_READWRITE);
}

bool hasTable(sqlite3* h, const std::string& name) {
    const Statement find =
        prepare(h, "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?1 COLLATE NOCASE");
    // SQLITE_STATIC is enough here because `name` outlives the statement, which is finalized when
    // this function returns.
    sqlite3_bind_text(find.get(), 1, name.data(), int(name.size()), SQLITE_STATIC);
    const int rc = sqlite3_step(find.get());
    // One step is enough: a row means the table exists, and DONE means it does not.
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
        fail(h, rc);
    }
    return rc == SQLITE_ROW;
}

}  // namespace jetcopy
