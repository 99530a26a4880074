#include "reports/frmCRView92.h"

frmCRView92* frmCRView92::showReport(const QString& rptName, const QString& title) {
    auto* window = new frmCRView92(rptName, title);
    window->show();
    return window;
}

frmCRView92::frmCRView92(const QString& rptName, const QString& title) : m_ReportTitle(title) {
    setObjectName(QStringLiteral("frmCRView92"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlag(Qt::Window);
    setWindowTitle(QStringLiteral("Tarvo2002 Reports"));
    Q_UNUSED(rptName);
}
