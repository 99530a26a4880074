#include "platform/output/HtmlTableWriter.h"

#include <QIODevice>

#include "platform/output/TextLoss.h"

namespace output {

namespace {

QString cellHtml(const QString& text, qint64& replaced) {
    if (text.isEmpty()) {
        return QStringLiteral("&nbsp;");
    }
    QString html = xmlSafe(text, replaced).toHtmlEscaped();
    html.replace(QStringLiteral("\r\n"), QStringLiteral("<br>"));
    html.replace(QLatin1Char('\n'), QStringLiteral("<br>"));
    return html;
}

void write(QIODevice& out, const QString& text) {
    out.write(text.toUtf8());
}

// A cell's UTF-8 text as cellHtml makes it, straight into the line for the usual text of
// printable ASCII (and tabs); any other text takes cellHtml's road.
void appendCellHtml(QByteArray& line, QByteArrayView text, qint64& replaced) {
    if (text.isEmpty()) {
        line.append("&nbsp;");
        return;
    }
    for (const char c : text) {
        if ((static_cast<unsigned char>(c) < 0x20 && c != '\t') ||
            static_cast<unsigned char>(c) > 0x7E) {
            line.append(cellHtml(QString::fromUtf8(text), replaced).toUtf8());
            return;
        }
    }
    appendWithReferences(line, text, markupReference);
}

}  // namespace

void HtmlTableWriter::begin(QIODevice& out, const OutputTable& table) {
    QString html =
        QStringLiteral("<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n<title>") +
        cellHtml(table.title, m_replaced) +
        QStringLiteral("</title>\n</head>\n<body>\n<table border=\"1\">\n");
    if (!table.title.isEmpty()) {
        html += QStringLiteral("<caption>") + cellHtml(table.title, m_replaced) +
                QStringLiteral("</caption>\n");
    }
    html += QStringLiteral("<tr>");
    m_right.clear();
    m_replaced = 0;
    for (const OutputColumn& column : table.columns) {
        html +=
            QStringLiteral("<th>") + cellHtml(column.name, m_replaced) + QStringLiteral("</th>");
        m_right.push_back(column.alignment.testFlag(Qt::AlignRight));
    }
    html += QStringLiteral("</tr>\n");
    write(out, html);
}

void HtmlTableWriter::row(QIODevice& out, const OutputRow& cells) {
    QString html = QStringLiteral("<tr>");
    for (size_t c = 0; c < cells.size(); ++c) {
        html += c < m_right.size() && m_right[c] ? QStringLiteral("<td align=\"right\">")
                                                 : QStringLiteral("<td>");
        html += cellHtml(cells[c].toString(), m_replaced) + QStringLiteral("</td>");
    }
    html += QStringLiteral("</tr>\n");
    write(out, html);
}

void HtmlTableWriter::textRow(QIODevice& out, TextRow cells) {
    m_line.resize(0);
    m_line.append("<tr>");
    for (size_t c = 0; c < cells.size(); ++c) {
        m_line.append(c < m_right.size() && m_right[c] ? "<td align=\"right\">" : "<td>");
        appendCellHtml(m_line, cells[c], m_replaced);
        m_line.append("</td>");
    }
    m_line.append("</tr>\n");
    out.write(m_line);
}

void HtmlTableWriter::end(QIODevice& out) {
    write(out, QStringLiteral("</table>\n</body>\n</html>\n"));
}

}  // namespace output
