#include "platform/convert/TextWriter.h"

#include <QIODevice>
#include <algorithm>

namespace convert {

namespace {

// Rows are handed to the file in blocks of about this size: a write per row costs more than
// the row.
constexpr size_t BlockSize = 64 * 1024;

}  // namespace

void TextWriter::begin(QIODevice&, const output::OutputTable&) {
    m_quoted.clear();
    for (const Variable& var : variables()) {
        m_quoted.push_back(var.type != vartype::Number);
    }
    m_buffer.clear();
    m_buffer.reserve(BlockSize + 4096);
}

void TextWriter::textRow(QIODevice& out, output::TextRow cells) {
    for (size_t c = 0; c < m_quoted.size(); ++c) {
        if (c > 0) {
            m_buffer += ',';
        }
        const std::string_view text =
            c < cells.size() ? std::string_view(cells[c].data(), size_t(cells[c].size()))
                             : std::string_view();
        // A number that is not written as plain digits is quoted like a text, so a comma in it
        // can never start a new field.
        const auto plain = [](char b) {
            return (b >= '0' && b <= '9') || b == '-' || b == '+' || b == '.' || b == 'e' ||
                   b == 'E';
        };
        if (!m_quoted[c] && std::all_of(text.begin(), text.end(), plain)) {
            m_buffer += text;
            continue;
        }
        m_buffer += '"';
        for (size_t from = 0;;) {
            const size_t quote = text.find('"', from);
            if (quote == std::string_view::npos) {
                m_buffer += text.substr(from);
                break;
            }
            m_buffer += text.substr(from, quote + 1 - from);
            m_buffer += '"';
            from = quote + 1;
        }
        m_buffer += '"';
    }
    m_buffer += "\r\n";
    if (m_buffer.size() >= BlockSize) {
        flush(out);
    }
}

void TextWriter::end(QIODevice& out) {
    flush(out);
}

void TextWriter::flush(QIODevice& out) {
    out.write(m_buffer.data(), qint64(m_buffer.size()));
    m_buffer.clear();  // keeps the block's memory
}

}  // namespace convert
