#include "platform/db/jet/ReadableCopy.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QScopeGuard>
#include <QThread>
#include <map>
#include <mutex>

#include "platform/base/AppError.h"
#include "platform/db/ScratchFolder.h"

namespace db::jet {

namespace {

struct Copies {
    std::recursive_mutex mutex;
    std::map<QString, QString> byVersion;
    int made = 0;
    CopyProgress progress;
};

Copies& copies() {
    static Copies c;
    return c;
}

[[noreturn]] void helperFailed(const QString& displayPath, const QString& why) {
    throw AppError(err::DatabaseDamaged,
                   QStringLiteral("'%1' is damaged or not a database this program can read: %2.")
                       .arg(displayPath, why));
}

}  // namespace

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
    // One copy at a time: a reader on another thread waits for the copy being made.
    std::lock_guard lock(c.mutex);
    if (const auto it = c.byVersion.find(key); it != c.byVersion.end()) {
        if (QFile::exists(it->second)) {
            return it->second;
        }
        c.byVersion.erase(it);  // a temp cleaner took it: made again
    }
    const QString copy = scratchFolder() + QStringLiteral("/jet-%1.db").arg(++c.made);
    const QString part = copy + QStringLiteral(".part");
    QFile::remove(part);
    QProcess helper;
    helper.setProcessChannelMode(QProcess::SeparateChannels);
    helper.start(helperPath(), {jetHostPath, displayPath, part});
    if (!helper.waitForStarted(-1)) {
        throw AppError(err::PathFileAccess, QStringLiteral("Cannot start the reader of '%1': %2.")
                                                .arg(displayPath, helper.errorString()));
    }
    helper.closeWriteChannel();
    // On the window thread the windows keep painting while a large file is copied, and the
    // progress hook may offer a Stop.
    const bool windowThread = QCoreApplication::instance() &&
                              QThread::currentThread() == QCoreApplication::instance()->thread();
    const CopyProgress progress = c.progress;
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
    const QString said = QString::fromUtf8(helper.readAllStandardError()).trimmed().left(1000);
    if (helper.exitStatus() != QProcess::NormalExit) {
        QFile::remove(part);
        helperFailed(displayPath, QStringLiteral("its reader stopped on it"));
    }
    if (helper.exitCode() != 0) {
        QFile::remove(part);
        // The helper says "<error number> <description>".
        const qsizetype space = said.indexOf(QLatin1Char(' '));
        bool numbered = false;
        const long number = said.left(space).toLong(&numbered);
        if (numbered && space > 0) {
            throw AppError(number, said.mid(space + 1));
        }
        helperFailed(displayPath, said.isEmpty() ? QStringLiteral("its reader failed") : said);
    }
    if (!QFile::rename(part, copy)) {
        QFile::remove(part);
        throw AppError(err::PathFileAccess,
                       QStringLiteral("Cannot keep the copy of '%1'.").arg(displayPath));
    }
    c.byVersion.emplace(key, copy);
    return copy;
}

}  // namespace db::jet
