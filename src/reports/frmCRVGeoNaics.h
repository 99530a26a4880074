#pragma once

#include <QString>
#include <QWidget>

namespace report {
class ReportView;
}

// "Naics Code": the industries of the last Velmar geography report (GeoRpt) whose code begins
// with a text clicked in a viewer. One instance; while it is open a further drill-down only
// brings it to the front, and it keeps the rows it loaded with.
class frmCRVGeoNaics : public QWidget {
    Q_OBJECT
  public:
    // Keeps `pattern` (the clicked text and "*") and shows the window, loading it when it is
    // not open. A report that cannot be read is reported in the error box and no window stays.
    static void showPattern(const QString& pattern);
    static frmCRVGeoNaics* instance();
    // The pattern of the last drill-down asked for.
    static QString gNaicsPattern();

    report::ReportView* CRVGeoNaics() const { return m_CRVGeoNaics; }

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    frmCRVGeoNaics();
    void Form_Load();

    report::ReportView* m_CRVGeoNaics;
};
