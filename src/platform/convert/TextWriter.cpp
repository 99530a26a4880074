#include "platform/convert/TextWriter.h"

#include <QIODevice>
#include <QStringEncoder>
#include <algorithm>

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

// Rows are handed to the file in blocks of about this size: a write per row costs more than
// the row.
constexpr qsizetype BlockSize = 64 * 1024;

// Appends the text in UTF-8 without a temporary array per value.
void appendUtf8(QByteArray& out, const QString& text) {
    const qsizetype at = out.size();
    out.resize(at + text.size() * 3);
    QStringEncoder encoder(QStringConverter::Utf8);
    char* end = encoder.appendToBuffer(out.data() + at, text);
    out.resize(end - out.constData());
}

}  // namespace

void TextWriter::begin(QIODevice&, const output::OutputTable&) {
    m_quoted.clear();
    for (const Variable& var : variables()) {
        m_quoted.push_back(var.type != vartype::Number);
    }
    m_buffer.clear();
    m_buffer.reserve(BlockSize + 4096);
}

void TextWriter::row(QIODevice& out, const output::OutputRow& cells) {
    for (size_t c = 0; c < m_quoted.size(); ++c) {
        if (c > 0) {
            m_buffer.append(',');
        }
        const QString text = c < cells.size() ? cells[c].toString() : QString();
        if (!m_quoted[c] && looksNumeric(text)) {
            appendUtf8(m_buffer, text);
            continue;
        }
        m_buffer.append('"');
        if (text.contains(QLatin1Char('"'))) {
            QString doubled = text;
            doubled.replace(QLatin1Char('"'), QLatin1String("\"\""));
            appendUtf8(m_buffer, doubled);
        } else {
            appendUtf8(m_buffer, text);
        }
        m_buffer.append('"');
    }
    m_buffer.append("\r\n", 2);
    if (m_buffer.size() >= BlockSize) {
        flush(out);
    }
}

void TextWriter::textRow(QIODevice& out, output::TextRow cells) {
    for (size_t c = 0; c < m_quoted.size(); ++c) {
        if (c > 0) {
            m_buffer.append(',');
        }
        const QByteArrayView text = c < cells.size() ? cells[c] : QByteArrayView();
        const bool numeric = std::all_of(text.begin(), text.end(), [](char b) {
            return (b >= '0' && b <= '9') || b == '-' || b == '+' || b == '.' || b == 'e' ||
                   b == 'E';
        });
        if (!m_quoted[c] && numeric) {
            m_buffer.append(text);
            continue;
        }
        m_buffer.append('"');
        for (qsizetype from = 0;;) {
            const qsizetype quote = text.indexOf('"', from);
            if (quote < 0) {
                m_buffer.append(text.sliced(from));
                break;
            }
            m_buffer.append(text.sliced(from, quote + 1 - from)).append('"');
            from = quote + 1;
        }
        m_buffer.append('"');
    }
    m_buffer.append("\r\n", 2);
    if (m_buffer.size() >= BlockSize) {
        flush(out);
    }
}

void TextWriter::end(QIODevice& out) {
    flush(out);
}

void TextWriter::flush(QIODevice& out) {
    out.write(m_buffer);
    m_buffer.resize(0);  // keeps the block's memory
}

}  // namespace convert
