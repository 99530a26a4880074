/*
 * Moves the main window's placement and grid font between the "Settings" section and the window:
 * placement is stored in twips and converted per axis with the window's logical resolution, and
 * loading fits it onto a screen before applying it.
 */
#include "mainwin/WindowSettings.h"

#include <QFont>
#include <array>

#include "core/DisplayPrefs.h"
#include "core/Settings.h"
#include "mainwin/frmMain.h"
#include "platform/ui/ScreenFit.h"
#include "platform/ui/Twips.h"

namespace {

const QString kSettings = QStringLiteral("Settings");

// Left, top, width and height, and the screen resolution each is measured in.
const std::array<QString, 4> kPlacementKeys{QStringLiteral("MainLeft"), QStringLiteral("MainTop"),
                                            QStringLiteral("MainWidth"),
                                            QStringLiteral("MainHeight")};

// Horizontal resolution for left and width, vertical for top and height, matching the order of the
// keys.
std::array<double, 4> placementDpi(const QWidget& window) {
    const double x = window.logicalDpiX();
    const double y = window.logicalDpiY();
    return {x, y, x, y};
}

}  // namespace

QRect storedPlacement(const QWidget& main) {
    const std::array<double, 4> dpi = placementDpi(main);
    std::array<int, 4> pixels{};
    for (size_t i = 0; i < pixels.size(); ++i) {
        pixels[i] = ui::twipsToPixels(getAppSettingNumber(kSettings, kPlacementKeys[i]), dpi[i]);
    }
    // Stored values may be anything, or from a larger screen: the window always shows whole.
    const QRect stored(pixels[0], pixels[1], pixels[2], pixels[3]);
    // Fitted into the available area of the screen found for the stored rectangle.
    return ui::fitInto(stored, ui::availableScreenArea(stored));
}

void LoadWindowSettings(frmMain& main) {
    main.setPlacement(storedPlacement(main));

    main.setGridFont(getAppSetting(kSettings, QStringLiteral("FontName")));
    // Held as text, as stored; a size that is no number falls back to the default.
    QString size = getAppSetting(kSettings, QStringLiteral("FontSize"));
    bool ok = false;
    double points = size.trimmed().toDouble(&ok);
    // A text such as "abc", "0" or "-2" is replaced, and both the stored text and the size then
    // come from the default.
    if (!ok || points <= 0) {
        size = settingDefault(kSettings, QStringLiteral("FontSize"));
        points = size.toDouble();
    }
    main.setFontSize(size);
    // The global font is the grid font's family at that size.
    QFont font(main.GridFont());
    font.setPointSizeF(points);
    main.setGlobalFont(font);
    displayPrefs().load();
}

void SaveWindowSettings(const frmMain& main) {
    // The same per-axis resolutions as loading, so each value is converted back with the axis it
    // was read with.
    const std::array<double, 4> dpi = placementDpi(main);
    const QRect placement = main.placement();
    const std::array<int, 4> pixels{placement.left(), placement.top(), placement.width(),
                                    placement.height()};
    for (size_t i = 0; i < pixels.size(); ++i) {
        saveAppSetting(kSettings, kPlacementKeys[i],
                       QString::number(ui::pixelsToTwips(pixels[i], dpi[i])));
    }
    saveAppSetting(kSettings, QStringLiteral("FontName"), main.GridFont());
    saveAppSetting(kSettings, QStringLiteral("FontSize"), main.FontSize());
}
