#include "platform/registry/Settings.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QMutex>
#include <QSaveFile>

namespace registry {

namespace {

// A settings file is small; anything larger is not ours and is read only this far.
constexpr qint64 kMaxFileSize = 4 * 1024 * 1024;

struct Store {
    QMutex mutex;
    QString folderOverride;
    QHash<QString, IniDocument> documents;  // by file path, read on first use
};

Store& store() {
    static Store s;
    return s;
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

IniDocument& documentLocked(Store& s, const QString& path) {
    auto it = s.documents.find(path);
    if (it == s.documents.end()) {
        QFile file(path);
        IniDocument doc;
        if (file.open(QIODevice::ReadOnly)) {
            doc = IniDocument::parse(file.read(kMaxFileSize));
        }
        it = s.documents.insert(path, doc);
    }
    return *it;
}

bool writeLocked(const QString& path, const IniDocument& doc) {
    if (!QDir().mkpath(QFileInfo(path).absolutePath())) {
        return false;
    }
    QSaveFile file(path);
    file.setDirectWriteFallback(false);
    if (!file.open(QIODevice::WriteOnly)) {
        return false;
    }
    const QByteArray text = doc.serialize();
    if (file.write(text) != text.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

}  // namespace

QString configFolder() {
    Store& s = store();
    QMutexLocker lock(&s.mutex);
    return folderLocked(s);
}

void setConfigFolder(const QString& folder) {
    Store& s = store();
    QMutexLocker lock(&s.mutex);
    s.folderOverride = folder;
    s.documents.clear();
}

QString settingsFile(const QString& app) {
    return configFolder() + u'/' + fileNameFor(app);
}

QString getSetting(const QString& app, const QString& section, const QString& key,
                   const QString& defaultValue) {
    const QString path = settingsFile(app);
    Store& s = store();
    QMutexLocker lock(&s.mutex);
    return documentLocked(s, path).value(section, key).value_or(defaultValue);
}

bool saveSetting(const QString& app, const QString& section, const QString& key,
                 const QString& value) {
    if (section.isEmpty() || key.isEmpty()) {
        return false;
    }
    const QString path = settingsFile(app);
    Store& s = store();
    QMutexLocker lock(&s.mutex);
    IniDocument& doc = documentLocked(s, path);
    doc.setValue(section, key, value);
    return writeLocked(path, doc);
}

bool deleteSetting(const QString& app, const QString& section) {
    const QString path = settingsFile(app);
    Store& s = store();
    QMutexLocker lock(&s.mutex);
    IniDocument& doc = documentLocked(s, path);
    return !doc.removeSection(section) || writeLocked(path, doc);
}

bool deleteSetting(const QString& app, const QString& section, const QString& key) {
    const QString path = settingsFile(app);
    Store& s = store();
    QMutexLocker lock(&s.mutex);
    IniDocument& doc = documentLocked(s, path);
    return !doc.removeKey(section, key) || writeLocked(path, doc);
}

QList<Entry> getAllSettings(const QString& app, const QString& section) {
    const QString path = settingsFile(app);
    Store& s = store();
    QMutexLocker lock(&s.mutex);
    return documentLocked(s, path).entries(section);
}

}  // namespace registry
