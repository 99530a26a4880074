#include "core/Settings.h"

#include <QFont>

#include <array>
#include <cmath>
#include <limits>
#include <optional>

#include "core/Twips.h"
#include "mainwin/DisplayPrefs.h"
#include "mainwin/frmMain.h"
#include "platform/registry/Settings.h"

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
    const double dpiX = main->logicalDpiX();
    const double dpiY = main->logicalDpiY();
    const int left =
        twipsToPixels(getAppSettingNumber(kSettings, QStringLiteral("MainLeft")), dpiX);
    const int top = twipsToPixels(getAppSettingNumber(kSettings, QStringLiteral("MainTop")), dpiY);
    const int width =
        twipsToPixels(getAppSettingNumber(kSettings, QStringLiteral("MainWidth")), dpiX);
    const int height =
        twipsToPixels(getAppSettingNumber(kSettings, QStringLiteral("MainHeight")), dpiY);
    main->setPlacement(QRect(left, top, width, height));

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
    const double dpiX = main->logicalDpiX();
    const double dpiY = main->logicalDpiY();
    const QRect placement = main->placement();
    saveAppSetting(kSettings, QStringLiteral("MainLeft"),
                   QString::number(pixelsToTwips(placement.left(), dpiX)));
    saveAppSetting(kSettings, QStringLiteral("MainTop"),
                   QString::number(pixelsToTwips(placement.top(), dpiY)));
    saveAppSetting(kSettings, QStringLiteral("MainWidth"),
                   QString::number(pixelsToTwips(placement.width(), dpiX)));
    saveAppSetting(kSettings, QStringLiteral("MainHeight"),
                   QString::number(pixelsToTwips(placement.height(), dpiY)));
    saveAppSetting(kSettings, QStringLiteral("FontName"), main->GridFont());
    saveAppSetting(kSettings, QStringLiteral("FontSize"), main->FontSize());
}

void LoadPrintSettings(GridPrintSettings& settings) {
    settings.marginTop = getAppSettingNumber(kPrtInfo, QStringLiteral("MarginTop"));
    settings.marginBottom = getAppSettingNumber(kPrtInfo, QStringLiteral("MarginBottom"));
    settings.marginLeft = getAppSettingNumber(kPrtInfo, QStringLiteral("MarginLeft"));
    settings.marginRight = getAppSettingNumber(kPrtInfo, QStringLiteral("MarginRight"));
    settings.pageOrientation = getAppSettingNumber(kPrtInfo, QStringLiteral("PageOrientation"));
    settings.pageSize = getAppSettingNumber(kPrtInfo, QStringLiteral("PageSize"));
    settings.repeatColumnHeaders = true;
    settings.pageNumbers = true;
    settings.gridLines = true;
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
