#include "platform/db/jet/ReadableCopy.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QScopeGuard>
#include <QThread>
#include <condition_variable>
#include <map>
#include <mutex>
#include <thread>

#include "platform/base/AppError.h"
#include "platform/base/PlatformState.h"
#include "platform/db/ScratchFolder.h"

namespace db::jet {

namespace {

struct Copy {
    QString displayPath;
    std::map<QString, QString> leftOut;  // by the table's name in lower case: why
    QString incomplete;                  // why its list of tables may miss some, if it may
};

struct Copies {
    std::mutex mutex;
    // Signalled when a copy being made ends, made or not.
    std::condition_variable ended;
    // The file versions whose copy is being made, and the thread making each.
    std::map<QString, std::thread::id> making;
    std::map<QString, QString> byVersion;
    std::map<QString, Copy> byPath;  // by the copy's canonical path
    int made = 0;
    CopyProgress progress;
};

Copies& copies() {
    return platformState().of<Copies>();
}

[[noreturn]] void helperFailed(const QString& displayPath, const QString& why) {
    throw damagedFileError(displayPath, why);
}

QString decoded(const QByteArray& field) {
    return QString::fromUtf8(QByteArray::fromPercentEncoding(field));
}

}  // namespace

AppError damagedFileError(const QString& displayPath, const QString& why) {
    return AppError(err::DatabaseDamaged,
                    QStringLiteral("'%1' is damaged or not a database this program can read: %2.")
                        .arg(displayPath, why));
}

std::optional<AppError> leftOutTable(const QString& copyHostPath, const QString& table) {
    const QString canonical = QFileInfo(copyHostPath).canonicalFilePath();
    Copies& c = copies();
    std::lock_guard lock(c.mutex);
    const auto copy = c.byPath.find(canonical);
    if (copy == c.byPath.end()) {
        return std::nullopt;
    }
    const auto it = copy->second.leftOut.find(table.toLower());
    // A table missing from a list that is not whole may be one the file should hold.
    const QString why = it != copy->second.leftOut.end() ? it->second : copy->second.incomplete;
    if (why.isEmpty()) {
        return std::nullopt;
    }
    return AppError(err::DatabaseDamaged, QStringLiteral("Table '%1' of '%2' cannot be read: %3.")
                                              .arg(table, copy->second.displayPath, why));
}

void setCopyProgress(CopyProgress progress) {
    Copies& c = copies();
    std::lock_guard lock(c.mutex);
    c.progress = std::move(progress);
}

QString helperPath() {
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("tarvo02-jet"));
}

QString readableCopy(const QString& jetHostPath, const QString& displayPath) {
    const QFileInfo info(jetHostPath);
    const QString key = info.canonicalFilePath() + QLatin1Char('\n') +
                        QString::number(info.size()) + QLatin1Char('\n') +
                        QString::number(info.lastModified().toMSecsSinceEpoch());
    Copies& c = copies();
    const bool windowThread = QCoreApplication::instance() &&
                              QThread::currentThread() == QCoreApplication::instance()->thread();
    // A file is copied once: a reader wanting a file being copied waits for that copy, readers of
    // other files go on. The lock is never held while the helper runs.
    std::unique_lock lock(c.mutex);
    for (;;) {
        if (const auto it = c.byVersion.find(key); it != c.byVersion.end()) {
            if (QFile::exists(it->second)) {
                return it->second;
            }
            c.byVersion.erase(it);  // a temp cleaner took it: made again
        }
        const auto making = c.making.find(key);
        // The window thread's own copy, asked for again while its progress runs events, is not
        // waited for: it would wait for itself.
        if (making == c.making.end() || making->second == std::this_thread::get_id()) {
            break;
        }
        if (windowThread) {
            // The windows keep painting while another thread copies the file.
            c.ended.wait_for(lock, std::chrono::milliseconds(50));
            lock.unlock();
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
            lock.lock();
        } else {
            c.ended.wait(lock);
        }
    }
    const QString copy = scratchFolder() + QStringLiteral("/jet-%1.db").arg(++c.made);
    const bool mine = c.making.emplace(key, std::this_thread::get_id()).second;
    const CopyProgress progress = c.progress;
    lock.unlock();
    const auto finished = qScopeGuard([&] {
        std::lock_guard relock(c.mutex);
        if (mine) {
            c.making.erase(key);
        }
        c.ended.notify_all();
    });
    const QString part = copy + QStringLiteral(".part");
    QFile::remove(part);
    QFile::remove(part + QStringLiteral("-journal"));
    QProcess helper;
    // The helper's standard error is its log (libmdb's warnings among it): the program's own.
    helper.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    helper.start(helperPath(), {jetHostPath, displayPath, part});
    if (!helper.waitForStarted(-1)) {
        throw AppError(err::PathFileAccess, QStringLiteral("Cannot start the reader of '%1': %2.")
                                                .arg(displayPath, helper.errorString()));
    }
    helper.closeWriteChannel();
    // On the window thread the windows keep painting while a large file is copied, and the
    // progress hook may offer a Stop.
    const bool reported = windowThread && progress.step;
    const auto ended = qScopeGuard([&] {
        if (reported && progress.done) {
            progress.done();
        }
    });
    for (;;) {
        if (reported) {
            if (!progress.step(displayPath, QFileInfo(part).size(), info.size())) {
                helper.kill();
                helper.waitForFinished(-1);
                QFile::remove(part);
                QFile::remove(part + QStringLiteral("-journal"));
                throw AppError(err::DialogCancelled,
                               QStringLiteral("Reading '%1' was stopped.").arg(displayPath));
            }
        } else if (windowThread) {
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        }
        if (helper.waitForFinished(50) || helper.state() == QProcess::NotRunning) {
            break;
        }
    }
    // The answer: "left-out <table> <why>" and "incomplete <why>" lines, or "error <number>
    // <text>".
    Copy made{displayPath, {}, {}};
    std::optional<AppError> refused;
    for (const QByteArray& line : helper.readAllStandardOutput().split('\n')) {
        const QList<QByteArray> fields = line.trimmed().split(' ');
        if (fields.size() == 3 && fields[0] == "left-out") {
            made.leftOut.emplace(decoded(fields[1]).toLower(), decoded(fields[2]));
        } else if (fields.size() == 2 && fields[0] == "incomplete") {
            made.incomplete = decoded(fields[1]);
        } else if (fields.size() == 3 && fields[0] == "error") {
            bool numbered = false;
            const long number = fields[1].toLong(&numbered);
            if (numbered) {
                refused.emplace(number, decoded(fields[2]));
            }
        }
    }
    if (helper.exitStatus() != QProcess::NormalExit || helper.exitCode() != 0) {
        QFile::remove(part);
        QFile::remove(part + QStringLiteral("-journal"));
        if (helper.exitStatus() != QProcess::NormalExit) {
            helperFailed(displayPath, QStringLiteral("its reader stopped on it"));
        }
        if (refused) {
            throw *refused;
        }
        helperFailed(displayPath, QStringLiteral("its reader failed"));
    }
    if (!QFile::rename(part, copy)) {
        QFile::remove(part);
        throw AppError(err::PathFileAccess,
                       QStringLiteral("Cannot keep the copy of '%1'.").arg(displayPath));
    }
    std::lock_guard relock(c.mutex);
    c.byPath.insert_or_assign(QFileInfo(copy).canonicalFilePath(), std::move(made));
    c.byVersion.insert_or_assign(key, copy);
    return copy;
}

}  // namespace db::jet
