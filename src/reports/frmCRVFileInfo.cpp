#include "reports/frmCRVFileInfo.h"

#include <QCloseEvent>
#include <QPointer>

#include "core/ErrorBox.h"
#include "core/FinderCriteria.h"
#include "core/LookupCaches.h"
#include "core/Tarvo2002.h"
#include "core/WindowState.h"
#include "platform/db/JetSql.h"
#include "platform/report/ReportView.h"
#include "platform/ui/Hourglass.h"
#include "reports/ReportDesigns.h"
#include "reports/ReportWindow.h"

namespace {

// A dictionary database of the Auxil folder.
QString auxilDatabase(const char* name) {
    return folders().gAuxilDir + QLatin1String(name) + QStringLiteral(".mdb");
}

// The design of a report name with its tables and selection.
report::ReportDesign designOf(const QString& reportName) {
    const QString upper = reportName.toUpper();
    if (upper == QLatin1String("CONTACTS")) {
        report::ReportDesign d = *DesignFor(QStringLiteral("CONTACTS"));
        d.setLocation(1, auxilDatabase("DD_SURVINSTCOMM"));
        d.selection.clear();
        return d;
    }
    if (upper == QLatin1String("FILEINFO")) {
        report::ReportDesign d = *DesignFor(QStringLiteral("FILEINFO"));
        d.setLocation(1, auxilDatabase("DD_CDQPXFILE"));
        d.setLocation(2, auxilDatabase("DD_SURVINSTSECT"));
        d.selection = finderCriteria().CRSQLWhere;
        return d;
    }
    report::ReportDesign d = *DesignFor(QStringLiteral("FILEDESC"));
    d.setLocation(1, auxilDatabase("FileDesc"));
    d.setLocation(2, auxilDatabase("DD_CDQPXFILE"));
    // The caller's name goes in as a quoted literal: a quote in it cannot change the selection.
    d.selection = QStringLiteral("{DD_CDQPXFILE.cshrtname} = ") + db::quote(reportName);
    return d;
}

}  // namespace

void frmCRVFileInfo::showReport(const QString& reportName, const QString& sqlString) {
    if (!theWindow<frmCRVFileInfo>()) {
        auto* window = new frmCRVFileInfo;
        window->m_ReportName = reportName;
        window->m_SQLString = sqlString;
        try {
            window->Form_Load();
        } catch (...) {
            delete window;
            ShowError();
            return;
        }
        theWindow<frmCRVFileInfo>() = window;
    } else {
        theWindow<frmCRVFileInfo>()->m_ReportName = reportName;
        theWindow<frmCRVFileInfo>()->m_SQLString = sqlString;
    }
    theWindow<frmCRVFileInfo>()->show();
    theWindow<frmCRVFileInfo>()->raise();
    theWindow<frmCRVFileInfo>()->activateWindow();
}

frmCRVFileInfo* frmCRVFileInfo::instance() {
    return theWindow<frmCRVFileInfo>();
}

frmCRVFileInfo::frmCRVFileInfo()
    : m_CRVFileInfo(AddReportView(*this, "CRVFileInfo", 12660, 11265)) {
    setObjectName(QStringLiteral("frmCRVFileInfo"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("File Info"));
}

void frmCRVFileInfo::Form_Load() {
    ui::Hourglass busy;
    m_CRVFileInfo->setGroupTreeButtonVisible(false);
    report::ReportDesign design = designOf(m_ReportName);
    // The first programme of the finder's list, 'VL','PL' giving VL. An empty list or a code
    // without a name leaves the report untitled.
    const QString program = finderCriteria().ProgCode.mid(1, 2);
    design.title = lookups().gProgTitles.value(program, QString());
    if (program.toUpper() == QLatin1String("VL")) {
        m_CRVFileInfo->setGroupTreeVisible(true);
    }
    m_CRVFileInfo->setReport(design);
}

void frmCRVFileInfo::closeEvent(QCloseEvent* event) {
    // Released at once: the next request loads a new window.
    if (theWindow<frmCRVFileInfo>() == this) {
        theWindow<frmCRVFileInfo>() = nullptr;
    }
    event->accept();
}
