#pragma once

#include <QString>

// Per-user settings of the main window, the grid's printing and the recent files, stored as
// text under the application title.

inline const QString kAppTitle = QStringLiteral("Tarvo02");

// The font family of the program's windows and the grid font's default.
inline constexpr char kFontName[] = "MS Sans Serif";

// Setting text under kAppTitle; the key's default from settingDefault() when absent.
QString getAppSetting(const QString& section, const QString& key);
// Whether `key` holds a value of its own under kAppTitle, not its default.
bool hasAppSetting(const QString& section, const QString& key);
// Whole number under kAppTitle; the key's default when absent or not a number, so a damaged
// value never stops the start.
int getAppSettingNumber(const QString& section, const QString& key);
// A save that fails, or an earlier one whose file did not reach the disk behind it, is said once
// a run (ReportSettingsProblem); the value still holds for the running program, and the next
// save that is written carries it.
void saveAppSetting(const QString& section, const QString& key, const QString& value);
// Tells the user once a run, in a message box, that the settings cannot be saved and why;
// nothing when they can. Start-up asks at once, so an unreadable file is known before work is
// lost.
void ReportSettingsProblem();
// The program's end: waits until the settings saved so far are on the disk and says, in a
// message box, when the last of them could not be saved.
void FinishSettings();
// The one place that knows every key's default; empty for unknown keys.
QString settingDefault(const QString& section, const QString& key);

// The stored recent file `index` (0 the newest); empty when none.
QString recentFile(int index);
// Whether `item` is exactly (letter case counts) the caption of one entry of the main
// window's recent-file menu.
bool IsInMRU(const QString& item);
// Adds a path not yet in the list on top; a known one keeps its place. Refreshes the main
// window's menu.
void AddToMRU(const QString& item);
// Shifts the list down by one (the oldest drops out) and stores `item` as the newest.
void PushMRU(const QString& item);

constexpr int kMRUCount = 8;
