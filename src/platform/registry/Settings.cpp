#include "platform/registry/Settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <condition_variable>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <thread>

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

// A save's new file is written at once, but the wait for the disk and the rename into place run
// here, on a thread of its own and in the order of the saves: a window that saves a setting
// (the recent-file list as a table opens) never waits on the disk. A file overtaken by a newer
// one for the same target before its turn is dropped. Each file holds every setting, so a
// commit that fails is made good by the next save's; its reason is told once (takeNewFailure)
// and stays the outcome (wait) until a later commit succeeds. The thread starts with the first
// save and ends, joined, once what was queued is committed.
class Committer {
  public:
    Committer() = default;
    Committer(const Committer&) = delete;
    Committer& operator=(const Committer&) = delete;
    ~Committer() {
        {
            std::lock_guard lock(m_mutex);
            m_stopping = true;
        }
        m_changed.notify_all();
        if (m_thread.joinable()) {
            m_thread.join();  // what is queued is committed first
        }
    }

    void add(const QString& target, std::unique_ptr<output::OutputFile> file) {
        std::unique_ptr<output::OutputFile> overtaken;
        {
            std::lock_guard lock(m_mutex);
            if (!m_thread.joinable()) {
                m_thread = std::thread([this] { run(); });
            }
            for (Job& job : m_queue) {
                if (job.target == target) {
                    overtaken = std::exchange(job.file, std::move(file));
                    break;
                }
            }
            if (file) {
                m_queue.push_back({target, std::move(file)});
            }
        }
        m_changed.notify_all();
    }

    // Waits until every save so far is committed; why the last commit failed, else empty.
    QString wait() {
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [this] { return m_queue.empty() && !m_busy; });
        return m_failure;
    }

    // Waits as wait() does and forgets the outcome: the saves belonged to another folder.
    void settle() {
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [this] { return m_queue.empty() && !m_busy; });
        m_failure.clear();
        m_failureNew = false;
    }

    // Why a commit failed since the last call, once; else empty.
    QString takeNewFailure() {
        std::lock_guard lock(m_mutex);
        return std::exchange(m_failureNew, false) ? m_failure : QString();
    }

  private:
    struct Job {
        QString target;
        std::unique_ptr<output::OutputFile> file;
    };

    static QString commit(output::OutputFile& file) {
        try {
            file.commit();
            return {};
        } catch (const AppError& error) {
            return error.description();
        } catch (const std::exception& error) {
            return QString::fromLocal8Bit(error.what());
        } catch (...) {
            return QStringLiteral("Unexpected error");
        }
    }

    void run() {
        std::unique_lock lock(m_mutex);
        while (true) {
            m_changed.wait(lock, [this] { return m_stopping || !m_queue.empty(); });
            if (m_queue.empty()) {
                return;
            }
            std::unique_ptr<output::OutputFile> file = std::move(m_queue.front().file);
            m_queue.pop_front();
            m_busy = true;
            lock.unlock();
            const QString failure = commit(*file);
            file.reset();
            lock.lock();
            m_busy = false;
            m_failure = failure;
            m_failureNew = !failure.isEmpty();
            m_changed.notify_all();
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<Job> m_queue;
    bool m_busy = false;
    bool m_stopping = false;
    QString m_failure;          // of the last commit
    bool m_failureNew = false;  // not yet told
    std::thread m_thread;
};

struct Store {
    QMutex mutex;
    QString folderOverride;
    QHash<QString, Cached> files;  // by file path, read on first use
    QString writeFailure;          // why the last save's file could not be written, else empty
    Committer committer;           // last: goes first, once its saves are on the disk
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

// Never replaces a file that could not be read: settings it held would be lost. The new file
// is written here (a full disk fails this save) and committed by the committer. A save that
// fails leaves its change to the next one, whose file holds it too.
SaveResult writeLocked(Store& s, const QString& path, const Cached& cached) {
    if (!cached.writable || !QDir().mkpath(QFileInfo(path).absolutePath())) {
        return {};
    }
    const QString earlier = s.committer.takeNewFailure();
    try {
        auto file = std::make_unique<output::OutputFile>(path, QFileInfo(path).fileName());
        file->device().write(cached.doc.serialize());
        file->flush();  // a full disk fails this save
        // Written and closed here, by the thread that opened it; the commit syncs the file
        // through a descriptor of its own.
        file->device().close();
        s.committer.add(path, std::move(file));
        s.writeFailure.clear();
        return {true, {}, earlier};
    } catch (const AppError& error) {
        s.writeFailure = error.description();
        return {false, error.description(), earlier};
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
    s.committer.settle();
    QMutexLocker lock(&s.mutex);
    s.folderOverride = folder;
    s.files.clear();
    s.writeFailure.clear();
}

QString waitForSaves() {
    Store& s = store();
    const QString committed = s.committer.wait();
    QMutexLocker lock(&s.mutex);
    return s.writeFailure.isEmpty() ? committed : s.writeFailure;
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
    return writeLocked(s, path, cached);
}

bool deleteSetting(const QString& app, const QString& section) {
    const QString path = settingsFile(app);
    Store& s = store();
    QMutexLocker lock(&s.mutex);
    Cached& cached = cachedLocked(s, path);
    return !cached.doc.removeSection(section) || writeLocked(s, path, cached).written;
}

bool deleteSetting(const QString& app, const QString& section, const QString& key) {
    const QString path = settingsFile(app);
    Store& s = store();
    QMutexLocker lock(&s.mutex);
    Cached& cached = cachedLocked(s, path);
    return !cached.doc.removeKey(section, key) || writeLocked(s, path, cached).written;
}

QList<Entry> getAllSettings(const QString& app, const QString& section) {
    const QString path = settingsFile(app);
    Store& s = store();
    QMutexLocker lock(&s.mutex);
    return cachedLocked(s, path).doc.entries(section);
}

}  // namespace registry
