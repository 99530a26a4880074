#include "platform/output/HtmlTableWriter.h"

#include <QIODevice>
#include <algorithm>
#include <array>
#include <cstring>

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

// The bytes an HTML cell takes as they are: printable ASCII and tab, but for markup.
constexpr std::array<bool, 256> PlainAscii = [] {
    std::array<bool, 256> plain{};
    for (int c = 0x20; c < 0x80; ++c) {
        plain[size_t(c)] = markupReference(char(c)) == nullptr;
    }
    plain['\t'] = true;
    return plain;
}();

// A row's and a cell's markup, for both ways a row is written.
constexpr QByteArrayView RowStart = "<tr>";
constexpr QByteArrayView RowEnd = "</tr>\n";
constexpr QByteArrayView CellStart = "<td>";
constexpr QByteArrayView RightCellStart = "<td align=\"right\">";
constexpr QByteArrayView CellEnd = "</td>";
constexpr QByteArrayView Blank = "&nbsp;";

// A text (UTF-8 bytes or a string) as a cell; an empty one as a blank, which keeps the cell's
// borders drawn.
template <typename Text>
void appendCell(QByteArray& to, const Text& text, qint64& replaced) {
    if (text.isEmpty()) {
        appendBytes(to, Blank);
    } else {
        appendMarkupText(to, text, replaced, htmlReference);
    }
}

// A row of cells, `text` giving each one's text.
template <typename Cells, typename Text>
void appendRow(QByteArray& line, const Cells& cells, Text text, const std::vector<bool>& right,
               qint64& replaced) {
    appendBytes(line, RowStart);
    for (size_t c = 0; c < cells.size(); ++c) {
        appendBytes(line, c < right.size() && right[c] ? RightCellStart : CellStart);
        appendCell(line, text(cells[c]), replaced);
        appendBytes(line, CellEnd);
    }
    appendBytes(line, RowEnd);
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
    // The line's room is made once and written through a pointer: a row is dozens of appends.
    // A cell of printable ASCII (nearly all) is escaped in one pass; any other goes through the
    // general rule.
    // No byte becomes more than "&quot;": a character a page cannot hold becomes U+FFFD, no
    // longer than the bytes it replaces or, for one byte, 3.
    constexpr qsizetype LongestReference = 6;
    qsizetype room = RowStart.size() + RowEnd.size();
    for (const QByteArrayView cell : cells) {
        room += RightCellStart.size() + CellEnd.size() +
                std::max(Blank.size(), cell.size() * LongestReference);
    }
    m_line.resize(room);
    char* const line = m_line.data();
    char* at = line;
    const auto put = [&at](QByteArrayView bytes) {
        if (bytes.size() <= 0) {
            return;  // an empty cell's view may have no data at all
        }
        std::memcpy(at, bytes.data(), size_t(bytes.size()));
        at += bytes.size();
    };
    put(RowStart);
    for (size_t c = 0; c < cells.size(); ++c) {
        const QByteArrayView cell = cells[c];
        put(c < m_right.size() && m_right[c] ? RightCellStart : CellStart);
        char* const cellAt = at;
        bool plain = true;
        qsizetype run = 0;  // the plain bytes from here on are copied whole
        for (qsizetype i = 0; i < cell.size(); ++i) {
            const auto u = static_cast<unsigned char>(cell[i]);
            if (PlainAscii[u]) {
                continue;
            }
            const char* reference = markupReference(cell[i]);
            if (!reference) {
                plain = false;
                break;
            }
            put(cell.sliced(run, i - run));
            put(reference);
            run = i + 1;
        }
        if (plain) {
            put(cell.sliced(run));
        }
        if (cell.isEmpty()) {
            put(Blank);
        } else if (!plain) {
            QByteArray general;
            appendCell(general, cell, m_replaced);
            at = cellAt;
            put(general);  // in the room: no byte becomes more than a reference's bytes
        }
        put(CellEnd);
    }
    put(RowEnd);
    out.write(line, at - line);
}

void HtmlTableWriter::end(QIODevice& out) {
    out.write("</table>\n</body>\n</html>\n");
}

}  // namespace output
