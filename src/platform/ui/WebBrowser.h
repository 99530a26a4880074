#pragma once

#include <QString>

class QUrl;

namespace ui {

// Hands `address` to the desktop's web browser (a "mailto" address to its mail program), with
// the hourglass while it starts. Without one the click would do nothing at all: the user is
// told, with the address, the page named as `page` says ("the home page"). False then.
bool openInBrowser(const QUrl& address, const QString& page);

}  // namespace ui
