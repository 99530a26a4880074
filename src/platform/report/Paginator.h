#pragma once

#include <QFontMetricsF>
#include <map>
#include <memory>

#include "platform/report/PageModel.h"
#include "platform/report/ReportData.h"

// Lays a report's rows out on pages, a slice of rows at a time so that a window can go on
// working between slices. Every page repeats the title, the header lines and the column
// headings and ends in a footer with "Page n of m"; "m" is known, and written onto every
// page, once the last row is laid out.
namespace report {

class Paginator {
  public:
    Paginator(const ReportDesign& design, std::shared_ptr<const ReportData> data);

    // Lays out up to `rows` further rows; true once every row is laid out.
    bool step(qint64 rows);
    bool done() const { return m_done; }
    qint64 rowsLaidOut() const { return m_next; }
    const PageModel& model() const { return m_model; }

  private:
    void startPage();
    void finishPage();
    void finish();
    double textHeight(const QString& text, double width, int size, bool bold, bool wrap) const;
    void addText(const QRectF& rect, const QString& text, Align align, int size, bool bold,
                 bool wrap = false);
    void addRule(double y);
    void addGroup(const QString& text, bool starts);

    ReportDesign m_design;
    std::shared_ptr<const ReportData> m_data;
    std::vector<int> m_columnFields;
    std::vector<double> m_left, m_width;  // per column, points
    int m_groupField = -1;
    PageModel m_model;
    double m_y = 0;
    double m_bottom = 0;  // lowest y the rows may reach
    QString m_group;
    QString m_groupText;                             // heading of the group in progress
    mutable std::map<int, QFontMetricsF> m_metrics;  // by size and weight
    bool m_firstGroup = true;
    int m_itemsOnPage = 0;  // rows and group headings
    qint64 m_next = 0;
    bool m_done = false;
};

}  // namespace report
