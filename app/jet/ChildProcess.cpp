/*
 * Runs a piece of work in a forked child and brings back four streams, each over its own pipe: the
 * child's reason for giving up, its output before and after `secondPart`, and its answer.
 * `inChild` makes the pipes and forks while holding the log's lock. The child runs `runChild`,
 * which redirects its output, does the work and exits with 0, or with 3 after writing a reason.
 * The parent's `readChild` polls the four read ends until every one closes, counting log lines as
 * complaints and killing a child that complains too often, and then `waitpid` reaps it.
 * `childOutcome` and `wentWell` then judge the resulting `ChildEnd`.
 */
#include "jet/ChildProcess.h"

#include "jet/HelperLog.h"
#include "jet/HelperText.h"

#include <poll.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <exception>

#include "platform/output/FileWrite.h"

namespace jetcopy {

namespace {

// From the second part on the child's output goes to the second log, with processor time
// counted anew.
void startSecondPart(int laterLogFd) {
    // Buffered output of the first part is flushed before the descriptors are switched, so that it
    // lands in the first log and is not counted against the second part.
    std::fflush(nullptr);
    dup2(laterLogFd, STDOUT_FILENO);
    dup2(laterLogFd, STDERR_FILENO);
    rlimit cpu{};
    rusage used{};
    if (getrlimit(RLIMIT_CPU, &cpu) == 0 && cpu.rlim_cur != RLIM_INFINITY &&
        getrusage(RUSAGE_SELF, &used) == 0) {
        // The +1 covers the microseconds dropped from both times. For example, 3 s user and 1 s
        // system give 5; with a soft limit of 60 and a hard limit of 120, the soft limit becomes
        // 65, and it is never raised past the hard limit.
        const rlim_t spent = rlim_t(used.ru_utime.tv_sec + used.ru_stime.tv_sec + 1);
        cpu.rlim_cur = std::min(cpu.rlim_max, cpu.rlim_cur + spent);
        setrlimit(RLIMIT_CPU, &cpu);
    }
}

// The child's side: does `work` and ends, writing why not to `whyFd` when it cannot.
[[noreturn]] void runChild(const std::function<void(const ChildWork&)>& work, pid_t parent,
                           int whyFd, int logFd, int laterLogFd, int answerFd) {
    // Redirection comes first, so that anything the work prints goes to the first log pipe.
    // `logFd` is closed afterwards because standard output and error now hold that pipe.
    dup2(logFd, STDOUT_FILENO);
    dup2(logFd, STDERR_FILENO);
    close(logFd);
    // Stopped with the helper, whatever stops it.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    // The parent's pid was taken before the fork. If the parent died before `prctl` ran, the child
    // has already been reparented and will never get the death signal, so it leaves at once.
    if (getppid() != parent) {
        _exit(1);
    }
    std::string why;
    try {
        work({answerFd, [laterLogFd] { startSecondPart(laterLogFd); }});
        // `_exit` skips atexit handlers and does not flush stdio, so buffers are flushed here by
        // hand.
        std::fflush(nullptr);
        _exit(0);
    } catch (const TableFailed& e) {
        why = e.why;
    } catch (const Failure& e) {
        std::fprintf(stderr, "tarvo02-jet: %s\n", e.text.c_str());
        why = "its rows cannot be copied";
    } catch (const std::exception& e) {
        std::fprintf(stderr, "tarvo02-jet: %s\n", e.what());
        why = "its rows cannot be copied";
    }
    std::fflush(nullptr);
    // The parent reads this pipe until it closes, and any non-empty reason becomes the table's
    // outcome.
    output::writeAll(whyFd, why.data(), int64_t(why.size()));
    _exit(3);
}

// Reads the child's reason, answer and logs until all their ends close; the logs go to `log` a
// line at a time, and a child that complains too often in either part is killed.
ChildOutput readChild(pid_t child, const std::array<int, 4>& fds, Log& log, std::string* answer) {
    // These indices follow the order of `fds` as `inChild` builds them.
    enum { Why, FirstLog, LaterLog, Answer };
    ChildOutput out;
    // Each part counts its own complaints, but both write their lines to the same log.
    std::array<Complaints, 2> complaints = {Complaints(log), Complaints(log)};
    std::array<pollfd, 4> ends{};
    for (size_t i = 0; i < ends.size(); ++i) {
        ends[i] = {fds[i], POLLIN, 0};
    }
    int open = int(ends.size());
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
        for (size_t i = 0; i < ends.size(); ++i) {
            pollfd& end = ends[i];
            // `poll` ignores negative descriptors, so closed ends stay in the array and are
            // skipped here as well.
            if (end.fd < 0 || end.revents == 0) {
                continue;
            }
            const ssize_t n = read(end.fd, buffer, sizeof buffer);
            if (n < 0 && errno == EINTR) {
                continue;
            }
            // End of file or an error both close the end. A hang-up also sets `revents` and
            // reaches this point through a read that returns 0.
            if (n <= 0) {
                close(end.fd);
                end.fd = -1;
                --open;
                continue;
            }
            if (i == Why) {
                out.why.append(buffer, size_t(n));
                continue;
            }
            if (i == Answer) {
                if (answer) {
                    answer->append(buffer, size_t(n));
                }
                continue;
            }
            Complaints& part = complaints[i == FirstLog ? 0 : 1];
            part.take(std::string_view(buffer, size_t(n)));
            // The kill is sent only once. Reading goes on until the pipes close, so lines still in
            // transit are logged and counted.
            if (part.count() > MaxComplaints && !out.stopped) {
                out.stopped = true;
                kill(child, SIGKILL);
            }
        }
    }
    // `finish` passes on a last line that had no newline, and that line counts as a complaint
    // before the counts are read below.
    for (Complaints& part : complaints) {
        part.finish();
    }
    out.complaints = complaints[0].count();
    out.laterComplaints = complaints[1].count();
    return out;
}

// Each descriptor is set to -1 after closing, so a later call skips it.
void closeAll(std::array<int, 2>& ends) {
    for (int& fd : ends) {
        if (fd >= 0) {
            close(fd);
            fd = -1;
        }
    }
}

}  // namespace

bool ChildEnd::wentWell() const {
    return started && !out.stopped && out.why.empty() && out.complaints == 0 &&
           out.laterComplaints == 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

ChildEnd inChild(const std::function<void(const ChildWork&)>& work, Log& log, std::string* answer) {
    ChildEnd end;
    // The reason, the first part's log, the second part's, the answer.
    std::array<std::array<int, 2>, 4> pipes;
    // All ends start at -1, so when a later `pipe` call fails, `closeAll` skips the pipes that
    // were never made.
    for (auto& p : pipes) {
        p = {-1, -1};
    }
    for (auto& p : pipes) {
        if (pipe(p.data()) != 0) {
            for (auto& q : pipes) {
                closeAll(q);
            }
            return end;
        }
    }
    const pid_t parent = getpid();
    pid_t child = -1;
    {
        // Stdio is flushed before the fork so that buffered text is not written twice. The lock is
        // released at the end of the block in both processes, each of which has its own copy of
        // the mutex.
        const auto quiet = log.hold();
        std::fflush(nullptr);
        child = fork();
    }
    if (child == 0) {
        // The child keeps only its write ends.
        for (auto& p : pipes) {
            close(p[0]);
        }
        runChild(work, parent, pipes[0][1], pipes[1][1], pipes[2][1], pipes[3][1]);
    }
    std::array<int, 4> reads{};
    for (size_t i = 0; i < pipes.size(); ++i) {
        // The parent must drop its own write ends; otherwise its reads would never see end of
        // file.
        close(pipes[i][1]);
        reads[i] = pipes[i][0];
    }
    // The fork failed, so `started` stays false and `childOutcome` reports that no process could
    // start.
    if (child < 0) {
        for (const int fd : reads) {
            close(fd);
        }
        return end;
    }
    end.started = true;
    end.out = readChild(child, reads, log, answer);
    // A wait interrupted by a signal is retried; the status feeds `wentWell` and `childOutcome`.
    while (waitpid(child, &end.status, 0) < 0 && errno == EINTR) {
    }
    return end;
}

// The checks run in order of priority. For example, a child that complained three times and then
// exited 0 still gets "its rows are damaged". An empty string means the copy went well.
std::string childOutcome(const ChildEnd& end) {
    if (!end.started) {
        return "no process could be started to read it";
    }
    const ChildOutput& out = end.out;
    if (out.stopped) {
        return "its rows are damaged";
    }
    if (!out.why.empty()) {
        return out.why;
    }
    if (out.complaints > 0 || out.laterComplaints > 0) {
        return "its rows are damaged";
    }
    if (WIFEXITED(end.status) && WEXITSTATUS(end.status) == 0) {
        return {};
    }
    // SIGXCPU comes at the soft processor limit and SIGKILL at the hard one. A SIGKILL sent by
    // `readChild` after too many complaints was already caught by the `stopped` check above.
    if (WIFSIGNALED(end.status) &&
        (WTERMSIG(end.status) == SIGXCPU || WTERMSIG(end.status) == SIGKILL)) {
        return "reading it took too long";
    }
    return "its reader stopped on it";
}

void limitProcessorTime(rlim_t seconds) {
    // For example, 30 gives a soft limit of 30 and a hard limit of 60, and `startSecondPart` can
    // raise the soft limit up to 60.
    const rlimit r{seconds, 2 * seconds};
    setrlimit(RLIMIT_CPU, &r);
}

}  // namespace jetcopy
