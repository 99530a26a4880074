// tarvo02-jet <jet file> <name shown in messages> <new SQLite file>
//
// Copies the tables of a Jet database into a new SQLite file for the program, reading it through
// libmdb. It runs apart from the program so that a hostile file can end no more than this
// process (and each table is read in a process of its own, see JetCopy.h).
//
// The answer goes to standard output, one line each, fields percent-encoded:
//   left-out <table> <why>      a table that is not in the copy
//   incomplete <why>            the file's list of tables is not whole: tables may be missing
//   error <number> <text>       nothing was copied; the new file is removed, exit status 2
// Standard error is the log: libmdb's own warnings and the tables left out, with the details,
// bounded (see HelperLog.h).
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QByteArray>
#include <QFile>
#include <cstdio>

#include "jet/HelperLog.h"
#include "jet/JetCopy.h"
#include "platform/base/AppError.h"
#include "platform/db/jet/ReadableCopy.h"

namespace {

void limit(int resource, rlim_t value) {
    const rlimit r{value, value};
    setrlimit(resource, &r);
}

void say(FILE* out, const char* word, const QByteArray& a, const QString& b) {
    std::fprintf(out, "%s %s %s\n", word, a.constData(),
                 b.toUtf8().toPercentEncoding().constData());
}

// Nothing was copied: the new file goes, and the answer says why.
void fail(FILE* out, const QString& target, const AppError& e) {
    QFile::remove(target);
    QFile::remove(target + QStringLiteral("-journal"));
    say(out, "error", QByteArray::number(qlonglong(e.number())), e.description());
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
    limit(RLIMIT_DATA, rlim_t(2) << 30);
#endif
    // A file that sends the reader round in circles ends it: a minute, and four seconds a
    // megabyte of the file, of processor time for the catalogue and for each table.
    struct stat info {};
    const off_t size = stat(argv[1], &info) == 0 ? info.st_size : 0;
    limit(RLIMIT_CPU, rlim_t(60 + 4 * (size >> 20)));

    // libmdb writes warnings to either stream: both go to the log, the answer to its own.
    FILE* out = fdopen(dup(STDOUT_FILENO), "w");
    if (!out) {
        return 1;
    }
    const QString jetPath = QFile::decodeName(argv[1]);
    const QString display = QString::fromUtf8(argv[2]);
    const QString target = QFile::decodeName(argv[3]);
    // libmdb writes some warnings with printf: a line at a time, so that none waits in a buffer
    // when a signal ends the process.
    std::setvbuf(stdout, nullptr, _IOLBF, BUFSIZ);
    jetcopy::Log log(dup(STDERR_FILENO));
    // libmdb round in circles in the main thread: the answer is given from the log's.
    jetcopy::LogPump pump(log, [&] {
        log.line("tarvo02-jet: the reader repeats itself without end; stopped.");
        log.finish();
        fail(out, target,
             db::jet::damagedFileError(display,
                                       QStringLiteral("its reader cannot make sense of it")));
        std::fflush(out);
        _exit(2);
    });
    if (!pump.start()) {
        dup2(STDERR_FILENO, STDOUT_FILENO);  // unbounded rather than none
    }
    try {
        const jetcopy::Copied copied = jetcopy::copyToSqlite(jetPath, display, target, log);
        for (const jetcopy::LeftOut& t : copied.leftOut) {
            say(out, "left-out", t.table.toUtf8().toPercentEncoding(), t.why);
        }
        if (!copied.incomplete.isEmpty()) {
            std::fprintf(out, "incomplete %s\n",
                         copied.incomplete.toUtf8().toPercentEncoding().constData());
        }
        std::fclose(out);
        pump.stop();
        return 0;
    } catch (const AppError& e) {
        fail(out, target, e);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "tarvo02-jet: %s\n", e.what());
        fail(out, target, db::jet::damagedFileError(display, QStringLiteral("its reader failed")));
    }
    std::fclose(out);
    pump.stop();
    return 2;
}
