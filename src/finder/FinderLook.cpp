/*
 * Builds the finder panes' shared font and their image list from the window style's standard
 * icons.
 */
#include "finder/FinderLook.h"

#include <QStyle>

#include "core/Settings.h"
#include "platform/ui/StyleIcon.h"

QFont FinderFont(double points, bool bold) {
    QFont font{QString::fromLatin1(kFontName)};
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

QList<QIcon> FinderImages(const QStyle& style) {
    // RedX, Info, Sun, Moon, Face, InProgress, Save, Print, Preview, lt
    QList<QIcon> images;
    // The order must follow FinderImage, whose values are 1-based indexes into this list (value
    // minus one).
    for (const QStyle::StandardPixmap which :
         {QStyle::SP_DialogCancelButton, QStyle::SP_MessageBoxInformation,
          QStyle::SP_DialogYesButton, QStyle::SP_DialogNoButton, QStyle::SP_DialogApplyButton,
          QStyle::SP_BrowserReload, QStyle::SP_DialogSaveButton, QStyle::SP_FileIcon,
          QStyle::SP_FileDialogContentsView, QStyle::SP_ArrowLeft}) {
        images.append(ui::styleIcon(style, which));
    }
    return images;
}
