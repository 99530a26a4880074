#pragma once

#include <QByteArray>
#include <vector>

#include "platform/output/RowWriter.h"

namespace output {

// An HTML page holding one table: the title as the page title and the table's caption, the
// column names as headings and each row's values as text, escaped, line breaks kept.
// Right-aligned columns stay right-aligned. A character a page cannot hold is written as
// U+FFFD and counted.
class HtmlTableWriter : public RowWriter {
  public:
    qint64 replacedChars() const { return m_replaced; }

    void begin(QIODevice& out, const OutputTable& table) override;
    void row(QIODevice& out, const OutputRow& cells) override;
    // Texts as they come, escaped as bytes: no string or variant a cell.
    void textRow(QIODevice& out, TextRow cells) override;
    void end(QIODevice& out) override;

  private:
    std::vector<bool> m_right;
    QByteArray m_line;
    qint64 m_replaced = 0;
};

}  // namespace output
