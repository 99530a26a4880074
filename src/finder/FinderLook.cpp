#include "finder/FinderLook.h"

#include <QStyle>

#include "core/Settings.h"

QFont FinderFont(double points, bool bold) {
    QFont font{QString::fromLatin1(kFontName)};
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

QList<QIcon> FinderImages(const QStyle& style) {
    // RedX, Info, Sun, Moon, Face, InProgress, Save, Print, Preview, lt
    return {style.standardIcon(QStyle::SP_DialogCancelButton),
            style.standardIcon(QStyle::SP_MessageBoxInformation),
            style.standardIcon(QStyle::SP_DialogYesButton),
            style.standardIcon(QStyle::SP_DialogNoButton),
            style.standardIcon(QStyle::SP_DialogApplyButton),
            style.standardIcon(QStyle::SP_BrowserReload),
            style.standardIcon(QStyle::SP_DialogSaveButton),
            style.standardIcon(QStyle::SP_FileIcon),
            style.standardIcon(QStyle::SP_FileDialogContentsView),
            style.standardIcon(QStyle::SP_ArrowLeft)};
}
