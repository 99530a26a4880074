#include "platform/db/jet/ReadableCopy.h"

#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

#include "platform/base/AppError.h"
#include "platform/base/OffThread.h"
#include "platform/base/PlatformState.h"
#include "platform/db/ScratchFolder.h"

extern char** environ;

namespace db::jet {

namespace {

// One helper run: the copy of one version of a Jet file, made in the background. Its tables come
// into the copy one by one, each whole; the program reads those already there meanwhile.
struct Run {
    QString copy;  // its canonical path
    QString displayPath;
    qint64 jetSize = 0;
    std::thread reader;  // reads the helper's answer as it comes
    // The rest is guarded by Copies::mutex.
    bool listed = false;  // the copy exists and its list of tables is known
    bool ended = false;   // the helper has ended
    bool stopped = false;
    std::set<QString> pending;           // tables still to copy, in lower case
    std::map<QString, QString> leftOut;  // by the table's name in lower case: why
    QString incomplete;                  // why its list of tables may miss some, if it may
    std::optional<AppError> refused;     // why no copy was made
    QString failed;                      // why the tables still pending at its end were not copied
    pid_t pid = -1;                      // while the helper has not been waited for
    int askFd = -1;                      // the helper's standard input, while it runs
};

struct Copies {
    std::mutex mutex;
    // Signalled on every change of a run.
    std::condition_variable changed;
    std::map<QString, std::shared_ptr<Run>> byVersion;  // the run serving each file version
    std::map<QString, std::shared_ptr<Run>> byPath;     // by the copy's canonical path
    std::vector<std::shared_ptr<Run>> runs;
    int made = 0;
    CopyProgress progress;

    Copies() = default;
    Copies(const Copies&) = delete;
    Copies& operator=(const Copies&) = delete;
    // The program or its context ends: helpers still copying are ended with it.
    ~Copies() {
        {
            std::lock_guard lock(mutex);
            for (const auto& run : runs) {
                run->stopped = true;
                if (run->pid > 0) {
                    ::kill(run->pid, SIGKILL);
                }
            }
        }
        for (const auto& run : runs) {
            if (run->reader.joinable()) {
                run->reader.join();
            }
        }
    }
};

Copies& copies() {
    return platformState().of<Copies>();
}

QString decoded(const QByteArray& field) {
    return QString::fromUtf8(QByteArray::fromPercentEncoding(field));
}

void removeCopy(const QString& copy) {
    for (const char* suffix : {"", "-journal", "-wal", "-shm"}) {
        QFile::remove(copy + QLatin1String(suffix));
    }
}

// Asks the helper to copy `table` next (an empty name: to go on in the file's order).
void ask(Run& run, const QString& table) {
    if (run.askFd < 0) {
        return;
    }
    const QByteArray line = table.toUtf8().toPercentEncoding() + '\n';
    // A helper that has ended takes no more: no signal for it.
    (void)::send(run.askFd, line.constData(), size_t(line.size()), MSG_NOSIGNAL | MSG_DONTWAIT);
}

// One line of the helper's answer (see app/jet/main.cpp).
void apply(Run& run, const QByteArray& line) {
    const QList<QByteArray> fields = line.trimmed().split(' ');
    const QByteArray& word = fields[0];
    if (fields.size() == 1 && word == "listed") {
        run.listed = true;
    } else if (fields.size() == 2 && word == "table") {
        run.pending.insert(decoded(fields[1]).toLower());
    } else if (fields.size() == 2 && word == "copied") {
        run.pending.erase(decoded(fields[1]).toLower());
    } else if (fields.size() == 3 && word == "left-out") {
        const QString table = decoded(fields[1]).toLower();
        run.leftOut.insert_or_assign(table, decoded(fields[2]));
        run.pending.erase(table);
    } else if (fields.size() == 2 && word == "incomplete") {
        run.incomplete = decoded(fields[1]);
    } else if (fields.size() == 3 && word == "error") {
        bool numbered = false;
        const long number = fields[1].toLong(&numbered);
        if (numbered) {
            run.refused.emplace(number, decoded(fields[2]));
        }
    }
}

// The next open of the run's file makes it again; readers of the tables copied keep them.
// Called under the lock.
void forget(Copies& c, const std::shared_ptr<Run>& run) {
    std::erase_if(c.byVersion, [&](const auto& entry) { return entry.second == run; });
}

// The helper has ended with `status`. Called under the lock.
void finish(Copies& c, const std::shared_ptr<Run>& run, int status) {
    run->ended = true;
    ::close(run->askFd);
    run->askFd = -1;
    const bool whole = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    if (whole && run->listed) {
        return;
    }
    const QString why = WIFSIGNALED(status) && !run->stopped
                            ? QStringLiteral("its reader stopped on it")
                            : QStringLiteral("its reader failed");
    if (!run->listed) {
        if (run->stopped) {
            run->refused.emplace(err::DialogCancelled,
                                 QStringLiteral("Reading '%1' was stopped.").arg(run->displayPath));
        } else if (!run->refused || WIFSIGNALED(status)) {
            run->refused = damagedFileError(run->displayPath, why);
        }
        // Nobody was given it.
        removeCopy(run->copy);
    } else if (!run->stopped) {
        run->failed = run->refused ? run->refused->description() : why;
    }
    forget(c, run);
}

// Reads the helper's answer as it comes, until it ends.
void readAnswer(Copies& c, std::shared_ptr<Run> run, int fd, pid_t pid) {
    QByteArray pending;
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            break;
        }
        pending.append(buffer, n);
        std::lock_guard lock(c.mutex);
        for (qsizetype end; (end = pending.indexOf('\n')) >= 0;) {
            apply(*run, pending.left(end));
            pending.remove(0, end + 1);
        }
        c.changed.notify_all();
    }
    ::close(fd);
    // Waited for without being reaped first, so that no kill can reach another process that
    // took its number.
    siginfo_t info{};
    while (::waitid(P_PID, id_t(pid), &info, WEXITED | WNOWAIT) != 0 && errno == EINTR) {
    }
    {
        std::lock_guard lock(c.mutex);
        run->pid = -1;
    }
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    std::lock_guard lock(c.mutex);
    finish(c, run, status);
    c.changed.notify_all();
}

// Starts the helper on the file; under the lock.
std::shared_ptr<Run> start(Copies& c, const QString& jetHostPath, const QString& displayPath,
                           const QString& table) {
    auto run = std::make_shared<Run>();
    run->displayPath = displayPath;
    run->jetSize = QFileInfo(jetHostPath).size();
    const QString folder = QFileInfo(scratchFolder()).canonicalFilePath();
    run->copy = folder + QStringLiteral("/jet-%1.db").arg(++c.made);
    removeCopy(run->copy);
    int answer[2] = {-1, -1};
    int asked[2] = {-1, -1};
    if (::pipe2(answer, O_CLOEXEC) != 0 ||
        ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, asked) != 0) {
        for (const int fd : {answer[0], answer[1], asked[0], asked[1]}) {
            if (fd >= 0) {
                ::close(fd);
            }
        }
        throw AppError(err::PathFileAccess, QStringLiteral("Cannot start the reader of '%1': %2.")
                                                .arg(displayPath, qt_error_string(errno)));
    }
    const QByteArray program = QFile::encodeName(helperPath());
    const QByteArray jet = QFile::encodeName(jetHostPath);
    const QByteArray shown = displayPath.toUtf8();
    const QByteArray target = QFile::encodeName(run->copy);
    char* argv[] = {const_cast<char*>(program.constData()), const_cast<char*>(jet.constData()),
                    const_cast<char*>(shown.constData()), const_cast<char*>(target.constData()),
                    nullptr};
    // Its standard error is its log (libmdb's warnings among it): the program's own.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, asked[1], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, answer[1], STDOUT_FILENO);
    pid_t pid = -1;
    const int spawned = ::posix_spawn(&pid, program.constData(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(answer[1]);
    ::close(asked[1]);
    if (spawned != 0) {
        ::close(answer[0]);
        ::close(asked[0]);
        throw AppError(err::PathFileAccess, QStringLiteral("Cannot start the reader of '%1': %2.")
                                                .arg(displayPath, qt_error_string(spawned)));
    }
    run->pid = pid;
    run->askFd = asked[0];
    // The table wanted first, or the file's order at once.
    ask(*run, table);
    run->reader = std::thread(readAnswer, std::ref(c), run, answer[0], pid);
    c.runs.push_back(run);
    c.byPath.insert_or_assign(run->copy, run);
    return run;
}

// Ends the run: what it copied stays readable, the rest is not copied.
void stop(Copies& c, const std::shared_ptr<Run>& run) {
    std::lock_guard lock(c.mutex);
    if (!run->ended) {
        run->stopped = true;
        if (run->pid > 0) {
            ::kill(run->pid, SIGKILL);
        }
        forget(c, run);
    }
}

qint64 written(const QString& copy) {
    return QFileInfo(copy).size() + QFileInfo(copy + QStringLiteral("-wal")).size();
}

// Waits until `done` holds, `done` asked under the lock. On the window thread the windows keep
// painting, and the progress hook may offer a Stop, which ends the run and raises
// err::DialogCancelled.
void await(Copies& c, const std::shared_ptr<Run>& run, const std::function<bool()>& done) {
    std::unique_lock lock(c.mutex);
    if (done()) {
        return;
    }
    const bool windowThread = QCoreApplication::instance() && onWindowThreadNow();
    if (!windowThread) {
        c.changed.wait(lock, done);
        return;
    }
    const CopyProgress progress = c.progress;
    lock.unlock();
    const auto ended = qScopeGuard([&] {
        if (progress.step && progress.done) {
            progress.done();
        }
    });
    for (;;) {
        if (progress.step) {
            if (!progress.step(run->displayPath, written(run->copy), run->jetSize)) {
                stop(c, run);
                throw AppError(err::DialogCancelled,
                               QStringLiteral("Reading '%1' was stopped.").arg(run->displayPath));
            }
        } else {
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        }
        lock.lock();
        const bool over = c.changed.wait_for(lock, std::chrono::milliseconds(50), done);
        lock.unlock();
        if (over) {
            return;
        }
    }
}

std::shared_ptr<Run> runOf(Copies& c, const QString& copyHostPath) {
    const auto it = c.byPath.find(QFileInfo(copyHostPath).canonicalFilePath());
    return it == c.byPath.end() ? nullptr : it->second;
}

}  // namespace

AppError damagedFileError(const QString& displayPath, const QString& why) {
    return AppError(err::DatabaseDamaged,
                    QStringLiteral("'%1' is damaged or not a database this program can read: %2.")
                        .arg(displayPath, why));
}

std::optional<AppError> awaitTable(const QString& copyHostPath, const QString& table) {
    Copies& c = copies();
    std::unique_lock lock(c.mutex);
    const std::shared_ptr<Run> run = runOf(c, copyHostPath);
    if (!run) {
        return std::nullopt;
    }
    const QString key = table.toLower();
    if (!run->ended && run->pending.contains(key)) {
        ask(*run, table);
        lock.unlock();
        await(c, run, [&] { return run->ended || !run->pending.contains(key); });
        lock.lock();
    }
    QString why;
    if (const auto it = run->leftOut.find(key); it != run->leftOut.end()) {
        why = it->second;
    } else if (run->pending.contains(key)) {
        if (run->stopped) {
            return AppError(err::DialogCancelled,
                            QStringLiteral("Reading '%1' was stopped.").arg(run->displayPath));
        }
        why = run->failed;
    } else {
        // A table missing from a list that is not whole may be one the file should hold.
        why = run->incomplete;
    }
    if (why.isEmpty()) {
        return std::nullopt;
    }
    return AppError(
        err::DatabaseDamaged,
        QStringLiteral("Table '%1' of '%2' cannot be read: %3.").arg(table, run->displayPath, why));
}

bool awaitWholeCopy(const QString& copyHostPath) {
    Copies& c = copies();
    std::shared_ptr<Run> run;
    {
        std::lock_guard lock(c.mutex);
        run = runOf(c, copyHostPath);
        if (!run || run->ended) {
            return false;
        }
    }
    await(c, run, [&] { return run->ended; });
    return true;
}

void setCopyProgress(CopyProgress progress) {
    Copies& c = copies();
    std::lock_guard lock(c.mutex);
    c.progress = std::move(progress);
}

QString helperPath() {
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("tarvo02-jet"));
}

QString readableCopy(const QString& jetHostPath, const QString& displayPath, const QString& table) {
    const QFileInfo info(jetHostPath);
    const QString key = info.canonicalFilePath() + QLatin1Char('\n') +
                        QString::number(info.size()) + QLatin1Char('\n') +
                        QString::number(info.lastModified().toMSecsSinceEpoch());
    Copies& c = copies();
    std::shared_ptr<Run> run;
    {
        // A file is copied once: a reader wanting a file being copied waits for that copy
        // (asking for its table next), readers of other files go on. The lock is never held
        // while waiting.
        std::lock_guard lock(c.mutex);
        if (const auto it = c.byVersion.find(key); it != c.byVersion.end()) {
            run = it->second;
            if (run->ended && !QFile::exists(run->copy)) {
                c.byVersion.erase(it);  // a temp cleaner took it: made again
                run.reset();
            } else if (!table.isEmpty() &&
                       (!run->listed || run->pending.contains(table.toLower()))) {
                ask(*run, table);
            }
        }
        if (!run) {
            run = start(c, jetHostPath, displayPath, table);
            c.byVersion.insert_or_assign(key, run);
        }
    }
    const QString wanted = table.toLower();
    await(c, run, [&] {
        return run->ended || (!wanted.isEmpty() && run->listed && !run->pending.contains(wanted));
    });
    std::lock_guard lock(c.mutex);
    if (!run->listed) {
        throw run->refused.value_or(damagedFileError(displayPath, run->failed));
    }
    // Without a table the whole file is wanted: a copy that ended short of it is none.
    if (wanted.isEmpty() && run->stopped) {
        throw AppError(err::DialogCancelled,
                       QStringLiteral("Reading '%1' was stopped.").arg(displayPath));
    }
    if (wanted.isEmpty() && !run->failed.isEmpty()) {
        throw damagedFileError(displayPath, run->failed);
    }
    return run->copy;
}

}  // namespace db::jet
