#pragma once

#include <sqlite3.h>

#include <memory>
#include <string>
#include <string_view>

// The SQLite side of the copy, in the standard library: the few calls of the program's database
// layer the helper needs, written as that layer writes them (its declarations, identifiers,
// dates and errors), so that the program reads the copy as a file of its own.
// tests/app/jet/helper_rules_test.cpp holds each rule to the layer's own answers.
namespace jetcopy {

// The program's type codes of the columns the copy declares.
namespace code {
constexpr int SmallInt = 2, Integer = 3, Single = 4, Double = 5, Currency = 6, Date = 7, YesNo = 11,
              Decimal = 14, TinyInt = 17, Text = 202, Memo = 203;
}

// The declaration the program's layer writes for a type code and size.
std::string declarationOf(int code, int size);
// An identifier in double quotes with inner double quotes doubled.
std::string quoteIdentifier(std::string_view name);
// A date as the layer stores it, "yyyy-MM-dd HH:mm:ss", from Jet's days since 1899-12-30 (the
// time of day in the fraction, counted forward from its whole day also before that day), to
// the nearest second. `days` is of the years 100 to 9999.
std::string dateText(double days);

struct HandleCloser {
    void operator()(sqlite3* h) const { sqlite3_close_v2(h); }
};
using Handle = std::unique_ptr<sqlite3, HandleCloser>;

struct StatementFinalizer {
    void operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

// Throws the engine's error as the layer does: a Failure ProviderFailure with its message, a
// full disk as DiskFull with the system's reason.
[[noreturn]] void fail(sqlite3* h, int rc);
// Runs statements that return no rows.
void exec(sqlite3* h, const std::string& sql);
// One statement prepared; throws on an error.
Statement prepare(sqlite3* h, const std::string& sql);
// Creates a new empty database file; an existing one is an error.
Handle createFile(const std::string& path);
// Opens an existing database file to write; throws on an error.
Handle openFile(const std::string& path);
// Whether the database has a table of that name, letter case of ASCII ignored.
bool hasTable(sqlite3* h, const std::string& name);

}  // namespace jetcopy
