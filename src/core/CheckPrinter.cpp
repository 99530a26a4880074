#include "core/CheckPrinter.h"

#include <QPrinterInfo>

#include "platform/ui/MsgBox.h"

bool CheckPrinter() {
    if (!QPrinterInfo::defaultPrinter().isNull()) {
        return true;
    }
    ui::msgBox(QStringLiteral("No default printer installed.\n") +
                   QStringLiteral("To install and select a default printer, select the ") +
                   QStringLiteral("Setting / Printers command in the Start menu, and then ") +
                   QStringLiteral("double-click on the Add Printer icon."),
               ui::MsgStyle::Exclamation, QStringLiteral("Printer Error"));
    return false;
}
