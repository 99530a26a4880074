#pragma once

#include <QString>
#include <QWidget>

namespace report {
class ReportView;
}

// The viewer of a quick report: a new window for every report built, showing the design of the
// dialog's report table over the rows that table holds when the window opens, so a later build
// does not change it. A click on a one-character text puts that data symbol's meaning into the
// caption; a click on any other text opens the NAICS drill-down of that text.
class frmCRView92 : public QWidget {
    Q_OBJECT
  public:
    // A new viewer of report table rptName (the design key, any letter case) titled `title`
    // (empty: no title), shown modeless. A key without a design says "Can't find <rptName>"
    // and leaves the window without a report; a report that cannot be read is thrown, and no
    // window stays.
    static frmCRView92* showReport(const QString& rptName, const QString& title);

    QString ReportTitle() const { return m_ReportTitle; }
    // The viewer, or null when the window shows no report.
    report::ReportView* CRViewer92() const { return m_CRViewer92; }

    void CRViewer92_ClickObject(const QString& text);

  private:
    explicit frmCRView92(const QString& title);
    void Form_Load(const QString& rptName);

    QString m_ReportTitle;
    report::ReportView* m_CRViewer92 = nullptr;
};
