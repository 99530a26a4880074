#include "platform/output/HtmlTableWriter.h"

#include <QIODevice>

namespace output {

namespace {

QString cellHtml(const QString& text) {
    if (text.isEmpty()) {
        return QStringLiteral("&nbsp;");
    }
    QString html = text.toHtmlEscaped();
    html.replace(QStringLiteral("\r\n"), QStringLiteral("<br>"));
    html.replace(QLatin1Char('\n'), QStringLiteral("<br>"));
    return html;
}

void write(QIODevice& out, const QString& text) {
    out.write(text.toUtf8());
}

}  // namespace

void HtmlTableWriter::begin(QIODevice& out, const OutputTable& table) {
    QString html =
        QStringLiteral("<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n<title>") +
        cellHtml(table.title) + QStringLiteral("</title>\n</head>\n<body>\n<table border=\"1\">\n");
    if (!table.title.isEmpty()) {
        html +=
            QStringLiteral("<caption>") + cellHtml(table.title) + QStringLiteral("</caption>\n");
    }
    html += QStringLiteral("<tr>");
    m_right.clear();
    for (const OutputColumn& column : table.columns) {
        html += QStringLiteral("<th>") + cellHtml(column.name) + QStringLiteral("</th>");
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
        html += cellHtml(cells[c].toString()) + QStringLiteral("</td>");
    }
    html += QStringLiteral("</tr>\n");
    write(out, html);
}

void HtmlTableWriter::end(QIODevice& out) {
    write(out, QStringLiteral("</table>\n</body>\n</html>\n"));
}

}  // namespace output
