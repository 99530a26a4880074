/*
 * Implements Jet-style text rules on top of SQLite. It provides literal quoting that survives
 * control characters, identifier quoting, and comparison helpers that switch to the WHOLENOCASE
 * collation when a compared text holds a NUL. registerDialect installs the user functions and that
 * collation on a connection. LIKE is implemented once, as the template match, which runs over raw
 * UTF-8 bytes when both pattern and text are ASCII and over UTF-16 otherwise; likeMatch reaches
 * the same matcher from C++. The scalar functions share helpers that read arguments as UTF-8
 * QStrings and return NULL when any argument is NULL.
 */
#include "platform/db/JetSql.h"

#include <sqlite3.h>

#include <QStringList>

#include <algorithm>
#include <cmath>

namespace db {

namespace {

bool isControl(QChar c) {
    // Only category Cc counts, so tab, newline and NUL all force quote into its expression form.
    return c.category() == QChar::Other_Control;
}

// Text without control characters as a literal, apostrophes doubled.
QString quotedRun(QStringView text) {
    QString out;
    out.reserve(text.size() + 2);
    out += QLatin1Char('\'');
    for (const QChar c : text) {
        out += c;
        if (c == QLatin1Char('\'')) {
            out += c;
        }
    }
    out += QLatin1Char('\'');
    return out;
}

}  // namespace

QString quote(const QString& text) {
    // This is the usual case: a single plain literal. Empty text also takes this path and gives
    // ''.
    if (std::none_of(text.begin(), text.end(), isControl)) {
        return quotedRun(text);
    }
    // The engine reads a statement only up to a NUL, so a control character cannot stand inside
    // quotes: the text is written as its runs joined by "||", each run of control characters as
    // char(n, ...), in parentheses so that the whole stays one operand.
    QStringList runs;
    // Splits the text into maximal runs that alternate between control and other characters:
    // "x\t\ny" gives ('x'||char(9,10)||'y').
    for (qsizetype i = 0; i < text.size();) {
        const bool controls = isControl(text[i]);
        qsizetype end = i;
        while (end < text.size() && isControl(text[end]) == controls) {
            ++end;
        }
        if (controls) {
            QStringList codes;
            for (qsizetype k = i; k < end; ++k) {
                codes << QString::number(text[k].unicode());
            }
            runs << QStringLiteral("char(") + codes.join(u',') + u')';
        } else {
            runs << quotedRun(QStringView(text).mid(i, end - i));
        }
        i = end;
    }
    // A single run can only be all control characters here, and it needs no parentheses or
    // concatenation.
    return runs.size() == 1 ? runs.front() : u'(' + runs.join(QStringLiteral("||")) + u')';
}

QString comparedWhole(const QString& expression) {
    return u'(' + expression + QStringLiteral(") COLLATE WHOLENOCASE");
}

QString comparedWith(const QString& expression, const QStringList& texts) {
    // Only a NUL triggers the whole-text collation; other control characters leave the expression
    // unchanged.
    const bool nul = std::any_of(texts.begin(), texts.end(),
                                 [](const QString& text) { return text.contains(QChar(0)); });
    return nul ? comparedWhole(expression) : expression;
}

QString textEquals(const QString& expression, const QString& text) {
    return comparedWith(expression, {text}) + QStringLiteral(" = ") + quote(text);
}

QString textIn(const QString& expression, const QStringList& texts) {
    // Each text is quoted on its own, so a list can mix plain literals with char() expressions;
    // one NUL anywhere in the list switches the whole comparison to WHOLENOCASE.
    QStringList literals;
    literals.reserve(texts.size());
    for (const QString& text : texts) {
        literals << quote(text);
    }
    return comparedWith(expression, texts) + QStringLiteral(" in (") +
           literals.join(QStringLiteral(", ")) + u')';
}

QString quoteIdentifier(const QString& name) {
    // Inner double quotes are doubled: a"b becomes "a""b".
    QString inner = name;
    inner.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + inner + QLatin1Char('"');
}

namespace {

inline char32_t fold(char16_t c) {
    // ASCII folds only A to Z, without a lookup; characters beyond ASCII use Qt's case folding, so
    // É and é compare equal.
    if (c < 0x80) {
        return (c >= 'A' && c <= 'Z') ? c + 32 : c;
    }
    return QChar::toCaseFolded(char32_t(c));
}
inline char32_t fold(unsigned short c) {
    return fold(char16_t(c));
}
inline char32_t fold(unsigned char c) {
    // Bytes fold only A to Z and every other byte stays as it is, which is what wholeNoCase relies
    // on for non-ASCII UTF-8.
    return (c >= 'A' && c <= 'Z') ? c + 32 : c;
}

inline bool isDigit(char32_t c) {
    return c >= '0' && c <= '9';
}

// Matches one character against the class that starts after "[" at p; on return p points past
// the closing "]". Returns false in `wellFormed` when there is no closing bracket.
template <class C>
bool matchClass(const C*& p, const C* pe, char32_t t, bool& wellFormed) {
    // A "]" directly after "[" or "[!" is a member rather than the end, so "[]]" matches "]". A
    // "-" counts as a range only when a character other than "]" follows it ("[a-]" holds "a" and
    // "-"). The range ends are folded like the text, so "[A-Z]" matches both cases.
    const C* q = p;
    bool negate = false;
    if (q < pe && *q == '!') {
        negate = true;
        ++q;
    }
    bool hit = false;
    bool first = true;
    while (q < pe && (*q != ']' || first)) {
        first = false;
        const char32_t lo = fold(*q);
        if (q + 2 < pe && q[1] == '-' && q[2] != ']') {
            const char32_t hi = fold(q[2]);
            if (t >= lo && t <= hi) {
                hit = true;
            }
            q += 3;
        } else {
            if (t == lo) {
                hit = true;
            }
            ++q;
        }
    }
    // The pattern ran out with no closing bracket, and the caller treats the "[" as a literal.
    if (q >= pe) {
        wellFormed = false;
        return false;
    }
    wellFormed = true;
    p = q + 1;
    // negate flips the outcome: "[!0-9]" matches "x" but not "7".
    return hit != negate;
}

// Wildcard matching that backtracks to the last star only. starP and starT hold the pattern just
// after the star and the text position where the star began; on a mismatch the star takes one more
// character. For "a*c" against "abbc": a matches, the star is noted, c fails against b twice and
// the star grows each time, then c matches the last character.
template <class C>
bool match(const C* p, const C* pe, const C* t, const C* te, char32_t escape) {
    const C* starP = nullptr;
    const C* starT = nullptr;
    while (t < te) {
        if (p < pe) {
            const char32_t c = *p;
            const char32_t tc = fold(*t);
            bool ok = false;
            // An escape followed by another pattern character matches that character literally. If
            // it differs from the text character, ok stays false and the star fallback runs. An
            // escape in the last pattern position is handled as a plain character.
            if (escape && fold(*p) == escape && p + 1 < pe) {
                if (fold(p[1]) == tc) {
                    p += 2;
                    ++t;
                    continue;
                }
            } else if (c == '*' || c == '%') {
                starP = ++p;
                starT = t;
                continue;
            } else if (c == '?' || c == '_') {
                ok = true;
                ++p;
            } else if (c == '#') {
                ok = isDigit(tc);
                ++p;
            } else if (c == '[') {
                const C* q = p + 1;
                bool wellFormed = true;
                ok = matchClass(q, pe, tc, wellFormed);
                if (wellFormed) {
                    p = q;
                } else {
                    ok = tc == '[';  // an unclosed bracket stands for itself
                    ++p;
                }
            } else {
                ok = fold(*p) == tc;
                ++p;
            }
            if (ok) {
                ++t;
                continue;
            }
        }
        // With no star to fall back to, a mismatch, or a pattern used up while text remains,
        // fails.
        if (!starP) {
            return false;
        }
        p = starP;
        t = ++starT;
    }
    // The text is used up, so only trailing stars may remain: "ab*" matches "ab" but "ab?" does
    // not.
    while (p < pe && (*p == '*' || *p == '%')) {
        ++p;
    }
    return p == pe;
}

// A byte at 0x80 or above is part of a multibyte UTF-8 sequence, which rules out the byte path.
bool isAscii(const unsigned char* s, int n) {
    for (int i = 0; i < n; ++i) {
        if (s[i] >= 0x80) {
            return false;
        }
    }
    return true;
}

QString textArg(sqlite3_value* v) {
    // Reading by byte count keeps any embedded NUL in the QString.
    return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_value_text(v)),
                             sqlite3_value_bytes(v));
}

void resultText(sqlite3_context* ctx, const QString& text) {
    const QByteArray utf8 = text.toUtf8();
    // SQLITE_TRANSIENT makes SQLite take its own copy, because utf8 is freed when this returns.
    sqlite3_result_text64(ctx, utf8.constData(), utf8.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
}

bool anyNull(int argc, sqlite3_value** argv) {
    for (int i = 0; i < argc; ++i) {
        if (sqlite3_value_type(argv[i]) == SQLITE_NULL) {
            return true;
        }
    }
    return false;
}

// The LIKE operator calls like(pattern, text), so argv[0] is the pattern and argv[1] the text.
void likeFunction(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    if (anyNull(argc, argv)) {
        sqlite3_result_null(ctx);
        return;
    }
    char32_t escape = 0;
    if (argc == 3) {
        const QString e = textArg(argv[2]);
        // The escape must be exactly one UTF-16 unit; it is folded so it compares with folded
        // pattern characters.
        if (e.size() != 1) {
            sqlite3_result_error(ctx, "ESCAPE expression must be a single character", -1);
            return;
        }
        escape = fold(e[0].unicode());
    }
    const auto* p = sqlite3_value_text(argv[0]);
    const int pn = sqlite3_value_bytes(argv[0]);
    const auto* t = sqlite3_value_text(argv[1]);
    const int tn = sqlite3_value_bytes(argv[1]);
    bool hit;
    // When both strings are ASCII, decoding is skipped, and byte matching with ASCII folding gives
    // the same result as the UTF-16 path.
    if (isAscii(p, pn) && isAscii(t, tn)) {
        hit = match(p, p + pn, t, t + tn, escape);
    } else {
        const QString ps = QString::fromUtf8(reinterpret_cast<const char*>(p), pn);
        const QString ts = QString::fromUtf8(reinterpret_cast<const char*>(t), tn);
        hit = match(ps.utf16(), ps.utf16() + ps.size(), ts.utf16(), ts.utf16() + ts.size(), escape);
    }
    sqlite3_result_int(ctx, hit ? 1 : 0);
}

// NOCASE's order (ASCII letters folded to lower case, then the shorter first) over every byte.
int wholeNoCase(void*, int leftBytes, const void* left, int rightBytes, const void* right) {
    // Unlike NOCASE, this compares every byte SQLite passes, including those after a NUL, so
    // "a\0x" and "A\0y" differ at the third byte. Bytes beyond ASCII compare raw.
    const auto* l = static_cast<const unsigned char*>(left);
    const auto* r = static_cast<const unsigned char*>(right);
    for (int i = 0, n = std::min(leftBytes, rightBytes); i < n; ++i) {
        if (const int d = int(fold(l[i])) - int(fold(r[i])); d != 0) {
            return d;
        }
    }
    // When the common prefix is equal, the shorter value sorts first: "ab" before "abc".
    return leftBytes - rightBytes;
}

void lenFunction(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    if (anyNull(argc, argv)) {
        sqlite3_result_null(ctx);
        return;
    }
    // The length is counted in UTF-16 units, so a character outside the Basic Multilingual Plane
    // counts as 2.
    sqlite3_result_int64(ctx, textArg(argv[0]).size());
}

void midFunction(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    if (anyNull(argc, argv)) {
        sqlite3_result_null(ctx);
        return;
    }
    const QString s = textArg(argv[0]);
    const qint64 start = sqlite3_value_int64(argv[1]);
    // Without a count, mid takes the rest of the text: mid("abcdef", 3) gives "cdef" and
    // mid("abc", 2, 1) gives "b". A start past the end is clamped to the size and gives empty
    // text.
    const qint64 count = argc > 2 ? sqlite3_value_int64(argv[2]) : s.size();
    // A start below 1 or a negative count raises an error rather than returning empty text.
    if (start < 1 || count < 0) {
        sqlite3_result_error(ctx, "Invalid procedure call or argument", -1);
        return;
    }
    resultText(ctx, s.mid(qsizetype(qMin<qint64>(start - 1, s.size())), qsizetype(count)));
}

// left(s, n) and right(s, n); the user data tells which.
void sideFunction(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    if (anyNull(argc, argv)) {
        sqlite3_result_null(ctx);
        return;
    }
    // An n beyond the length gives the whole text, and a negative n is an error; rightstr is told
    // apart by its non-null user data.
    const qint64 n = sqlite3_value_int64(argv[1]);
    if (n < 0) {
        sqlite3_result_error(ctx, "Invalid procedure call or argument", -1);
        return;
    }
    const QString s = textArg(argv[0]);
    resultText(ctx, sqlite3_user_data(ctx) ? s.right(qsizetype(n)) : s.left(qsizetype(n)));
}

// ucase(s) and lcase(s), letters beyond ASCII included; the user data tells which.
void caseFunction(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    if (anyNull(argc, argv)) {
        sqlite3_result_null(ctx);
        return;
    }
    resultText(ctx,
               sqlite3_user_data(ctx) ? textArg(argv[0]).toUpper() : textArg(argv[0]).toLower());
}

// Val: the number at the start of a text, blanks ignored; 0 when there is none.
void valFunction(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    if (anyNull(argc, argv)) {
        sqlite3_result_null(ctx);
        return;
    }
    // Numbers pass through unchanged; only text, or anything else read as text, is scanned.
    const int type = sqlite3_value_type(argv[0]);
    if (type == SQLITE_INTEGER || type == SQLITE_FLOAT) {
        sqlite3_result_value(ctx, argv[0]);
        return;
    }
    const QString s = textArg(argv[0]);
    QString digits;
    bool seenDigit = false, seenDot = false, seenExp = false;
    // Builds a numeric string from the leading characters and skips blanks anywhere ("1 2 3" gives
    // 123). A sign is accepted only at the start or right after the exponent mark, one dot only
    // before any exponent, and an exponent only after a digit. Any other character ends the scan:
    // "12abc" gives 12 and "1.5e3x" gives 1500.
    for (const QChar c : s) {
        if (c == QLatin1Char(' ') || c == QLatin1Char('\t')) {
            continue;
        }
        if (c.isDigit() && c.unicode() < 0x80) {
            seenDigit = true;
        } else if ((c == QLatin1Char('+') || c == QLatin1Char('-')) &&
                   (digits.isEmpty() || digits.endsWith(QLatin1Char('e')))) {
        } else if (c == QLatin1Char('.') && !seenDot && !seenExp) {
            seenDot = true;
        } else if ((c == QLatin1Char('e') || c == QLatin1Char('E')) && seenDigit && !seenExp) {
            seenExp = true;
            digits += QLatin1Char('e');
            continue;
        } else {
            break;
        }
        digits += c;
    }
    // A trailing exponent mark with no digits after it is dropped: "2e" gives 2.
    if (digits.endsWith(QLatin1Char('e'))) {
        digits.chop(1);
    }
    bool ok = false;
    // An empty or sign-only string does not convert and gives 0.
    const double v = digits.toDouble(&ok);
    const double value = ok ? v : 0.0;
    // Whole values below 9e15 in magnitude come back as integers: "12.0" gives 12, while "2.5"
    // stays a real.
    if (value == std::floor(value) && std::fabs(value) < 9.0e15) {
        sqlite3_result_int64(ctx, qint64(value));
    } else {
        sqlite3_result_double(ctx, value);
    }
}

void cstrFunction(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    if (anyNull(argc, argv)) {
        sqlite3_result_null(ctx);
        return;
    }
    // A real is written with 15 significant digits, so 0.1+0.2 gives "0.3". Integers and text go
    // through SQLite's own text conversion below.
    if (sqlite3_value_type(argv[0]) == SQLITE_FLOAT) {
        resultText(ctx, QString::number(sqlite3_value_double(argv[0]), 'g', 15));
        return;
    }
    sqlite3_result_text64(ctx, reinterpret_cast<const char*>(sqlite3_value_text(argv[0])),
                          sqlite3_value_bytes(argv[0]), SQLITE_TRANSIENT, SQLITE_UTF8);
}

}  // namespace

bool likeMatch(QStringView pattern, QStringView text, QChar escape) {
    // The escape is folded once here because match compares it with folded pattern characters.
    return match(pattern.utf16(), pattern.utf16() + pattern.size(), text.utf16(),
                 text.utf16() + text.size(), escape.isNull() ? 0 : fold(escape.unicode()));
}

QString likeLiteral(const QString& text) {
    static const QString special = QStringLiteral("*%?_#[");
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        // "]" and "!" are left alone, because outside a class the matcher treats them as plain
        // characters.
        if (special.contains(c)) {
            out += QLatin1Char('[') + c + QLatin1Char(']');
        } else {
            out += c;
        }
    }
    return out;
}

void registerDialect(sqlite3* h) {
    // Static so that the pointer passed as user data stays valid for as long as the connection
    // lives; the functions only test whether it is non-null.
    static int yes = 1;
    struct Fn {
        const char* name;
        int args;
        void (*fn)(sqlite3_context*, int, sqlite3_value**);
        void* data;
    };
    // Both arities of like are registered, so LIKE with and without ESCAPE reaches likeFunction;
    // the same applies to mid with and without a count.
    const Fn functions[] = {
        {"like", 2, likeFunction, nullptr},  {"like", 3, likeFunction, nullptr},
        {"len", 1, lenFunction, nullptr},    {"mid", 2, midFunction, nullptr},
        {"mid", 3, midFunction, nullptr},    {"leftstr", 2, sideFunction, nullptr},
        {"rightstr", 2, sideFunction, &yes}, {"ucase", 1, caseFunction, &yes},
        {"lcase", 1, caseFunction, nullptr}, {"val", 1, valFunction, nullptr},
        {"cstr", 1, cstrFunction, nullptr},
    };
    for (const Fn& f : functions) {
        // SQLITE_DETERMINISTIC tells the engine that equal arguments always give equal results.
        sqlite3_create_function_v2(h, f.name, f.args, SQLITE_UTF8 | SQLITE_DETERMINISTIC, f.data,
                                   f.fn, nullptr, nullptr, nullptr);
    }
    // Only registered, never declared by a column, so the collation applies only where
    // comparedWhole writes it into a statement.
    sqlite3_create_collation_v2(h, "WHOLENOCASE", SQLITE_UTF8, nullptr, wholeNoCase, nullptr);
}

}  // namespace db
