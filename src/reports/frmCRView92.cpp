/*
 * Opens a new, independent report viewer window for each requested report table. A design is
 * looked up by the upper-cased key, but only for the keys in a fixed list. When there is no
 * design, the window stays with a hidden view and a message. Otherwise the report is titled, its
 * table locations are pointed at the report database, and it is shown. A click in the view either
 * puts a one-letter symbol's meaning in the caption or opens the NAICS drill-down window with the
 * clicked text plus "*".
 */
#include "reports/frmCRView92.h"

#include <memory>

#include "core/DDConnections.h"
#include "core/HashMod.h"
#include "core/LookupCaches.h"
#include "core/Settings.h"
#include "platform/report/ReportView.h"
#include "platform/ui/Hourglass.h"
#include "platform/ui/MsgBox.h"
#include "reports/ReportDesigns.h"
#include "reports/ReportWindow.h"
#include "reports/frmCRVGeoNaics.h"

namespace {

const QString kCaption = QStringLiteral("Tarvo2002 Reports");

// The report tables a viewer shows; the two geography reports also read Struct (table 2).
const QStringList& viewerKeys() {
    // Upper case, because Form_Load upper-cases the requested name before looking it up here, so
    // "GeoRpt" and "GEORPT" both match.
    static const QStringList keys{"GEORPT",     "GEOKSMRPT",   "INDSMALLRPT", "INDKSMRPT",
                                  "INDPRODRPT", "INDPROD2RPT", "MANMINRPT",   "MANMIN2RPT",
                                  "PRODINDRPT", "PRODIND2RPT"};
    return keys;
}

bool isGeography(const QString& key) {
    return key == QLatin1String("GEORPT") || key == QLatin1String("GEOKSMRPT");
}

}  // namespace

frmCRView92* frmCRView92::showReport(const QString& rptName, const QString& title) {
    // Owned by the unique_ptr until shown, so a throw from Form_Load deletes the window; once
    // shown, the delete-on-close attribute owns it.
    auto window = std::unique_ptr<frmCRView92>(new frmCRView92(title));
    window->Form_Load(rptName);
    window->show();
    return window.release();
}

frmCRView92::frmCRView92(const QString& title) : m_ReportTitle(title) {
    setObjectName(QStringLiteral("frmCRView92"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(kCaption);
}

void frmCRView92::Form_Load(const QString& rptName) {
    ui::Hourglass busy;
    const QString key = rptName.toUpper();
    std::optional<report::ReportDesign> design;
    if (viewerKeys().contains(key)) {
        design = DesignFor(key);
    }
    // Added before the design check, so even a missing report leaves a window holding a hidden
    // view.
    report::ReportView* view = AddReportView(*this, "CRViewer92", 12285, 11385);
    view->setGroupTreeButtonVisible(false);
    if (!design) {
        ui::msgBox(QStringLiteral("Can't find ") + rptName, ui::MsgStyle::OKOnly, kAppTitle);
        view->hide();
        return;
    }
    if (isGeography(key)) {
        // The group tree is shown for GEOKSMRPT only; GEORPT hides it, and other reports keep the
        // view's default.
        view->setGroupTreeVisible(key == QLatin1String("GEOKSMRPT"));
    }
    design->title = m_ReportTitle;
    const QString database = ReportDatabasePath();
    // Location 1 is set for every report; location 2 is set only for the two geography reports,
    // which also read Struct.
    design->setLocation(1, database);
    if (isGeography(key)) {
        design->setLocation(2, database);
    }
    view->setReport(*design);
    // Set only once a report is loaded, so the accessor returns null after the "Can't find" path.
    m_CRViewer92 = view;
    connect(view, &report::ReportView::objectClicked, this, &frmCRView92::CRViewer92_ClickObject);
}

void frmCRView92::CRViewer92_ClickObject(const QString& text) {
    // Reset first, so a meaning shown by an earlier click does not stay when this click is not a
    // known symbol.
    setWindowTitle(kCaption);
    if (text.size() == 1) {
        // A flag letter: its meaning, when it is a data symbol.
        const QString meaning = lookups().gSymbolTitles.value(SymbolKey(text), QString());
        if (!meaning.isEmpty()) {
            setWindowTitle(meaning);
        }
        return;
    }
    // A clicked "3111" asks for the pattern "3111*", and an empty text asks for "*".
    frmCRVGeoNaics::showPattern(text + QLatin1Char('*'));
}
