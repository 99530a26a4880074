/*
 * Reads and writes the per-user settings under the application title through the registry layer,
 * with one table of defaults behind every read. Both getAppSetting and getAppSettingNumber fall
 * back to settingDefault, and the number falls back further to 0. Save problems from
 * saveAppSetting and ReportSettingsProblem go through sayOnce, whose flag lives in the app
 * context, so one context shows at most one such message. The recent-file list is kept as keys
 * Recent0 to Recent7 in section RecentFile. PushMRU shifts these keys, and AddToMRU checks the
 * main window's menu captions before pushing.
 */
#include "core/Settings.h"

#include <array>
#include <cmath>
#include <limits>
#include <optional>

#include "core/AppContext.h"
#include "core/Shell.h"
#include "platform/registry/Settings.h"
#include "platform/ui/MsgBox.h"

namespace {

// One default value. settingDefault matches its section and key without regard to letter case.
struct KeyDefault {
    const char* section;
    const char* key;
    const char* value;
};

// Searched in order and the first match wins, so a repeated section and key pair would never be
// reached.
constexpr std::array kDefaults{
    KeyDefault{"Settings", "MainLeft", "0"},       KeyDefault{"Settings", "MainTop", "0"},
    KeyDefault{"Settings", "MainWidth", "12000"},  KeyDefault{"Settings", "MainHeight", "10100"},
    KeyDefault{"Settings", "FontName", kFontName}, KeyDefault{"Settings", "FontSize", "10"},
    KeyDefault{"Settings", "FootLeft", "0"},       KeyDefault{"Settings", "FootTop", "0"},
    KeyDefault{"Settings", "FootWidth", "4000"},   KeyDefault{"PrtInfo", "MarginTop", "720"},
    KeyDefault{"PrtInfo", "MarginBottom", "720"},  KeyDefault{"PrtInfo", "MarginLeft", "720"},
    KeyDefault{"PrtInfo", "MarginRight", "720"},   KeyDefault{"PrtInfo", "PageOrientation", "1"},
    KeyDefault{"PrtInfo", "PageSize", "1"},        KeyDefault{"Prefs", "Format", "1"},
    KeyDefault{"Prefs", "ShowRow", "0"},           KeyDefault{"Prefs", "ToolTips", "1"},
    KeyDefault{"Prefs", "MergeCol", "0"},          KeyDefault{"Prefs", "GreenLine", "0"},
    KeyDefault{"Prefs", "GridLine", "0"},          KeyDefault{"Prefs", "Layout", "1"},
};

const QString kRecentFile = QStringLiteral("RecentFile");

// Index 3 gives "Recent3"; PushMRU and recentFile build their keys with this.
QString recentKey(int i) {
    return QStringLiteral("Recent%1").arg(i);
}

// A stored number as the original conversion reads it: blanks around it and a fraction are
// allowed; anything else, or a value beyond the range, has no number.
std::optional<int> toWholeNumber(const QString& text) {
    bool ok = false;
    // Trimmed first, so " 12.6 " reads as 12.6 and "abc" reads as no number.
    const double value = text.trimmed().toDouble(&ok);
    // The range check comes before the cast, so a huge stored value never reaches an out-of-range
    // conversion.
    if (!ok || !std::isfinite(value) || value < std::numeric_limits<int>::min() ||
        value > std::numeric_limits<int>::max()) {
        return std::nullopt;
    }
    // lround rounds halves away from zero: 12.6 gives 13 and -2.5 gives -3.
    return static_cast<int>(std::lround(value));
}

}  // namespace

// Linear search of kDefaults. Any section or key that is not in the table gives an empty string.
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

// No default is passed here, so a key stored as empty text counts the same as an absent one.
bool hasAppSetting(const QString& section, const QString& key) {
    return !registry::getSetting(kAppTitle, section, key).isEmpty();
}

// A stored "wide" under MainWidth gives the default 12000. A key with neither a numeric value nor
// a default gives 0.
int getAppSettingNumber(const QString& section, const QString& key) {
    if (const auto number = toWholeNumber(getAppSetting(section, key))) {
        return *number;
    }
    return toWholeNumber(settingDefault(section, key)).value_or(0);
}

namespace {

// A problem that stops every save, or a write that failed (tried again with the next change).
enum class Lasting { ForTheRun, UntilAWriteSucceeds };

// The flag is set before the box is shown, so every later problem of either kind stays silent for
// this context.
void sayOnce(const QString& reason, Lasting lasting) {
    bool& said = appContext().settingsProblemSaid;
    if (said) {
        return;
    }
    said = true;
    const QString consequence =
        lasting == Lasting::ForTheRun
            ? QStringLiteral(
                  "Changes to the window placement, the recent files and the "
                  "preferences last only until the program ends.")
            : QStringLiteral(
                  "Each later change tries again; when the program ends it says "
                  "whether the last one was saved.");
    ui::msgBox(QStringLiteral("Your settings cannot be saved to ") +
                   registry::settingsFile(kAppTitle) + QStringLiteral(":\n") + reason +
                   QStringLiteral("\n\n") + consequence,
               ui::MsgStyle::Exclamation);
}

// Unwritable and None both end at the general text after the switch.
QString problemText(registry::SaveProblem problem) {
    switch (problem) {
        case registry::SaveProblem::TooLarge:
            return QStringLiteral(
                "the file is larger than 4 MB, so it is neither read nor "
                "replaced.");
        case registry::SaveProblem::Unreadable:
            return QStringLiteral("the file cannot be read, so it is not replaced.");
        case registry::SaveProblem::Unwritable:
        case registry::SaveProblem::None:
            break;
    }
    return QStringLiteral("the file or its folder cannot be written.");
}

}  // namespace

// The earlier failure is passed to sayOnce first. Because of the shared flag, a save that also
// fails now adds no second message.
void saveAppSetting(const QString& section, const QString& key, const QString& value) {
    const registry::SaveResult saved = registry::saveSetting(kAppTitle, section, key, value);
    if (!saved.earlierFailure.isEmpty()) {
        sayOnce(saved.earlierFailure, Lasting::UntilAWriteSucceeds);
    }
    if (saved) {
        return;
    }
    // The write's own reason (a full disk) when it was tried; else why it was not.
    if (!saved.failure.isEmpty()) {
        sayOnce(saved.failure, Lasting::UntilAWriteSucceeds);
    } else {
        // An empty failure means the write was not tried, so the lasting cause comes from
        // saveProblem and is reported for the whole run.
        sayOnce(problemText(registry::saveProblem(kAppTitle)), Lasting::ForTheRun);
    }
}

// An empty settings problem shows nothing and leaves the flag unset, so a later save can still
// report.
void ReportSettingsProblem() {
    const registry::SaveProblem problem = registry::saveProblem(kAppTitle);
    if (problem != registry::SaveProblem::None) {
        sayOnce(problemText(problem), Lasting::ForTheRun);
    }
}

// This does not go through sayOnce, so it is shown even after an earlier settings message.
void FinishSettings() {
    const QString failure = registry::waitForSaves();
    if (!failure.isEmpty()) {
        ui::msgBox(QStringLiteral("The last changes to your settings were not saved to ") +
                       registry::settingsFile(kAppTitle) + QStringLiteral(":\n") + failure,
                   ui::MsgStyle::Exclamation);
    }
}

QString recentFile(int index) {
    return getAppSetting(kRecentFile, recentKey(index));
}

// Compares the menu's captions, not the stored list. Without a main window it answers false, so
// AddToMRU always pushes.
bool IsInMRU(const QString& item) {
    const Shell* main = shell();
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

// A path already shown keeps its place and is not saved again. The menu is reloaded either way.
void AddToMRU(const QString& item) {
    if (!IsInMRU(item)) {
        PushMRU(item);
    }
    if (Shell* main = shell()) {
        main->LoadMRUMenu();
    }
}

void PushMRU(const QString& item) {
    // Works from the bottom up, so each entry copies its predecessor before that one is
    // overwritten: 7 takes 6, and so on down to 1, which takes 0. The value in 7 drops out, and
    // each step is its own save.
    for (int k = kMRUCount - 1; k >= 1; --k) {
        saveAppSetting(kRecentFile, recentKey(k), recentFile(k - 1));
    }
    saveAppSetting(kRecentFile, recentKey(0), item);
}
