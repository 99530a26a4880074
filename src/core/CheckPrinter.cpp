#include "core/CheckPrinter.h"

#include <QPrinterInfo>

#include "platform/ui/MsgBox.h"

bool CheckPrinter() {
    if (!QPrinterInfo::defaultPrinter().isNull()) {
        return true;
    }
    // How a printer is added where the program runs: the desktop's settings, over the
    // system's print service.
    ui::msgBox(QStringLiteral("No default printer installed.\n") +
                   QStringLiteral("To install and select a default printer, open Printers in ") +
                   QStringLiteral("the system settings (or the CUPS page at ") +
                   QStringLiteral("http://localhost:631/), add the printer there and make it ") +
                   QStringLiteral("the default printer."),
               ui::MsgStyle::Exclamation, QStringLiteral("Printer Error"));
    return false;
}
