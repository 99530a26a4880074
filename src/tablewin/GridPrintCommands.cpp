/*
 * Page setup and printing both load the saved print settings into the grid first. Page setup then
 * writes the settings back under PrtInfo. PrintGrid returns at once when no column would print,
 * and shows any error in an error box after clearing the status line.
 */
#include "tablewin/GridPrintCommands.h"

#include <QPrinter>
#include <QPrinterInfo>

#include "core/CheckPrinter.h"
#include "core/ErrorBox.h"
#include "core/Settings.h"
#include "platform/ui/Hourglass.h"
#include "platform/ui/grid/DataGrid.h"
#include "platform/ui/grid/GridPrinter.h"
#include "tablewin/PrintPreviewGrid.h"

namespace {
const QString kPrtInfo = QStringLiteral("PrtInfo");
}

void PutPrintInfo(const ui::DataGrid& grid) {
    const ui::GridPrintSettings& settings = grid.output().printSettings();
    // Six settings, each saved as a number under its own key in the PrtInfo group.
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
    grid.output().pageSetup();
    PutPrintInfo(grid);
}

int PrintGridOn(ui::DataGrid& grid, QPrinter& printer, const std::function<bool()>& keepGoing) {
    LoadPrintSettings(grid);
    // Any selected row makes the print cover only the selected rows.
    const bool selected = grid.selectedRows().count() > 0;
    SetStatus(selected ? QStringLiteral("Printing selected rows") : QStringLiteral("Printing grid"),
              1);
    const int pages = ui::GridPrinter(grid, selected, keepGoing).print(printer);
    SetStatus(QString(), 0);
    return pages;
}

std::unique_ptr<QPrinter> DefaultPrinter() {
    // Without a usable printer the caller gets null.
    if (!CheckPrinter()) {
        return nullptr;
    }
    return std::make_unique<QPrinter>(QPrinterInfo::defaultPrinter(), QPrinter::HighResolution);
}

void PrintGrid(ui::DataGrid& grid, QPrinter& printer, const std::function<bool()>& keepGoing) {
    if (!HasColumnsToPrint(grid)) {
        return;
    }
    ui::Hourglass busy;
    try {
        PrintGridOn(grid, printer, keepGoing);
    } catch (...) {
        // A throw skips PrintGridOn's own status reset, so the status is cleared here before the
        // error shows.
        SetStatus(QString(), 0);
        ShowError();
    }
}
