#include "core/DisplayPrefs.h"

#include <QString>
#include <array>

#include "core/Settings.h"

namespace {

const QString kPrefs = QStringLiteral("Prefs");

struct Key {
    const char* name;
    short DisplayPrefs::*flag;
};

// In the order the dialog sets and stores them.
constexpr std::array kKeys{
    Key{"Format", &DisplayPrefs::FormatFlag},       Key{"ShowRow", &DisplayPrefs::ShowRowFlag},
    Key{"ToolTips", &DisplayPrefs::ToolTipsFlag},   Key{"MergeCol", &DisplayPrefs::MergeColFlag},
    Key{"GreenLine", &DisplayPrefs::GreenLineFlag}, Key{"GridLine", &DisplayPrefs::GridLineFlag},
    Key{"Layout", &DisplayPrefs::LayoutFlag},
};

// Readers compare with 1 and 0: a number that is neither is no flag and takes the default.
short readFlag(const Key& key) {
    const int value = getAppSettingNumber(kPrefs, QString::fromLatin1(key.name));
    if (value == 0 || value == 1) {
        return static_cast<short>(value);
    }
    return DisplayPrefs::defaultFlag(key.name);
}

}  // namespace

short DisplayPrefs::defaultFlag(const char* key) {
    return static_cast<short>(settingDefault(kPrefs, QString::fromLatin1(key)).toInt());
}

void DisplayPrefs::load() {
    for (const Key& key : kKeys) {
        this->*key.flag = readFlag(key);
    }
}

void DisplayPrefs::save() const {
    for (const Key& key : kKeys) {
        saveAppSetting(kPrefs, QString::fromLatin1(key.name), QString::number(this->*key.flag));
    }
}
