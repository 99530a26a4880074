#include "core/Settings.h"

#include <QFont>

#include <array>
#include <cmath>
#include <limits>
#include <optional>

#include "mainwin/DisplayPrefs.h"
#include "mainwin/frmMain.h"
#include "platform/registry/Settings.h"
#include "platform/ui/Twips.h"
#include "platform/ui/grid/DataGrid.h"

namespace {

struct KeyDefault {
    const char* section;
    const char* key;
    const char* value;
};

constexpr std::array kDefaults{
    KeyDefault{"Settings", "MainLeft", "0"},
    KeyDefault{"Settings", "MainTop", "0"},
    KeyDefault{"Settings", "MainWidth", "12000"},
    KeyDefault{"Settings", "MainHeight", "10100"},
    KeyDefault{"Settings", "FontName", "MS Sans Serif"},
    KeyDefault{"Settings", "FontSize", "10"},
    KeyDefault{"PrtInfo", "MarginTop", "720"},
    KeyDefault{"PrtInfo", "MarginBottom", "720"},
    KeyDefault{"PrtInfo", "MarginLeft", "720"},
    KeyDefault{"PrtInfo", "MarginRight", "720"},
    KeyDefault{"PrtInfo", "PageOrientation", "1"},
    KeyDefault{"PrtInfo", "PageSize", "1"},
    KeyDefault{"Prefs", "Format", "1"},
    KeyDefault{"Prefs", "ShowRow", "0"},
    KeyDefault{"Prefs", "ToolTips", "1"},
    KeyDefault{"Prefs", "MergeCol", "0"},
    KeyDefault{"Prefs", "GreenLine", "0"},
    KeyDefault{"Prefs", "GridLine", "0"},
    KeyDefault{"Prefs", "Layout", "1"},
};

const QString kSettings = QStringLiteral("Settings");
const QString kPrtInfo = QStringLiteral("PrtInfo");
const QString kRecentFile = QStringLiteral("RecentFile");

// Left, top, width and height, and the screen resolution each is measured in.
const std::array<QString, 4> kPlacementKeys{QStringLiteral("MainLeft"), QStringLiteral("MainTop"),
                                            QStringLiteral("MainWidth"),
                                            QStringLiteral("MainHeight")};

std::array<double, 4> placementDpi(const QWidget& window) {
    const double x = window.logicalDpiX();
    const double y = window.logicalDpiY();
    return {x, y, x, y};
}

QString recentKey(int i) {
    return QStringLiteral("Recent%1").arg(i);
}

// A stored number as the original conversion reads it: blanks around it and a fraction are
// allowed; anything else, or a value beyond the range, has no number.
std::optional<int> toWholeNumber(const QString& text) {
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(value) || value < std::numeric_limits<int>::min() ||
        value > std::numeric_limits<int>::max()) {
        return std::nullopt;
    }
    return static_cast<int>(std::lround(value));
}

}  // namespace

QString settingDefault(const QString& section, const QString& key) {
    for (const KeyDefault& d : kDefaults) {
        if (section.compare(QLatin1String(d.section), Qt::CaseInsensitive) == 0 &&
            key.compare(QLatin1String(d.key), Qt::CaseInsensitive) == 0) {
            return QString::fromLatin1(d.value);
        }
    }
    return QString();
}

QString getAppSetting(const QString& section, const QString& key) {
    return registry::getSetting(kAppTitle, section, key, settingDefault(section, key));
}

int getAppSettingNumber(const QString& section, const QString& key) {
    if (const auto number = toWholeNumber(getAppSetting(section, key))) {
        return *number;
    }
    return toWholeNumber(settingDefault(section, key)).value_or(0);
}

void saveAppSetting(const QString& section, const QString& key, const QString& value) {
    registry::saveSetting(kAppTitle, section, key, value);
}

void LoadWindowSettings() {
    frmMain* main = frmMain::instance();
    if (main == nullptr) {
        return;
    }
    const std::array<double, 4> dpi = placementDpi(*main);
    std::array<int, 4> pixels{};
    for (size_t i = 0; i < pixels.size(); ++i) {
        pixels[i] = ui::twipsToPixels(getAppSettingNumber(kSettings, kPlacementKeys[i]), dpi[i]);
    }
    main->setPlacement(QRect(pixels[0], pixels[1], pixels[2], pixels[3]));

    main->setGridFont(getAppSetting(kSettings, QStringLiteral("FontName")));
    // Held as text, as stored; a size that is no number falls back to the default.
    QString size = getAppSetting(kSettings, QStringLiteral("FontSize"));
    bool ok = false;
    double points = size.trimmed().toDouble(&ok);
    if (!ok || points <= 0) {
        size = settingDefault(kSettings, QStringLiteral("FontSize"));
        points = size.toDouble();
    }
    main->setFontSize(size);
    QFont font(main->GridFont());
    font.setPointSizeF(points);
    main->setGlobalFont(font);
    displayPrefs().load();
}

void SaveWindowSettings() {
    frmMain* main = frmMain::instance();
    if (main == nullptr) {
        return;
    }
    const std::array<double, 4> dpi = placementDpi(*main);
    const QRect placement = main->placement();
    const std::array<int, 4> pixels{placement.left(), placement.top(), placement.width(),
                                    placement.height()};
    for (size_t i = 0; i < pixels.size(); ++i) {
        saveAppSetting(kSettings, kPlacementKeys[i],
                       QString::number(ui::pixelsToTwips(pixels[i], dpi[i])));
    }
    saveAppSetting(kSettings, QStringLiteral("FontName"), main->GridFont());
    saveAppSetting(kSettings, QStringLiteral("FontSize"), main->FontSize());
}

void LoadPrintSettings(ui::DataGrid& grid) {
    ui::GridPrintSettings& settings = grid.printSettings();
    settings.marginTop = getAppSettingNumber(kPrtInfo, QStringLiteral("MarginTop"));
    settings.marginBottom = getAppSettingNumber(kPrtInfo, QStringLiteral("MarginBottom"));
    settings.marginLeft = getAppSettingNumber(kPrtInfo, QStringLiteral("MarginLeft"));
    settings.marginRight = getAppSettingNumber(kPrtInfo, QStringLiteral("MarginRight"));
    settings.orientation = getAppSettingNumber(kPrtInfo, QStringLiteral("PageOrientation"));
    settings.paperSize = getAppSettingNumber(kPrtInfo, QStringLiteral("PageSize"));
    settings.repeatColumnHeaders = true;
    settings.repeatGridHeader = true;
    settings.repeatSplitHeaders = true;
}

void PrintPreviewGrid(ui::DataGrid& grid) {
    LoadPrintSettings(grid);
    grid.printPreview(grid.selectedRowCount() > 0);
}

void LoadMRUMenu() {
    frmMain* main = frmMain::instance();
    if (main == nullptr) {
        return;
    }
    for (int i = 0; i < kMRUCount; ++i) {
        const QString path = getAppSetting(kRecentFile, recentKey(i));
        if (!path.isEmpty()) {
            main->setMRUEntryVisible(0, true);
            main->setMRUCaption(i, path);
            main->setMRUEntryVisible(i, true);
        }
    }
}

bool IsInMRU(const QString& item) {
    frmMain* main = frmMain::instance();
    if (main == nullptr) {
        return false;
    }
    for (int i = 0; i < kMRUCount; ++i) {
        if (main->mruCaption(i) == item) {
            return true;
        }
    }
    return false;
}

void AddToMRU(const QString& item) {
    if (!IsInMRU(item)) {
        PushMRU(item);
    }
    LoadMRUMenu();
}

void PushMRU(const QString& item) {
    for (int k = kMRUCount - 1; k >= 1; --k) {
        saveAppSetting(kRecentFile, recentKey(k), getAppSetting(kRecentFile, recentKey(k - 1)));
    }
    saveAppSetting(kRecentFile, recentKey(0), item);
}
