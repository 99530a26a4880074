/*
 * Exports a DataGrid as one HTML table through a save file. The headings come from the visible
 * columns' captions, and each row's cells come from the grid's displayed texts, in the order
 * forEachRow gives them.
 */
#include "platform/ui/grid/GridHtmlExport.h"

#include <QSaveFile>
#include <QTextStream>

#include "platform/ui/grid/DataGrid.h"

namespace ui {

namespace {

// An empty cell gets a non-breaking space so it still holds content. Escaping runs first, and both
// kinds of line break then become <br>.
QString cellHtml(const QString& text) {
    if (text.isEmpty()) {
        return QStringLiteral("&nbsp;");
    }
    QString html = text.toHtmlEscaped();
    html.replace(QStringLiteral("\r\n"), QStringLiteral("<br>"));
    html.replace(QLatin1Char('\n'), QStringLiteral("<br>"));
    return html;
}

}  // namespace

bool GridHtmlExport::write(const QString& path, bool selectedOnly, QString* error) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        if (error) {
            *error = file.errorString();
        }
        return false;
    }
    QTextStream out(&file);
    out.setEncoding(QStringConverter::Utf8);
    // The list is taken once, so the headings and every row use the same columns.
    const QList<int> columns = m_grid.visibleColumns();
    out << "<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n<title>"
        << cellHtml(m_grid.caption()) << "</title>\n</head>\n<body>\n<table border=\"1\">\n";
    if (!m_grid.caption().isEmpty()) {
        out << "<caption>" << cellHtml(m_grid.caption()) << "</caption>\n";
    }
    out << "<tr>";
    for (int column : columns) {
        out << "<th>" << cellHtml(m_grid.column(column).caption()) << "</th>";
    }
    out << "</tr>\n";
    m_grid.forEachRow(selectedOnly, [&](qint64 row) {
        out << "<tr>";
        for (int column : columns) {
            const GridAlignment alignment = m_grid.column(column).alignment();
            // Only right alignment is carried into the HTML; other alignments use the table's
            // default.
            out << (alignment == GridAlignment::Right ? "<td align=\"right\">" : "<td>")
                << cellHtml(m_grid.displayText(row, column)) << "</td>";
        }
        out << "</tr>\n";
        return true;
    });
    out << "</table>\n</body>\n</html>\n";
    out.flush();
    // Until commit the target file is untouched; a failed commit leaves it as it was and reports
    // the error.
    if (!file.commit()) {
        if (error) {
            *error = file.errorString();
        }
        return false;
    }
    return true;
}

}  // namespace ui
