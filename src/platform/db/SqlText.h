#pragma once

#include <QList>
#include <QString>
#include <functional>
#include <optional>

// Reading statement and criteria texts token by token, so that literals, quoted names and
// comments are never mistaken for the parts that get rewritten or checked.
namespace db::sql {

struct Token {
    enum Kind {
        Word,        // a bare word: keyword or name
        Number,      // 12, 1.5e3
        String,      // '...': text holds the value, apostrophes undoubled
        Identifier,  // "...", [...] or `...`: text holds the name
        Path,        // an unbracketed drive path such as D:\Auxil\DD_X.DD_X
        Symbol,      // operators and punctuation
        Parameter,   // ?, ?1, :name, @name, $name
    };
    Kind kind;
    int begin;  // offsets into the statement text
    int end;
    int depth;  // parenthesis depth before the token
    QString text;
    bool closed = true;  // false for a string or quoted name without its closing quote

    bool isWord(const char* upper) const;
    bool isSymbol(const char* s) const { return kind == Symbol && text == QLatin1String(s); }
};

QList<Token> tokenize(const QString& text);

// The dialect's forms that SQLite does not read: TRUE/FALSE as -1/0, Left(...)/Right(...) as
// leftstr/rightstr (LEFT and RIGHT are keywords to SQLite), and a table of another
// database file named by its path ("[D:\Auxil\DD_X].DD_X", "D:\Auxil\DD_X.DD_X"), whose file
// `attach` makes reachable under the schema name it returns.
QString rewriteDialect(const QString& statement,
                       const std::function<QString(const QString& fileReference)>& attach);

// A criteria text (Find, Filter) as an SQL condition. Only field names, literals, comparison
// operators, LIKE, IN, IS [NOT] NULL, BETWEEN, AND, OR, NOT and parentheses are accepted;
// each field name goes through `column`, which returns its SQL expression (and throws 3265 for
// a name that is not a field). Anything else raises 3001.
QString translateCriteria(const QString& criteria,
                          const std::function<QString(const QString& field)>& column);
// A sort text "F1 ASC, F2 DESC" as an ORDER BY list; empty parts are skipped.
QString translateSort(const QString& sort,
                      const std::function<QString(const QString& field)>& column);

// The parts of a "SELECT list FROM [schema.]table [[AS] alias] [WHERE ...] [ORDER BY ...]";
// nothing for any other statement (joins, grouping, DISTINCT, compound selects, LIMIT).
struct SingleSelect {
    QString selectList, from, tableSpec, table, schema, qualifier, where, orderBy;
};
std::optional<SingleSelect> singleSelect(const QString& statement);

}  // namespace db::sql
