#include "platform/registry/Settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>

#include "platform/base/AppError.h"
#include "platform/base/PlatformState.h"
#include "platform/output/OutputFile.h"

namespace registry {

namespace {

// A settings file is small; a larger one is not ours and is neither read nor replaced.
constexpr qint64 kMaxFileSize = 4 * 1024 * 1024;

struct Cached {
    IniDocument doc;
    bool writable = true;  // false when a file is there that could not be read whole
};

struct Store {
    QMutex mutex;
    QString folderOverride;
    QHash<QString, Cached> files;  // by file path, read on first use
};

Store& store() {
    return platformState().of<Store>();
}

// The application name becomes a file name: nothing in it may leave the settings folder.
QString fileNameFor(const QString& app) {
    QString name;
    for (const QChar c : app) {
        const bool plain = (c.isLetterOrNumber() && c.unicode() < 0x80) || c == u'-' || c == u'_' ||
                           c == u' ' || (c == u'.' && !name.isEmpty());
        name += plain ? c : QChar(u'_');
    }
    return (name.isEmpty() ? QStringLiteral("_") : name) + QStringLiteral(".ini");
}

QString defaultFolder() {
    const QString custom = qEnvironmentVariable("TARVO02_CONFIG_DIR");
    if (!custom.isEmpty()) {
        return custom;
    }
    QString base = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (base.isEmpty()) {
        base = QDir::homePath() + QStringLiteral("/.config");
    }
    return base + QStringLiteral("/Tarvo02");
}

QString folderLocked(Store& s) {
    return s.folderOverride.isEmpty() ? defaultFolder() : s.folderOverride;
}

Cached& cachedLocked(Store& s, const QString& path) {
    auto it = s.files.find(path);
    if (it == s.files.end()) {
        Cached cached;
        const QFileInfo info(path);
        if (info.exists()) {
            QFile file(path);
            cached.writable =
                info.isFile() && info.size() <= kMaxFileSize && file.open(QIODevice::ReadOnly);
            if (cached.writable) {
                cached.doc = IniDocument::parse(file.readAll());
            }
        }
        it = s.files.insert(path, cached);
    }
    return *it;
}

// Never replaces a file that could not be read: settings it held would be lost.
SaveResult writeLocked(const QString& path, const Cached& cached) {
    if (!cached.writable || !QDir().mkpath(QFileInfo(path).absolutePath())) {
        return {};
    }
    try {
        output::OutputFile file(path, QFileInfo(path).fileName());
        file.device().write(cached.doc.serialize());
        file.commit();
        return {true, {}};
    } catch (const AppError& error) {
        return {false, error.description()};
    }
}

// Whether `folder` is a folder we can write in, or one that can be made: then the nearest
// folder there is on its way must be writable.
bool canWriteIn(const QString& folder) {
    QString existing = folder;
    while (!QFileInfo::exists(existing) && existing != QDir::rootPath()) {
        existing = QFileInfo(existing).absolutePath();
    }
    const QFileInfo info(existing);
    return info.isDir() && info.isWritable();
}

}  // namespace

SaveProblem saveProblem(const QString& app) {
    const QString path = settingsFile(app);
    Store& s = store();
    QMutexLocker lock(&s.mutex);
    if (!cachedLocked(s, path).writable) {
        const QFileInfo info(path);
        return info.isFile() && info.size() > kMaxFileSize ? SaveProblem::TooLarge
                                                           : SaveProblem::Unreadable;
    }
    // A save writes a new file beside the old one and renames it into place.
    const QFileInfo file(path);
    const bool writable = canWriteIn(file.absolutePath()) && (!file.exists() || file.isWritable());
    return writable ? SaveProblem::None : SaveProblem::Unwritable;
}

QString configFolder() {
    Store& s = store();
    QMutexLocker lock(&s.mutex);
    return folderLocked(s);
}

void setConfigFolder(const QString& folder) {
    Store& s = store();
    QMutexLocker lock(&s.mutex);
    s.folderOverride = folder;
    s.files.clear();
}

QString settingsFile(const QString& app) {
    return configFolder() + u'/' + fileNameFor(app);
}

QString getSetting(const QString& app, const QString& section, const QString& key,
                   const QString& defaultValue) {
    const QString path = settingsFile(app);
    Store& s = store();
    QMutexLocker lock(&s.mutex);
    return cachedLocked(s, path).doc.value(section, key).value_or(defaultValue);
}

SaveResult saveSetting(const QString& app, const QString& section, const QString& key,
                       const QString& value) {
    if (section.isEmpty() || key.isEmpty()) {
        return {};
    }
    const QString path = settingsFile(app);
    Store& s = store();
    QMutexLocker lock(&s.mutex);
    Cached& cached = cachedLocked(s, path);
    cached.doc.setValue(section, key, value);
    return writeLocked(path, cached);
}

bool deleteSetting(const QString& app, const QString& section) {
    const QString path = settingsFile(app);
    Store& s = store();
    QMutexLocker lock(&s.mutex);
    Cached& cached = cachedLocked(s, path);
    return !cached.doc.removeSection(section) || writeLocked(path, cached).written;
}

bool deleteSetting(const QString& app, const QString& section, const QString& key) {
    const QString path = settingsFile(app);
    Store& s = store();
    QMutexLocker lock(&s.mutex);
    Cached& cached = cachedLocked(s, path);
    return !cached.doc.removeKey(section, key) || writeLocked(path, cached).written;
}

QList<Entry> getAllSettings(const QString& app, const QString& section) {
    const QString path = settingsFile(app);
    Store& s = store();
    QMutexLocker lock(&s.mutex);
    return cachedLocked(s, path).doc.entries(section);
}

}  // namespace registry
