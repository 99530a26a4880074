/*
 * Parses a record selection formula into a tree of Nodes and tests rows against it. Parser is a
 * recursive descent over the text with one shared position, m_pos: a conjunction is terms joined
 * by "and", and a term is either a bracketed conjunction or operand, comparison, operand. Field
 * references are turned into column indexes while parsing, so matching only indexes the row.
 * Node::matches compares both operands as text and stops a conjunction at its first false term. A
 * Selection with no root matches every row.
 */
#include "platform/report/Selection.h"

#include "platform/base/AppError.h"
#include "platform/db/JetSql.h"

namespace report {

namespace {

// An operand is either a column index that FieldIndex::find resolved at parse time, or a literal.
struct Operand {
    int field = -1;  // -1: the literal
    QString literal;

    // False for a Null field.
    bool value(const Record& row, QString& out) const {
        if (field < 0) {
            out = literal;
            return true;
        }
        // Values compare as their text, so an int field holding 10 does not equal '10.0'.
        const QVariant& v = row[size_t(field)];
        if (v.isNull()) {
            return false;
        }
        out = v.toString();
        return true;
    }
};

enum class Op { Equal, NotEqual, Like };

// The formula's "*" is the only wildcard: every other character the engine's LIKE would read
// as a pattern is made literal.
QString LikePattern(const QString& formulaPattern, QChar escape) {
    // The escape character itself is in this check too. For example, "50%*" becomes "50\%*" with
    // '\' as the escape: the '%' turns literal and the '*' stays a wildcard.
    static const QString special = QStringLiteral("%?_#[");
    QString pattern;
    // Doubling the size covers the worst case, where every character gets an escape.
    pattern.reserve(formulaPattern.size() * 2);
    for (const QChar c : formulaPattern) {
        if (c == escape || special.contains(c)) {
            pattern += escape;
        }
        pattern += c;
    }
    return pattern;
}

}  // namespace

struct Selection::Node {
    // A comparison when `all` is empty, else the conjunction of `all`.
    std::vector<std::unique_ptr<Node>> all;
    Operand left, right;
    Op op = Op::Equal;

    bool matches(const Record& row) const {
        if (!all.empty()) {
            for (const auto& node : all) {
                if (!node->matches(row)) {
                    return false;
                }
            }
            return true;
        }
        QString a, b;
        // A Null on either side makes every comparison false, "<>" included.
        if (!left.value(row, a) || !right.value(row, b)) {
            return false;
        }
        constexpr QChar escape = QLatin1Char('\\');
        switch (op) {
            case Op::Equal:
                return a.compare(b, Qt::CaseInsensitive) == 0;
            case Op::NotEqual:
                return a.compare(b, Qt::CaseInsensitive) != 0;
            case Op::Like:
                // The right operand is the pattern and the left is the text it must match.
                return db::likeMatch(LikePattern(b, escape), a, escape);
        }
        // A valid Op never reaches this line; it only gives the function a return on every path.
        return false;
    }
};

namespace {

// The parser keeps references to the text, fields and table, so it must not outlive them; parse()
// only uses it as a temporary.
class Parser {
  public:
    Parser(const QString& text, const FieldIndex& fields, const QString& defaultTable)
        : m_text(text), m_fields(fields), m_table(defaultTable) {}

    std::unique_ptr<Selection::Node> formula() {
        auto node = conjunction();
        skipBlanks();
        // Anything left after a whole conjunction is an error, and the message quotes up to 12
        // characters from that point.
        if (m_pos < m_text.size()) {
            fail(QStringLiteral("unexpected \"%1\"").arg(m_text.mid(m_pos, 12)));
        }
        return node;
    }

  private:
    // The position is shown 1-based, and the whole formula follows the message.
    [[noreturn]] void fail(const QString& why) const {
        throw AppError(err::SyntaxError,
                       QStringLiteral("Error in the record selection formula at character "
                                      "%1: %2.\n%3")
                           .arg(m_pos + 1)
                           .arg(why, m_text));
    }

    void skipBlanks() {
        while (m_pos < m_text.size() && m_text[m_pos].isSpace()) {
            ++m_pos;
        }
    }

    // The word at the position, if any (letters only), without moving.
    QString peekWord() {
        // This moves m_pos past blanks but not past the word.
        skipBlanks();
        qsizetype end = m_pos;
        while (end < m_text.size() && m_text[end].isLetter()) {
            ++end;
        }
        return m_text.mid(m_pos, end - m_pos);
    }

    bool takeWord(QLatin1StringView word) {
        const QString w = peekWord();
        // The whole letter run must match, so "android" is not taken as "and".
        if (w.compare(word, Qt::CaseInsensitive) != 0) {
            return false;
        }
        m_pos += w.size();
        return true;
    }

    std::unique_ptr<Selection::Node> conjunction() {
        auto node = std::make_unique<Selection::Node>();
        node->all.push_back(term());
        while (takeWord(QLatin1StringView("and"))) {
            node->all.push_back(term());
        }
        // A conjunction of one term gives back that term, so a plain comparison gets no wrapper
        // node.
        if (node->all.size() == 1) {
            return std::move(node->all.front());
        }
        return node;
    }

    std::unique_ptr<Selection::Node> term() {
        skipBlanks();
        // A parenthesis starts a nested conjunction, which must end with ")".
        if (m_pos < m_text.size() && m_text[m_pos] == QLatin1Char('(')) {
            ++m_pos;
            auto node = conjunction();
            skipBlanks();
            if (m_pos >= m_text.size() || m_text[m_pos] != QLatin1Char(')')) {
                fail(QStringLiteral("\")\" expected"));
            }
            ++m_pos;
            return node;
        }
        auto node = std::make_unique<Selection::Node>();
        node->left = operand();
        node->op = comparison();
        node->right = operand();
        return node;
    }

    Op comparison() {
        skipBlanks();
        if (m_text.mid(m_pos, 2) == QLatin1String("<>")) {
            m_pos += 2;
            return Op::NotEqual;
        }
        if (m_pos < m_text.size() && m_text[m_pos] == QLatin1Char('=')) {
            ++m_pos;
            return Op::Equal;
        }
        // Because whole words are compared, "likes" is not read as "like".
        if (takeWord(QLatin1StringView("like"))) {
            return Op::Like;
        }
        // fail() never returns, so no return value follows.
        fail(QStringLiteral("\"=\", \"<>\" or \"like\" expected"));
    }

    Operand operand() {
        skipBlanks();
        if (m_pos >= m_text.size()) {
            fail(QStringLiteral("a field or a text expected"));
        }
        const QChar c = m_text[m_pos];
        Operand result;
        if (c == QLatin1Char('{')) {
            // m_pos stays on "{" until the name resolves, so a failure here reports the brace's
            // position.
            const qsizetype end = m_text.indexOf(QLatin1Char('}'), m_pos);
            if (end < 0) {
                fail(QStringLiteral("\"}\" missing"));
            }
            const QString reference = m_text.mid(m_pos + 1, end - m_pos - 1).trimmed();
            // A bare name without a table is looked up in the default table.
            result.field = m_fields.find(reference, m_table);
            if (result.field < 0) {
                fail(QStringLiteral("no field {%1}").arg(reference));
            }
            m_pos = end + 1;
        } else if (c == QLatin1Char('\'')) {
            ++m_pos;
            for (;;) {
                if (m_pos >= m_text.size()) {
                    fail(QStringLiteral("closing quote missing"));
                }
                const QChar t = m_text[m_pos++];
                if (t != QLatin1Char('\'')) {
                    result.literal += t;
                } else if (m_pos < m_text.size() && m_text[m_pos] == QLatin1Char('\'')) {
                    result.literal += t;
                    ++m_pos;
                } else {
                    break;
                }
            }
        } else {
            fail(QStringLiteral("a field or a text expected"));
        }
        return result;
    }

    const QString& m_text;
    const FieldIndex& m_fields;
    const QString& m_table;
    qsizetype m_pos = 0;
};

}  // namespace

Selection::Selection() = default;
Selection::~Selection() = default;
Selection::Selection(Selection&&) noexcept = default;
Selection& Selection::operator=(Selection&&) noexcept = default;

Selection Selection::parse(const QString& formula, const FieldIndex& fields,
                           const QString& defaultTable) {
    Selection result;
    // An empty or blank formula leaves m_root null, and matches() then accepts every row.
    if (!formula.trimmed().isEmpty()) {
        result.m_root = Parser(formula, fields, defaultTable).formula();
    }
    return result;
}

bool Selection::matches(const Record& row) const {
    return !m_root || m_root->matches(row);
}

}  // namespace report
