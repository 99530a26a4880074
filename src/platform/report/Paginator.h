#pragma once

#include <QFontMetricsF>
#include <map>
#include <memory>

#include "platform/report/PageModel.h"
#include "platform/report/ReportData.h"

// Lays a report's rows out on pages. Every page repeats the title, the header lines and the
// column headings and ends in a footer with "Page n of m"; "m" is known once the last row is
// placed. The rows are placed a slice at a time (so a window goes on working between
// slices), keeping only where each page starts; a page's texts are made when it is asked
// for, so a report of millions of rows holds a few bytes a page.
namespace report {

class Paginator {
  public:
    Paginator(const ReportDesign& design, std::shared_ptr<const ReportData> data);
    // The paper of a design in points: letter, turned for a landscape design.
    static QSizeF pageSizeOf(const ReportDesign& design);

    // Places up to `rows` further rows; true once every row is placed.
    bool step(qint64 rows);
    bool done() const { return m_done; }
    qint64 rowsLaidOut() const { return m_next; }
    int pageCount() const { return int(m_starts.size()); }
    QSizeF pageSize() const { return m_size; }
    const std::vector<GroupStart>& groups() const { return m_groups; }
    // Page `index` (0-based, below pageCount()) with its texts and rules; until done() the
    // last page holds the rows placed so far and the footers say "Page n" alone.
    Page page(int index) const;

  private:
    struct PageStart {
        qint64 firstRow = 0;
        qint64 groupRow = -1;  // first row of the group going on from the page before, if any
    };

    // The title, header lines and headings; returns the height they take from the top.
    double addHeader(Page* page) const;
    double addGroup(Page* page, double y, const QString& text) const;
    void addFooter(Page& page, int index) const;
    // Height of row `row` across the columns, its texts into `texts` when given.
    double rowHeight(qint64 row, std::vector<QString>* texts) const;
    bool startsGroup(qint64 row) const;
    QString groupText(qint64 row) const;
    double textHeight(const QString& text, double width, int size, bool bold, bool wrap) const;
    void addText(Page& page, const QRectF& rect, const QString& text, Align align, int size,
                 bool bold, bool wrap = false) const;
    void addRule(Page& page, double y) const;

    ReportDesign m_design;
    std::shared_ptr<const ReportData> m_data;
    QSizeF m_size;
    std::vector<int> m_columnFields;
    std::vector<double> m_left, m_width;  // per column, points
    int m_groupField = -1;
    double m_top = 0;                                // where rows start on every page
    double m_bottom = 0;                             // lowest y the rows may reach
    mutable std::map<int, QFontMetricsF> m_metrics;  // by size and weight

    std::vector<PageStart> m_starts;
    std::vector<GroupStart> m_groups;
    // Where the placing stands.
    double m_y = 0;
    int m_itemsOnPage = 0;  // rows and group headings
    qint64 m_groupRow = -1;
    double m_groupHeight = 0;  // of the heading of the group in progress
    qint64 m_next = 0;
    bool m_done = false;
};

}  // namespace report
