#include "jet/ChildProcess.h"

#include "jet/HelperLog.h"

#include <poll.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <exception>

#include "platform/base/AppError.h"
#include "platform/output/FileWrite.h"

namespace jetcopy {

namespace {

// The child's side: does `work` and ends, writing why not to `whyFd` when it cannot.
[[noreturn]] void runChild(const std::function<void(int)>& work, pid_t parent, int whyFd, int logFd,
                           int answerFd) {
    dup2(logFd, STDOUT_FILENO);
    dup2(logFd, STDERR_FILENO);
    close(logFd);
    // Stopped with the helper, whatever stops it.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() != parent) {
        _exit(1);
    }
    QByteArray why;
    try {
        work(answerFd);
        std::fflush(nullptr);
        _exit(0);
    } catch (const TableFailed& e) {
        why = e.why.toUtf8();
    } catch (const AppError& e) {
        std::fprintf(stderr, "tarvo02-jet: %s\n", e.description().toUtf8().constData());
        why = "its rows cannot be copied";
    } catch (const std::exception& e) {
        std::fprintf(stderr, "tarvo02-jet: %s\n", e.what());
        why = "its rows cannot be copied";
    }
    std::fflush(nullptr);
    output::writeAll(whyFd, why.constData(), why.size());
    _exit(3);
}

// Reads the child's reason, answer and log until all their ends close; the log goes to `log` a
// line at a time, and a child that complains too often is killed.
ChildOutput readChild(pid_t child, int whyFd, int logFd, int answerFd, Log& log,
                      QByteArray* answer) {
    ChildOutput out;
    Complaints complaints(log);
    std::array<pollfd, 3> ends = {{{whyFd, POLLIN, 0}, {logFd, POLLIN, 0}, {answerFd, POLLIN, 0}}};
    int open = 3;
    char buffer[16384];
    while (open > 0) {
        if (poll(ends.data(), ends.size(), -1) < 0) {
            if (errno == EINTR) {
                continue;
            }
            // Nothing more can be read: a child still writing would wait for ever.
            kill(child, SIGKILL);
            for (pollfd& end : ends) {
                if (end.fd >= 0) {
                    close(end.fd);
                }
            }
            break;
        }
        for (pollfd& end : ends) {
            if (end.fd < 0 || end.revents == 0) {
                continue;
            }
            const ssize_t n = read(end.fd, buffer, sizeof buffer);
            if (n < 0 && errno == EINTR) {
                continue;
            }
            if (n <= 0) {
                close(end.fd);
                end.fd = -1;
                --open;
                continue;
            }
            if (end.fd == whyFd) {
                out.why.append(buffer, n);
                continue;
            }
            if (end.fd == answerFd) {
                if (answer) {
                    answer->append(buffer, n);
                }
                continue;
            }
            complaints.take(QByteArrayView(buffer, n));
            if (complaints.count() > MaxComplaints && !out.stopped) {
                out.stopped = true;
                kill(child, SIGKILL);
            }
        }
    }
    complaints.finish();
    out.complaints = complaints.count();
    return out;
}

void closeBoth(int (&ends)[2]) {
    close(ends[0]);
    close(ends[1]);
}

}  // namespace

bool ChildEnd::wentWell() const {
    return started && !out.stopped && out.why.isEmpty() && out.complaints == 0 &&
           WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

ChildEnd inChild(const std::function<void(int)>& work, Log& log, QByteArray* answer) {
    ChildEnd end;
    int channel[2];
    int logChannel[2];
    int answerChannel[2];
    if (pipe(channel) != 0) {
        return end;
    }
    if (pipe(logChannel) != 0) {
        closeBoth(channel);
        return end;
    }
    if (pipe(answerChannel) != 0) {
        closeBoth(channel);
        closeBoth(logChannel);
        return end;
    }
    const pid_t parent = getpid();
    pid_t child = -1;
    {
        const auto quiet = log.hold();
        std::fflush(nullptr);
        child = fork();
    }
    if (child == 0) {
        close(channel[0]);
        close(logChannel[0]);
        close(answerChannel[0]);
        runChild(work, parent, channel[1], logChannel[1], answerChannel[1]);
    }
    close(channel[1]);
    close(logChannel[1]);
    close(answerChannel[1]);
    if (child < 0) {
        close(channel[0]);
        close(logChannel[0]);
        close(answerChannel[0]);
        return end;
    }
    end.started = true;
    end.out = readChild(child, channel[0], logChannel[0], answerChannel[0], log, answer);
    while (waitpid(child, &end.status, 0) < 0 && errno == EINTR) {
    }
    return end;
}

QString childOutcome(const ChildEnd& end) {
    if (!end.started) {
        return QStringLiteral("no process could be started to read it");
    }
    const ChildOutput& out = end.out;
    if (out.stopped) {
        return QStringLiteral("its rows are damaged");
    }
    if (!out.why.isEmpty()) {
        return QString::fromUtf8(out.why);
    }
    if (out.complaints > 0) {
        return QStringLiteral("its rows are damaged");
    }
    if (WIFEXITED(end.status) && WEXITSTATUS(end.status) == 0) {
        return {};
    }
    if (WIFSIGNALED(end.status) &&
        (WTERMSIG(end.status) == SIGXCPU || WTERMSIG(end.status) == SIGKILL)) {
        return QStringLiteral("reading it took too long");
    }
    return QStringLiteral("its reader stopped on it");
}

}  // namespace jetcopy
