#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

struct sqlite3;

// The text rules of the original database engine, offered once for every connection of this
// layer: literals, identifiers, and the functions its queries call.
namespace db {

// A text literal: "'" + text with every apostrophe doubled + "'". A text holding control
// characters (a NUL ends a statement for the engine) is an expression of the same value
// instead: "('a'||char(0)||'b')". Any text round-trips.
QString quote(const QString& text);
// An identifier in double quotes with inner double quotes doubled. This does not check the
// name; for names from outside use Connection::checkedTable/checkedField.
QString quoteIdentifier(const QString& name);

// The expression compared as text columns compare (NOCASE: ASCII letters without case) but
// over the whole text: NOCASE stops at a NUL, which would make "N\0B" and "N\0C" one value.
// "(expression) COLLATE WHOLENOCASE"; the collation is registered with the dialect. No file
// declares it, so a file stays readable elsewhere and its NOCASE indexes keep their order.
QString comparedWhole(const QString& expression);
// The expression to compare with these texts: itself while none holds a NUL (NOCASE compares
// such a text exactly, and a column's index serves), else comparedWhole(expression).
QString comparedWith(const QString& expression, const QStringList& texts);

// The one rule of every text condition: "expression = literal" and "expression in (literals)",
// letter case ignored and over the whole text (comparedWith), so texts that differ only after a
// NUL are never one value. A list of distinct values takes comparedWhole for the same reason.
QString textEquals(const QString& expression, const QString& text);
QString textIn(const QString& expression, const QStringList& texts);

// The engine's LIKE, letter case ignored: "*" and "%" match any run, "?" and "_" one character,
// "#" one digit, "[a-z]" / "[!a-z]" a character class ("[*]" a literal "*"). `escape`, when not
// null, makes the next pattern character literal.
bool likeMatch(QStringView pattern, QStringView text, QChar escape = QChar());
// A LIKE pattern that matches `text` itself: each pattern character of it ("*", "%", "?", "_",
// "#", "[") stands in a class of its own ("A_1" gives "A[_]1").
QString likeLiteral(const QString& text);

// Registers on a connection: like(pattern, text[, escape]) with the rules above (so the LIKE
// operator follows them), len, mid, left, right, ucase, lcase, val and cstr with their Basic
// meanings (positions from 1; left and right as leftstr and rightstr, which the statement
// rewriting of SqlText.h maps them to), and the collation of comparedWhole. iif and trim are
// SQLite's own.
void registerDialect(sqlite3* h);

}  // namespace db
