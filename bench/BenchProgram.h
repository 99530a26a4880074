#pragma once

#include <QString>
#include <QTemporaryDir>
#include <QtGlobal>
#include <functional>
#include <memory>

#include "EventClock.h"
#include "core/AppContext.h"

// The start-up figure's child process: "program" starts the program, which prints "painted" at
// its first paint with the data drive in its status, then closes.
int runStartChild(const QString& mode);

// The build folder: the benchmarks run from its bench/ folder.
QString buildDir();

// The rows of the large tables: TARVO02_BENCH_ROWS, 2,000,000 when it is not set.
qint64 rowCount();

// Puts a data file at `to` as a hard link to `from` (a copy across file systems): the program
// opens no data file through a symbolic link.
void placeDataFile(const QString& from, const QString& to);

// Runs statements on a database file directly, to set a benchmark's data up.
void execSql(const QString& file, const char* sql);

// The sample generator's large table, VL0200B1.mdb of `rows` rows in the folder
// "<folderName>-<rows>" of the temporary folder; made when it is not there, else reused.
QString largeSampleTable(const QString& folderName, qint64 rows);

// A figure of /proc/self/status in megabytes ("VmRSS:", "VmHWM:"); -1 when unreadable.
double statusMb(const char* key);

// Hands out the application's events until `done` holds.
void handOutEventsUntil(const std::function<bool()>& done);

// Sets the peak resident set ("VmHWM:") to the current one, where the kernel allows.
void resetPeakResident();

// The process's real growth over a stretch of work: the peak resident set (reset at the start,
// where the kernel allows) less the resident set at the start. The allocator keeps what an
// earlier run freed, so a sample of the heap or of the resident set alone can read 0.
class ResidentGrowth {
  public:
    ResidentGrowth();
    double mb() const;

  private:
    double m_startMb;
};

// A temporary data drive D: with the data marker and a copy of the build's dictionary, mapped
// in the drive table of the context current when it is made (C: is the file system's root).
class BenchDisc {
  public:
    BenchDisc();
    ~BenchDisc();
    BenchDisc(const BenchDisc&) = delete;
    BenchDisc& operator=(const BenchDisc&) = delete;

    // Maps it in the current context's drive table.
    void map() const;

    // The data root D:\Tarvo02 as a host folder; its Data folder is there, empty.
    const QString& root() const { return m_root; }

  private:
    QTemporaryDir m_drive;
    QString m_root;
};

// The program's state for a benchmark's run, on a BenchDisc: the benchmark puts its tables on
// the disc, then start() runs the program's initialisation on drive D.
class BenchProgram {
  public:
    BenchProgram() = default;
    ~BenchProgram();
    BenchProgram(const BenchProgram&) = delete;
    BenchProgram& operator=(const BenchProgram&) = delete;

    const QString& root() const { return m_disc.root(); }
    void start();

  private:
    AppContext m_context;
    ContextScope m_current{m_context};
    BenchDisc m_disc;
};

// One P for the whole benchmark run: made on first use, dropped at the run's teardown while
// the application still exists.
template <typename P>
P& SharedForRun() {
    static std::unique_ptr<P> p;
    if (!p) {
        p = std::make_unique<P>();
        EventClock::instance().atTeardown([] { p.reset(); });
    }
    return *p;
}
