#pragma once

#include <string>
#include <vector>

#include "platform/convert/ConvertWriter.h"

namespace convert {

// Comma-separated text in UTF-8: one line per row ending in CR LF, no heading line; numbers
// as they come, every other value in double quotes with quotes inside doubled (a Null text is
// ""), so line breaks inside a value stay inside its quotes.
class TextWriter : public ConvertWriter {
  public:
    using ConvertWriter::ConvertWriter;

    void begin(QIODevice& out, const output::OutputTable& table) override;
    void textRow(QIODevice& out, output::TextRow cells) override;
    void end(QIODevice& out) override;

  private:
    void flush(QIODevice& out);

    std::vector<char> m_quoted;  // bytes: a bit vector's reads cost more in every cell
    // Rows in UTF-8, written in blocks; a standard string, whose appends are inline, as a row
    // is a few dozen of them.
    std::string m_buffer;
};

}  // namespace convert
