#pragma once

#include <QString>
#include <QWidget>

// The report viewer of a quick report: a new window per report built, showing the design of
// the dialog's report table over the rows that table holds when the window opens.
class frmCRView92 : public QWidget {
    Q_OBJECT
  public:
    // A new viewer of the report table rptName (the design key, in any letter case) under
    // title (empty: the design's own); shows it modeless.
    static frmCRView92* showReport(const QString& rptName, const QString& title);

    QString ReportTitle() const { return m_ReportTitle; }

  private:
    frmCRView92(const QString& rptName, const QString& title);

    QString m_ReportTitle;
};
