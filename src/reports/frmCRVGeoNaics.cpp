/*
 * Shows one drill-down window listing the industries of the GEONAICS report design whose code
 * matches a pattern, such as a clicked code followed by "*". The pattern is kept in the shared
 * window state rather than in the window, so it outlives the window and is read by Form_Load and
 * gNaicsPattern. showPattern stores the pattern first and builds and loads a window only when none
 * is registered. An open window is only brought forward, so it keeps the rows it was loaded with.
 * closeEvent clears the registration so the next request loads afresh.
 */
#include "reports/frmCRVGeoNaics.h"

#include <QCloseEvent>
#include <QPointer>

#include "core/ErrorBox.h"
#include "core/WindowState.h"
#include "platform/db/JetSql.h"
#include "platform/report/ReportView.h"
#include "platform/ui/Hourglass.h"
#include "reports/ReportDesigns.h"
#include "reports/ReportWindow.h"

namespace {

// The pattern of the industry codes listed.
struct NaicsPattern {
    QString text;
};

// A reference into the window-state store, so a write here is what Form_Load and gNaicsPattern
// later read.
QString& thePattern() {
    return windowState().of<NaicsPattern>().text;
}

}  // namespace

void frmCRVGeoNaics::showPattern(const QString& pattern) {
    // Stored before any load because Form_Load reads the pattern rather than taking it as an
    // argument.
    thePattern() = pattern;
    if (!theWindow<frmCRVGeoNaics>()) {
        auto* window = new frmCRVGeoNaics;
        try {
            // The window is registered only after a successful load; on any throw it is deleted
            // and the slot stays empty.
            window->Form_Load();
        } catch (...) {
            delete window;
            ShowError();
            return;
        }
        theWindow<frmCRVGeoNaics>() = window;
    }
    // An already registered window is not reloaded here, so the new pattern only reaches the next
    // window.
    theWindow<frmCRVGeoNaics>()->show();
    theWindow<frmCRVGeoNaics>()->raise();
    theWindow<frmCRVGeoNaics>()->activateWindow();
}

frmCRVGeoNaics* frmCRVGeoNaics::instance() {
    return theWindow<frmCRVGeoNaics>();
}

QString frmCRVGeoNaics::gNaicsPattern() {
    return thePattern();
}

frmCRVGeoNaics::frmCRVGeoNaics() : m_CRVGeoNaics(AddReportView(*this, "CRVGeoNaics", 8745, 8820)) {
    setObjectName(QStringLiteral("frmCRVGeoNaics"));
    // Deleted on close; closeEvent clears the registration before that happens.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Naics Code"));
}

void frmCRVGeoNaics::Form_Load() {
    ui::Hourglass busy;
    // A local copy of the design, so the selection set below stays with this view only.
    report::ReportDesign design = *DesignFor(QStringLiteral("GEONAICS"));
    // The clicked text goes in as a quoted literal: a quote in it cannot change the selection.
    design.selection = QStringLiteral("{GeoRpt.NAICS2002} like ") + db::quote(thePattern());
    // With pattern "31*" the view gets the selection {GeoRpt.NAICS2002} like followed by "31*" as
    // a quoted literal.
    m_CRVGeoNaics->setReport(design);
}

void frmCRVGeoNaics::closeEvent(QCloseEvent* event) {
    // Released at once: the next request loads a new window.
    if (theWindow<frmCRVGeoNaics>() == this) {
        theWindow<frmCRVGeoNaics>() = nullptr;
    }
    event->accept();
}
