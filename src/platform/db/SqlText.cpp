/*
 * Splits SQL-like text into tokens that carry their offsets, their parenthesis depth and, for
 * quoted forms, the unquoted value and whether the closing quote was seen. rewriteDialect splices
 * replacements into the original text at token offsets. translateCriteria and translateSort
 * rebuild a condition or a sort list from allowed tokens only. singleSelect finds the clause
 * boundaries of a plain one-table SELECT.
 */
#include "platform/db/SqlText.h"

#include "platform/base/AppError.h"
#include "platform/db/JetSql.h"

namespace db::sql {

bool Token::isWord(const char* upper) const {
    return kind == Word && text.compare(QLatin1String(upper), Qt::CaseInsensitive) == 0;
}

namespace {

// '$' counts as part of a word so Basic names such as Mid$ read as one token.
bool isWordChar(QChar c) {
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$');
}

// Needs an ASCII letter, ':' and '\' or '/' at i, i+1 and i+2, not preceded by a word character,
// so "D:\Auxil" starts a path but the "D" inside "AD:\" does not.
bool startsDrivePath(const QString& s, int i) {
    if (i + 2 >= s.size() || s[i].unicode() >= 0x80 || !s[i].isLetter() ||
        s[i + 1] != QLatin1Char(':')) {
        return false;
    }
    if (s[i + 2] != QLatin1Char('\\') && s[i + 2] != QLatin1Char('/')) {
        return false;
    }
    return i == 0 || !isWordChar(s[i - 1]);
}

// Reads a quoted run starting at the opening quote; doubled closing quotes stand for one.
int readQuoted(const QString& s, int i, QChar close, QString& value, bool& closed) {
    ++i;
    while (i < s.size()) {
        if (s[i] == close) {
            // Brackets have no doubled form: "[a]]" ends at the first "]", whereas 'it''s' gives
            // it's.
            if (close != QLatin1Char(']') && i + 1 < s.size() && s[i + 1] == close) {
                value += close;
                i += 2;
                continue;
            }
            closed = true;
            return i + 1;
        }
        value += s[i++];
    }
    // Without a closing quote the run takes the rest of the text, and closed stays false for
    // callers to reject.
    closed = false;
    return i;
}

// Where the blanks and comments from i end.
int skipBlanks(const QString& s, int i) {
    const int n = int(s.size());
    while (i < n) {
        if (s[i].isSpace()) {
            ++i;
        } else if (s[i] == QLatin1Char('-') && i + 1 < n && s[i + 1] == QLatin1Char('-')) {
            while (i < n && s[i] != QLatin1Char('\n')) {
                ++i;
            }
        } else if (s[i] == QLatin1Char('/') && i + 1 < n && s[i + 1] == QLatin1Char('*')) {
            const int close = int(s.indexOf(QLatin1String("*/"), i + 2));
            i = close < 0 ? n : close + 2;
        } else {
            break;
        }
    }
    return i;
}

template <typename Pred>
int skipWhile(const QString& s, int j, Pred pred) {
    while (j < int(s.size()) && pred(s[j])) {
        ++j;
    }
    return j;
}

// A path runs to the next blank, comma or parenthesis, so "D:\Auxil\DD_X.DD_X)" ends before the
// ")".
int endOfPath(const QString& s, int i) {
    return skipWhile(s, i, [](QChar c) {
        return !c.isSpace() && c != QLatin1Char(',') && c != QLatin1Char('(') &&
               c != QLatin1Char(')');
    });
}

// Digits and points, then an exponent only when digits follow it.
int endOfNumber(const QString& s, int i) {
    const int n = int(s.size());
    int j = skipWhile(s, i, [](QChar c) { return c.isDigit() || c == QLatin1Char('.'); });
    // For "1e5" the exponent is taken; for "1e" or "1e+", j stays before the "e", which then
    // begins a Word token. Points are not counted, so "1.2.3" is a single Number.
    if (j < n && (s[j] == QLatin1Char('e') || s[j] == QLatin1Char('E'))) {
        int k = j + 1;
        if (k < n && (s[k] == QLatin1Char('+') || s[k] == QLatin1Char('-'))) {
            ++k;
        }
        if (k < n && s[k].isDigit()) {
            j = skipWhile(s, k, [](QChar c) { return c.isDigit(); });
        }
    }
    return j;
}

int endOfOperator(const QString& s, int i) {
    // Two-character operators are matched first; anything else, including a lone "!", is one
    // character.
    static const char* const twoChar[] = {"<=", ">=", "<>", "!=", "==", "||", "<<", ">>"};
    for (const char* op : twoChar) {
        if (i + 1 < int(s.size()) && s[i] == QLatin1Char(op[0]) && s[i + 1] == QLatin1Char(op[1])) {
            return i + 2;
        }
    }
    return i + 1;
}

// Reads the token at i; a bracket changes the depth that later tokens carry.
Token readToken(const QString& s, int i, int& depth) {
    const int n = int(s.size());
    const QChar c = s[i];
    // A token starts with the depth before it; only ")" replaces that with the depth after, so
    // "(a)" gives "(" depth 0, "a" depth 1 and ")" depth 0 again.
    Token t{Token::Symbol, i, i, depth, QString()};
    auto span = [&](Token::Kind kind, int end) {
        t.kind = kind;
        t.end = end;
        t.text = s.mid(i, end - i);
    };
    // Quotes are checked first, and a drive path is tried before numbers and words so "D:\x" is
    // not read as the word D.
    if (c == QLatin1Char('\'')) {
        t.kind = Token::String;
        t.end = readQuoted(s, i, c, t.text, t.closed);
    } else if (c == QLatin1Char('"') || c == QLatin1Char('`')) {
        t.kind = Token::Identifier;
        t.end = readQuoted(s, i, c, t.text, t.closed);
    } else if (c == QLatin1Char('[')) {
        t.kind = Token::Identifier;
        t.end = readQuoted(s, i, QLatin1Char(']'), t.text, t.closed);
    } else if (startsDrivePath(s, i)) {
        span(Token::Path, endOfPath(s, i));
    } else if (c.isDigit() || (c == QLatin1Char('.') && i + 1 < n && s[i + 1].isDigit())) {
        span(Token::Number, endOfNumber(s, i));
    } else if (isWordChar(c)) {
        span(Token::Word, skipWhile(s, i, isWordChar));
    } else if (c == QLatin1Char('?') || c == QLatin1Char(':') || c == QLatin1Char('@') ||
               c == QLatin1Char('$')) {
        span(Token::Parameter, skipWhile(s, i + 1, isWordChar));
    } else {
        span(Token::Symbol, endOfOperator(s, i));
        if (c == QLatin1Char('(')) {
            ++depth;
        } else if (c == QLatin1Char(')')) {
            --depth;
            t.depth = depth;
        }
    }
    return t;
}

}  // namespace

// Depth is not clamped: a stray ")" drives later tokens negative. Blanks and comments are skipped
// around every token, so they never appear in the list.
QList<Token> tokenize(const QString& s) {
    QList<Token> tokens;
    int depth = 0;
    for (int i = skipBlanks(s, 0); i < int(s.size()); i = skipBlanks(s, i)) {
        const Token t = readToken(s, i, depth);
        i = t.end;
        tokens.append(t);
    }
    return tokens;
}

// Text between replaced tokens is copied from the statement unchanged, so spacing, comments and
// literals survive; copied marks how far that copy has reached.
QString rewriteDialect(const QString& statement,
                       const std::function<QString(const QString&)>& attach) {
    const QList<Token> tokens = tokenize(statement);
    QString out;
    int copied = 0;
    auto replace = [&](const Token& t, const QString& with) {
        out += QStringView(statement).mid(copied, t.begin - copied);
        out += with;
        copied = t.end;
    };
    for (int i = 0; i < tokens.size(); ++i) {
        const Token& t = tokens[i];
        // A word after "." is a qualified member, so T.Left or T.True is left alone.
        const bool afterDot = i > 0 && tokens[i - 1].isSymbol(".");
        const bool call = i + 1 < tokens.size() && tokens[i + 1].isSymbol("(");
        // Basic's text-returning spellings (mid$, left$, ucase$) name the same functions.
        QString name = t.text;
        // Only a word before "(" loses its "$": "Mid$(x, 2)" becomes "Mid(x, 2)", while a column
        // named "Cost$" stays.
        if (t.kind == Token::Word && call && name.size() > 1 && name.endsWith(QLatin1Char('$'))) {
            name.chop(1);
        }
        const bool side = name.compare(QLatin1String("LEFT"), Qt::CaseInsensitive) == 0 ||
                          name.compare(QLatin1String("RIGHT"), Qt::CaseInsensitive) == 0;
        if (!afterDot && call && side) {
            // Keywords to SQLite (LEFT JOIN): the functions go by other names.
            replace(t, name + QStringLiteral("str"));
        } else if (!afterDot && call && name.size() != t.text.size()) {
            replace(t, name);
        } else if (t.isSymbol("*") && i == 1 && tokens[0].isWord("DELETE") &&
                   i + 1 < tokens.size() && tokens[i + 1].isWord("FROM")) {
            // "DELETE * FROM T" deletes rows as "DELETE FROM T" does.
            replace(t, QString());
        } else if (!afterDot && (t.isWord("TRUE") || t.isWord("FALSE"))) {
            replace(t, t.isWord("TRUE") ? QStringLiteral("-1") : QStringLiteral("0"));
        } else if (t.kind == Token::Identifier && t.closed && i + 1 < tokens.size() &&
                   tokens[i + 1].isSymbol(".") &&
                   (t.text.contains(QLatin1Char('\\')) || t.text.contains(QLatin1Char('/')) ||
                    t.text.contains(QLatin1Char(':')))) {
            // A closed quoted name holding a slash, backslash or colon and followed by "." names a
            // file. In "[D:\Auxil\DD_X].DD_X" the bracketed part is replaced by the quoted schema
            // attach returns, and ".DD_X" stays as written.
            replace(t, quoteIdentifier(attach(t.text)));
        } else if (t.kind == Token::Path) {
            // File and table split at the last "." after the last slash. In "D:\Auxil\DD_X.DD_X"
            // slash is 8 and dot 13, giving file "D:\Auxil\DD_X" and table "DD_X". A path with no
            // such dot, or ending in one, is left as written.
            const int dot = int(t.text.lastIndexOf(QLatin1Char('.')));
            const int slash = int(
                qMax(t.text.lastIndexOf(QLatin1Char('\\')), t.text.lastIndexOf(QLatin1Char('/'))));
            if (dot > slash && dot + 1 < t.text.size()) {
                replace(t, quoteIdentifier(attach(t.text.left(dot))) + QLatin1Char('.') +
                               quoteIdentifier(t.text.mid(dot + 1)));
            }
        }
    }
    out += QStringView(statement).mid(copied);
    return out;
}

namespace {

[[noreturn]] void badCriteria(const QString& text) {
    throw AppError(err::BadArguments, AppError::standardDescription(err::BadArguments) +
                                          QStringLiteral(" (criteria: %1)").arg(text));
}

}  // namespace

// Tokens are rebuilt one by one and joined with single spaces, so the output holds only listed
// keywords and symbols, re-quoted strings, numbers and column results. Parameters, paths and
// symbols such as "*" or ";" raise BadArguments.
QString translateCriteria(const QString& criteria,
                          const std::function<QString(const QString&)>& column) {
    static const char* const keywords[] = {"AND", "OR", "NOT",  "LIKE",
                                           "IN",  "IS", "NULL", "BETWEEN"};
    static const char* const symbols[] = {"=",  "<", ">", "<=", ">=", "<>",
                                          "!=", "(", ")", ",",  "-",  "+"};
    QStringList parts;
    const QList<Token> tokens = tokenize(criteria);
    if (tokens.isEmpty()) {
        badCriteria(criteria);
    }
    for (const Token& t : tokens) {
        // A ")" too many shows here: in "a = 1)" the ")" carries depth -1.
        if (!t.closed || t.depth < 0) {
            badCriteria(criteria);
        }
        switch (t.kind) {
            case Token::Word: {
                bool keyword = false;
                for (const char* k : keywords) {
                    if (t.isWord(k)) {
                        parts << QString::fromLatin1(k);
                        keyword = true;
                        break;
                    }
                }
                if (keyword) {
                    break;
                }
                if (t.isWord("TRUE") || t.isWord("FALSE")) {
                    parts << (t.isWord("TRUE") ? QStringLiteral("-1") : QStringLiteral("0"));
                    break;
                }
                // Any other word, even one SQL treats as a keyword such as SELECT, is passed to
                // column as a field name.
                parts << column(t.text);
                break;
            }
            case Token::Identifier:
                parts << column(t.text);
                break;
            case Token::String:
                parts << quote(t.text);
                break;
            case Token::Number:
                parts << t.text;
                break;
            case Token::Symbol: {
                bool known = false;
                for (const char* sym : symbols) {
                    if (t.isSymbol(sym)) {
                        known = true;
                        break;
                    }
                }
                if (!known) {
                    badCriteria(criteria);
                }
                parts << t.text;
                break;
            }
            default:
                badCriteria(criteria);
        }
    }
    // The per-token check catches a ")" too many; this sum catches a "(" never closed, as in "(a =
    // 1".
    int depth = 0;
    for (const Token& t : tokens) {
        depth += t.isSymbol("(") ? 1 : t.isSymbol(")") ? -1 : 0;
    }
    if (depth != 0) {
        badCriteria(criteria);
    }
    return parts.join(QLatin1Char(' '));
}

// "F1, F2 DESC" becomes column("F1") then column("F2") plus " DESC". A term without a direction
// gets none, repeated or trailing commas are skipped, and an empty text gives an empty list
// without error.
QString translateSort(const QString& sort, const std::function<QString(const QString&)>& column) {
    QStringList terms;
    const QList<Token> tokens = tokenize(sort);
    int i = 0;
    while (i < tokens.size()) {
        if (tokens[i].isSymbol(",")) {
            ++i;
            continue;
        }
        const Token& name = tokens[i];
        if ((name.kind != Token::Word && name.kind != Token::Identifier) || !name.closed) {
            badCriteria(sort);
        }
        QString term = column(name.text);
        ++i;
        if (i < tokens.size() && (tokens[i].isWord("ASC") || tokens[i].isWord("DESC"))) {
            term += tokens[i].isWord("DESC") ? QStringLiteral(" DESC") : QStringLiteral(" ASC");
            ++i;
        }
        // After a name and an optional direction only a comma may follow, so "F1 F2" or "F1 DESC
        // x" is refused.
        if (i < tokens.size() && !tokens[i].isSymbol(",")) {
            badCriteria(sort);
        }
        terms << term;
    }
    return terms.join(QStringLiteral(", "));
}

// Only depth-0 words are examined, so anything inside parentheses, such as a subquery, neither
// marks a clause nor is refused.
std::optional<SingleSelect> singleSelect(const QString& statement) {
    const QList<Token> tokens = tokenize(statement);
    if (tokens.isEmpty() || !tokens[0].isWord("SELECT")) {
        return std::nullopt;
    }
    static const char* const refused[] = {
        "DISTINCT", "ALL",    "GROUP", "HAVING", "LIMIT",   "UNION", "INTERSECT", "EXCEPT", "JOIN",
        "WINDOW",   "VALUES", "WITH",  "INTO",   "NATURAL", "CROSS", "INDEXED",   "NOT"};
    int from = -1, where = -1, order = -1;
    for (int i = 1; i < tokens.size(); ++i) {
        const Token& t = tokens[i];
        if (t.depth != 0 || t.kind != Token::Word) {
            continue;
        }
        for (const char* word : refused) {
            // Refused words are checked only until both FROM and WHERE are found, so a NOT in the
            // condition is allowed. The last branch still refuses UNION, LIMIT, GROUP, HAVING,
            // INTERSECT, EXCEPT and WINDOW anywhere.
            if (t.isWord(word) && !(from >= 0 && where >= 0)) {
                return std::nullopt;  // a refused word before the WHERE clause
            }
        }
        if (from < 0 && t.isWord("FROM")) {
            from = i;
        } else if (from >= 0 && where < 0 && order < 0 && t.isWord("WHERE")) {
            where = i;
        } else if (from >= 0 && t.isWord("ORDER") && i + 1 < tokens.size() &&
                   tokens[i + 1].isWord("BY")) {
            // ORDER counts only when BY follows it, and a WHERE after ORDER BY is not taken as the
            // WHERE clause.
            order = i;
        } else if (t.isWord("UNION") || t.isWord("LIMIT") || t.isWord("GROUP") ||
                   t.isWord("HAVING") || t.isWord("INTERSECT") || t.isWord("EXCEPT") ||
                   t.isWord("WINDOW")) {
            return std::nullopt;
        }
    }
    if (from < 0) {
        return std::nullopt;
    }
    const int fromEnd = where >= 0 ? where : order >= 0 ? order : int(tokens.size());
    QList<Token> spec = tokens.mid(from + 1, fromEnd - from - 1);
    auto isName = [](const Token& t) {
        return (t.kind == Token::Word || t.kind == Token::Identifier) && t.closed;
    };
    int n = 0;
    SingleSelect s;
    // "Db.T" gives schema "Db" and table "T"; a lone name gives only the table.
    if (spec.size() >= 3 && isName(spec[0]) && spec[1].isSymbol(".") && isName(spec[2])) {
        s.schema = spec[0].text;
        n = 3;
    } else if (!spec.isEmpty() && isName(spec[0])) {
        n = 1;
    } else {
        return std::nullopt;
    }
    s.table = spec[n - 1].text;
    s.tableSpec = statement.mid(spec[0].begin, spec[n - 1].end - spec[0].begin);
    s.qualifier = s.tableSpec;
    if (n < spec.size() && spec[n].isWord("AS")) {
        ++n;
    }
    if (n < spec.size()) {
        // At most one name may follow the table, with or without AS, so "T x y" or "T, U" is
        // refused.
        if (!isName(spec[n]) || n + 1 != spec.size()) {
            return std::nullopt;
        }
        s.qualifier = statement.mid(spec[n].begin, spec[n].end - spec[n].begin);
    }
    // Text from the start of token first up to the start of token end, trimmed; empty when the
    // range holds no tokens.
    const auto textBetween = [&](int first, int end) {
        if (first >= tokens.size() || first >= end) {
            return QString();
        }
        const int stop = end < tokens.size() ? tokens[end].begin : int(statement.size());
        return statement.mid(tokens[first].begin, stop - tokens[first].begin).trimmed();
    };
    // For "SELECT * FROM Db.T AS x WHERE a = 1": selectList "*", from "Db.T AS x", tableSpec
    // "Db.T", qualifier "x", where "a = 1".
    s.selectList = textBetween(1, from);
    s.from = statement.mid(spec[0].begin, spec.last().end - spec[0].begin);
    s.where =
        where >= 0 ? textBetween(where + 1, order >= 0 ? order : int(tokens.size())) : QString();
    s.orderBy = order >= 0 ? textBetween(order + 2, int(tokens.size())) : QString();
    return s;
}

}  // namespace db::sql
