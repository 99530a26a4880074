// tarvo02-jet <jet file> <name shown in messages> <new SQLite file>
//
// Copies the tables of a Jet database into a new SQLite file for the program, reading it through
// libmdb. It runs apart from the program so that a hostile file can end no more than this
// process (and each table is read in a process of its own, see JetCopy.h).
//
// The answer goes to standard output as the copy goes, one line each, fields percent-encoded:
//   incomplete <why>            the file's list of tables is not whole: tables may be missing
//   table <table>               a table to copy
//   listed                      the list of tables is read and the new file made: a reader may
//                               open it (it is in WAL mode) and read the tables said copied
//   copied <table>              a table is in the copy, whole
//   left-out <table> <why>      a table that is not in the copy
//   error <number> <text>       nothing was copied; the new file is removed, exit status 2
// Exit status 0 once every table is copied or left out.
// Standard input takes the tables wanted first, a name (percent-encoded) a line: each is copied
// next unless copied already. The first table waits a moment for a line; an empty line, or the
// end of the input, starts with the file's order.
// Standard error is the log: libmdb's own warnings and the tables left out, with the details,
// bounded (see HelperLog.h).
#include <poll.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "jet/ChildProcess.h"
#include "jet/HelperLog.h"
#include "jet/HelperText.h"
#include "jet/JetCopy.h"
#include "platform/base/Sanitizers.h"

namespace {

using jetcopy::percentDecoded;
using jetcopy::percentEncoded;

void say(FILE* out, const char* word, const std::string& a, const std::string& b) {
    std::fprintf(out, "%s %s %s\n", word, a.c_str(), percentEncoded(b).c_str());
}

// The tables asked for on standard input, read as they come.
class Asked {
  public:
    // The names asked for since the last call; for the first table, waits up to a second for a
    // line.
    std::vector<std::string> take(bool first) {
        std::vector<std::string> names;
        bool line = false;
        const auto until = first ? 1000 : 0;
        while (!m_ended) {
            pollfd p{STDIN_FILENO, POLLIN, 0};
            if (poll(&p, 1, line ? 0 : until) <= 0) {
                break;
            }
            char buffer[4096];
            const ssize_t n = read(STDIN_FILENO, buffer, sizeof buffer);
            if (n <= 0) {
                m_ended = true;
                break;
            }
            m_pending.append(buffer, size_t(n));
            for (size_t end; (end = m_pending.find('\n')) != std::string::npos;) {
                std::string name = percentDecoded(std::string_view(m_pending).substr(0, end));
                m_pending.erase(0, end + 1);
                line = true;
                if (!name.empty()) {
                    names.push_back(std::move(name));
                }
            }
        }
        return names;
    }

  private:
    std::string m_pending;
    bool m_ended = false;
};

// Nothing was copied: the new file goes, and the answer says why.
void fail(FILE* out, const std::string& target, const jetcopy::Failure& e) {
    for (const char* suffix : {"", "-journal", "-wal", "-shm"}) {
        std::remove((target + suffix).c_str());
    }
    say(out, "error", std::to_string(e.number), e.text);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fputs("usage: tarvo02-jet <jet file> <display name> <new SQLite file>\n", stderr);
        return 1;
    }
#if !defined(TARVO02_ASAN) && !defined(TARVO02_TSAN)
    // Whatever a file claims, the copy never needs more memory than this. (The address and
    // thread sanitizers' shadow memory counts as data, so a sanitized build goes without.)
    const rlimit data{rlim_t(2) << 30, rlim_t(2) << 30};
    setrlimit(RLIMIT_DATA, &data);
#endif
    // A file that sends the reader round in circles ends it: a minute, and four seconds a
    // megabyte of the file, of processor time for the catalogue and for each table.
    struct stat info {};
    const off_t size = stat(argv[1], &info) == 0 ? info.st_size : 0;
    jetcopy::limitProcessorTime(rlim_t(60 + 4 * (size >> 20)));

    // libmdb writes warnings to either stream: both go to the log, the answer to its own.
    FILE* out = fdopen(dup(STDOUT_FILENO), "w");
    if (!out) {
        return 1;
    }
    const std::string jetPath = argv[1];
    const std::string display = argv[2];
    const std::string target = argv[3];
    // libmdb writes some warnings with printf: a line at a time, so that none waits in a buffer
    // when a signal ends the process.
    std::setvbuf(stdout, nullptr, _IOLBF, BUFSIZ);
    jetcopy::Log log(dup(STDERR_FILENO));
    // libmdb round in circles in the main thread: the answer is given from the log's.
    jetcopy::LogPump pump(log, [&] {
        log.line("tarvo02-jet: the reader repeats itself without end; stopped.");
        log.finish();
        fail(out, target, jetcopy::damagedFile(display, "its reader cannot make sense of it"));
        std::fflush(out);
        _exit(2);
    });
    if (!pump.start()) {
        dup2(STDERR_FILENO, STDOUT_FILENO);  // unbounded rather than none
    }
    // Each line goes at once: the program shows a table as soon as it is copied.
    std::setvbuf(out, nullptr, _IOLBF, BUFSIZ);
    Asked asked;
    jetcopy::CopyEvents events;
    events.listed = [&](const std::vector<std::string>& tables, const jetcopy::Copied& known) {
        if (!known.incomplete.empty()) {
            std::fprintf(out, "incomplete %s\n", percentEncoded(known.incomplete).c_str());
        }
        for (const jetcopy::LeftOut& t : known.leftOut) {
            say(out, "left-out", percentEncoded(t.table), t.why);
        }
        for (const std::string& table : tables) {
            std::fprintf(out, "table %s\n", percentEncoded(table).c_str());
        }
        std::fputs("listed\n", out);
    };
    events.copied = [&](const std::string& table) {
        std::fprintf(out, "copied %s\n", percentEncoded(table).c_str());
    };
    events.leftOut = [&](const std::string& table, const std::string& why) {
        say(out, "left-out", percentEncoded(table), why);
    };
    events.asked = [&](bool first) { return asked.take(first); };
    try {
        jetcopy::copyToSqlite(jetPath, display, target, log, events);
        std::fclose(out);
        pump.stop();
        return 0;
    } catch (const jetcopy::Failure& e) {
        fail(out, target, e);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "tarvo02-jet: %s\n", e.what());
        fail(out, target, jetcopy::damagedFile(display, "its reader failed"));
    }
    std::fclose(out);
    pump.stop();
    return 2;
}
