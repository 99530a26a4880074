#include "platform/output/HtmlTableWriter.h"

#include <QIODevice>

#include "platform/output/TextLoss.h"

namespace output {

namespace {

// Markup as references, a line end ("\r\n" or "\n") as a line break.
const char* htmlReference(char c, char next) {
    if (c == '\r' && next == '\n') {
        return "";  // the "\n" makes the break
    }
    return c == '\n' ? "<br>" : markupReference(c);
}

// A text (UTF-8 bytes or a string) as a cell; an empty one as a blank, which keeps the cell's
// borders drawn.
template <typename Text>
void appendCell(QByteArray& to, const Text& text, qint64& replaced) {
    if (text.isEmpty()) {
        appendBytes(to, "&nbsp;");
    } else {
        appendMarkupText(to, text, replaced, htmlReference);
    }
}

// A row of cells, `text` giving each one's text.
template <typename Cells, typename Text>
void appendRow(QByteArray& line, const Cells& cells, Text text, const std::vector<bool>& right,
               qint64& replaced) {
    appendBytes(line, "<tr>");
    for (size_t c = 0; c < cells.size(); ++c) {
        appendBytes(line, c < right.size() && right[c] ? "<td align=\"right\">" : "<td>");
        appendCell(line, text(cells[c]), replaced);
        appendBytes(line, "</td>");
    }
    appendBytes(line, "</tr>\n");
}

}  // namespace

void HtmlTableWriter::begin(QIODevice& out, const OutputTable& table) {
    QByteArray html = "<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n<title>";
    appendCell(html, table.title, m_replaced);
    html.append("</title>\n</head>\n<body>\n<table border=\"1\">\n");
    if (!table.title.isEmpty()) {
        html.append("<caption>");
        appendCell(html, table.title, m_replaced);
        html.append("</caption>\n");
    }
    html.append("<tr>");
    m_right.clear();
    m_replaced = 0;
    for (const OutputColumn& column : table.columns) {
        html.append("<th>");
        appendCell(html, column.name, m_replaced);
        html.append("</th>");
        m_right.push_back(column.alignment.testFlag(Qt::AlignRight));
    }
    html.append("</tr>\n");
    out.write(html);
}

void HtmlTableWriter::row(QIODevice& out, const OutputRow& cells) {
    m_line.resize(0);
    appendRow(
        m_line, cells, [](const QVariant& cell) { return cell.toString(); }, m_right, m_replaced);
    out.write(m_line);
}

void HtmlTableWriter::textRow(QIODevice& out, TextRow cells) {
    m_line.resize(0);
    appendRow(
        m_line, cells, [](QByteArrayView cell) { return cell; }, m_right, m_replaced);
    out.write(m_line);
}

void HtmlTableWriter::end(QIODevice& out) {
    out.write("</table>\n</body>\n</html>\n");
}

}  // namespace output
