#pragma once

#include <QString>
#include <QWidget>

namespace report {
class ReportView;
}

// "File Info": the data-dictionary reports: the contacts for data users ("CONTACTS"), the
// finder's file list ("FILEINFO") or the description of one data file (its short name). One
// instance; the report is chosen when the window opens, and while it is open a further request
// only brings it to the front.
class frmCRVFileInfo : public QWidget {
    Q_OBJECT
  public:
    // Asks for report `reportName`: the open window takes the name and comes to the front
    // unchanged; otherwise a new window loads that report. A report that cannot be read is
    // reported in the error box and no window stays.
    static void showReport(const QString& reportName, const QString& sqlString = {});
    static frmCRVFileInfo* instance();

    QString ReportName() const { return m_ReportName; }
    QString SQLString() const { return m_SQLString; }
    report::ReportView* CRVFileInfo() const { return m_CRVFileInfo; }

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    frmCRVFileInfo();
    void Form_Load();

    QString m_ReportName;
    QString m_SQLString;  // kept, never used
    report::ReportView* m_CRVFileInfo;
};
