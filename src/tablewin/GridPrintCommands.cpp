#include "tablewin/GridPrintCommands.h"

#include <QPageSetupDialog>
#include <QPrinter>
#include <QPrinterInfo>

#include "core/CheckPrinter.h"
#include "core/ErrorBox.h"
#include "core/Settings.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Hourglass.h"
#include "platform/ui/grid/DataGrid.h"
#include "tablewin/PrintPreviewGrid.h"

namespace {
const QString kPrtInfo = QStringLiteral("PrtInfo");
}

void PutPrintInfo(const ui::DataGrid& grid) {
    const ui::GridPrintSettings& settings = grid.printSettings();
    const std::pair<const char*, int> values[] = {
        {"MarginTop", settings.marginTop},         {"MarginBottom", settings.marginBottom},
        {"MarginLeft", settings.marginLeft},       {"MarginRight", settings.marginRight},
        {"PageOrientation", settings.orientation}, {"PageSize", settings.paperSize}};
    for (const auto& [key, value] : values) {
        saveAppSetting(kPrtInfo, QLatin1String(key), QString::number(value));
    }
}

void GridPageSetup(ui::DataGrid& grid) {
    LoadPrintSettings(grid);
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageLayout(grid.printSettings().pageLayout());
    QPageSetupDialog dialog(&printer, &grid);
    if (ui::runModal(dialog) == QDialog::Accepted) {
        grid.printSettings().setPageLayout(printer.pageLayout());
    }
    PutPrintInfo(grid);
}

int PrintGridOn(ui::DataGrid& grid, QPrinter& printer) {
    LoadPrintSettings(grid);
    const bool selected = grid.selectedRowCount() > 0;
    SetStatus(selected ? QStringLiteral("Printing selected rows") : QStringLiteral("Printing grid"),
              1);
    const int pages = grid.print(printer, selected);
    SetStatus(QString(), 0);
    return pages;
}

void PrintGrid(ui::DataGrid& grid) {
    ui::Hourglass busy;
    try {
        if (!CheckPrinter()) {
            return;
        }
        QPrinter printer(QPrinterInfo::defaultPrinter(), QPrinter::HighResolution);
        PrintGridOn(grid, printer);
    } catch (...) {
        SetStatus(QString(), 0);
        ShowError();
    }
}
