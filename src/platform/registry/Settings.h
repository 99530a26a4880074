#pragma once

#include <QList>
#include <QString>

#include "platform/registry/IniText.h"

// Per-user settings, stored as text by application name, section and key; one INI file per
// application in the settings folder. Sections may contain "\" ("SetFTP\Pos"). Names
// compare without regard to letter case. Settings are never worth a crash: a nonsensical
// file reads as whatever lines of it parse (and is rewritten so at the next save); a file
// that cannot be read at all reads as defaults and is left alone (saves return false).
namespace registry {

QString getSetting(const QString& app, const QString& section, const QString& key,
                   const QString& defaultValue = QString());

// What a save did. Not written: the value still holds for the running program but did not
// reach the disk, and the file keeps what it held; `failure` says why when the write itself
// failed ("Cannot write 'Tarvo02.ini': No space left on device"), and is empty when the file
// was never tried (see saveProblem). Every save writes the whole file, so the next one that
// is written carries this change too.
struct SaveResult {
    bool written = false;
    QString failure;
    // Why an earlier save, committed behind its caller, did not reach the disk: said once, by
    // the next save after it, which writes that save's change again.
    QString earlierFailure;
    explicit operator bool() const { return written; }
};

// Writes the whole file anew at once (a temporary file beside it); the wait for the disk and
// the rename into place follow on a thread of its own, so the file on the disk may lag a
// moment behind (waitForSaves). A sync or rename that fails is told by the next save.
SaveResult saveSetting(const QString& app, const QString& section, const QString& key,
                       const QString& value);

// Removing what is not there is no failure.
bool deleteSetting(const QString& app, const QString& section);
bool deleteSetting(const QString& app, const QString& section, const QString& key);

// Keys and values of a section in their stored order; empty when the section is absent.
QList<Entry> getAllSettings(const QString& app, const QString& section);

// Why the settings of `app` cannot be saved: a file over 4 MB, or one that cannot be read
// whole, is never replaced (what it holds would be lost); a file or folder that cannot be
// written. None when a save can go through.
enum class SaveProblem { None, TooLarge, Unreadable, Unwritable };
SaveProblem saveProblem(const QString& app);

// Waits until every save so far is on the disk or has failed; why the last save did not reach
// the disk (its write, sync or rename failed, and no save after it was written), else empty.
// The program's end waits and says so (core's FinishSettings); a context that goes waits too.
QString waitForSaves();

// The settings folder: the test hook's folder when set, else $TARVO02_CONFIG_DIR, else
// $XDG_CONFIG_HOME/Tarvo02 (~/.config/Tarvo02 by default).
QString configFolder();
// Test hook: use `folder` from now on (empty: back to the default) and forget what was read
// and how the saves so far ended, once they have.
void setConfigFolder(const QString& folder);
// Host path of an application's settings file.
QString settingsFile(const QString& app);

}  // namespace registry
