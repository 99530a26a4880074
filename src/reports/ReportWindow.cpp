/*
 * Turns a plain widget into a report window: a top-level window sized from twips and fitted to the
 * screen, closing on Esc, filled edge to edge by one ReportView that uses the program's printer
 * check and error box, then placed over the main window.
 */
#include "reports/ReportWindow.h"

#include <QVBoxLayout>
#include <QWidget>

#include "core/CheckPrinter.h"
#include "core/ErrorBox.h"
#include "core/Shell.h"
#include "platform/report/ReportView.h"
#include "platform/ui/CloseKeys.h"
#include "platform/ui/ScreenFit.h"
#include "platform/ui/Twips.h"

report::ReportView* AddReportView(QWidget& window, const char* name, int widthTwips,
                                  int heightTwips) {
    // Made a window of its own before it is placed: only a window's place is its frame's.
    window.setWindowFlag(Qt::Window);
    const QRect wanted(window.pos(), QSize(ui::twipsToPixels(widthTwips, window.logicalDpiX()),
                                           ui::twipsToPixels(heightTwips, window.logicalDpiY())));
    const QRect area = ui::availableScreenArea(wanted);
    // When no screen area is found, the designed size is kept as it is.
    window.resize(area.isEmpty() ? wanted.size() : ui::fitInto(wanted, area).size());
    ui::setCloseKeys(window, ui::EscCloses::Yes);

    // Parented to the window, which owns the view and deletes it along with itself.
    auto* view = new report::ReportView(&window);
    view->setObjectName(QLatin1String(name));
    view->setPrinterCheck([] { return CheckPrinter(); });
    view->setErrorReporter([] { ShowError(); });
    auto* layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(view);
    placeOverMainWindow(window);
    return view;
}
