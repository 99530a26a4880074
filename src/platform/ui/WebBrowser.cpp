/*
 * Opens an address with the desktop's handler under an hourglass and, on failure, tells the user
 * in a message box, worded for a mail program or a web browser by the address's scheme.
 */
#include "platform/ui/WebBrowser.h"

#include <QDesktopServices>
#include <QUrl>

#include "platform/ui/Hourglass.h"
#include "platform/ui/MsgBox.h"

namespace ui {

bool openInBrowser(const QUrl& address, const QString& page) {
    bool shown = false;
    {
        Hourglass busy;
        shown = QDesktopServices::openUrl(address);
    }
    if (!shown) {
        const bool mail =
            address.scheme().compare(QLatin1String("mailto"), Qt::CaseInsensitive) == 0;
        msgBox(mail ? QStringLiteral("No e-mail program could be started to write to %1.")
                          .arg(address.path())
                    : QStringLiteral("No web browser could be started to show %1. Its address "
                                     "is:\n\n%2")
                          .arg(page, address.toString()),
               MsgStyle::Exclamation);
    }
    return shown;
}

}  // namespace ui
