#include "platform/convert/TextWriter.h"

#include <QIODevice>

namespace convert {

namespace {

// A number variable whose value is not written as a number is quoted like a text, so a
// comma in it can never start a new field.
bool looksNumeric(const QString& text) {
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (!((u >= '0' && u <= '9') || u == '-' || u == '+' || u == '.' || u == 'e' || u == 'E')) {
            return false;
        }
    }
    return true;
}

}  // namespace

void TextWriter::begin(QIODevice&, const output::OutputTable&) {
    m_quoted.clear();
    for (const Variable& var : variables()) {
        m_quoted.push_back(var.type != vartype::Number);
    }
}

void TextWriter::row(QIODevice& out, const output::OutputRow& cells) {
    m_line.clear();
    for (size_t c = 0; c < m_quoted.size(); ++c) {
        if (c > 0) {
            m_line += QLatin1Char(',');
        }
        const QString text = c < cells.size() ? cells[c].toString() : QString();
        if (!m_quoted[c] && looksNumeric(text)) {
            m_line += text;
            continue;
        }
        m_line += QLatin1Char('"');
        if (text.contains(QLatin1Char('"'))) {
            QString doubled = text;
            doubled.replace(QLatin1Char('"'), QLatin1String("\"\""));
            m_line += doubled;
        } else {
            m_line += text;
        }
        m_line += QLatin1Char('"');
    }
    m_line += QLatin1String("\r\n");
    out.write(m_line.toUtf8());
}

void TextWriter::end(QIODevice&) {}

}  // namespace convert
