/*
 * Helpers the benchmarks share: they find the build folder, read row counts from the environment,
 * place data files, run SQL on a file directly, and have the sample generator make the large
 * table. ResidentGrowth reads memory figures from /proc/self/status. BenchDisc lays out a
 * temporary data drive and maps it as D: in the current context. BenchProgram then points the
 * program's folders at D before running its initialisation, so start() must come after the
 * benchmark has put its tables on the disc.
 */
#include "BenchProgram.h"

#include <sqlite3.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <algorithm>
#include <filesystem>

#include "core/DDConnections.h"
#include "core/Tarvo2002.h"
#include "platform/fs/Drives.h"

// The executable runs from the build's bench/ folder, so the parent of its folder, made absolute,
// is the build folder: /b/bench/x gives /b.
QString buildDir() {
    return QDir(QCoreApplication::applicationDirPath() + QStringLiteral("/..")).absolutePath();
}

qint64 rowCount() {
    const QByteArray env = qgetenv("TARVO02_BENCH_ROWS");
    // QByteArray::toLongLong gives 0 for a value that is not a number, so such a setting asks for
    // 0 rows.
    return env.isEmpty() ? 2000000 : env.toLongLong();
}

void placeDataFile(const QString& from, const QString& to) {
    std::error_code error;
    // A link shares the large file's data instead of writing it again; on any error, such as a
    // target on another file system, it falls back to a copy.
    std::filesystem::create_hard_link(QFile::encodeName(from).toStdString(),
                                      QFile::encodeName(to).toStdString(), error);
    if (error) {
        QFile::copy(from, to);
    }
}

void execSql(const QString& file, const char* sql) {
    sqlite3* h = nullptr;
    sqlite3_open(QFile::encodeName(file).constData(), &h);
    sqlite3_exec(h, sql, nullptr, nullptr, nullptr);
    sqlite3_close(h);
}

QString largeSampleTable(const QString& folderName, qint64 rows) {
    // The row count is part of the folder's name, so runs with different counts each keep a file
    // of their own.
    const QString folder = QDir::temp().filePath(folderName + u'-' + QString::number(rows));
    const QString path = folder + QStringLiteral("/VL0200B1.mdb");
    if (!QFile::exists(path)) {
        QDir().mkpath(folder);
        // QProcess::execute blocks until the generator exits, so the path returned is written once
        // this returns.
        QProcess::execute(buildDir() + QStringLiteral("/tarvo02-sample"),
                          {QStringLiteral("--large"), QString::number(rows), folder});
    }
    return path;
}

double statusMb(const char* key) {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) {
        return -1;
    }
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(key)) {
            // A line reads like "VmHWM:   204800 kB": skipping the key and the one character after
            // it, trimming, and taking the first word gives 204800, and dividing by 1024 gives 200
            // MB.
            return line.mid(qsizetype(qstrlen(key)) + 1).trimmed().split(' ').front().toDouble() /
                   1024;
        }
    }
    return -1;
}

void handOutEventsUntil(const std::function<bool()>& done) {
    while (!done()) {
        // Each pass handles events for at most 20 ms before `done` is checked again.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
}

void resetPeakResident() {
    // "5" resets the peak to the current resident set (Linux 4.0 on).
    QFile refs(QStringLiteral("/proc/self/clear_refs"));
    if (refs.open(QIODevice::WriteOnly)) {
        refs.write("5");
    }
}

ResidentGrowth::ResidentGrowth() {
    // The peak is reset before the start is read, so a later mb() covers only the peak reached
    // since construction.
    resetPeakResident();
    m_startMb = statusMb("VmRSS:");
}

double ResidentGrowth::mb() const {
    // The result is clamped at 0 when the peak reads below the starting figure.
    return std::max(0.0, statusMb("VmHWM:") - m_startMb);
}

// m_root can be built from m_drive in the initialiser list because m_drive is declared first and
// so is made first.
BenchDisc::BenchDisc() : m_root(m_drive.path() + QStringLiteral("/Tarvo02")) {
    QDir().mkpath(m_root + QStringLiteral("/Auxil"));
    QDir().mkpath(m_root + QStringLiteral("/Data"));
    QFile marker(m_root + QStringLiteral("/Tarvo02.txt"));
    // Opening for writing creates the marker as an empty file; the QFile closes it when the
    // constructor ends.
    marker.open(QIODevice::WriteOnly);
    const QDir auxil(buildDir() + QStringLiteral("/Auxil"));
    for (const QString& name : auxil.entryList(QDir::Files)) {
        QFile::copy(auxil.filePath(name), m_root + QStringLiteral("/Auxil/") + name);
    }
    // The mapping goes into whichever context is current now; BenchProgram makes its own context
    // current before its disc is built.
    map();
}

void BenchDisc::map() const {
    fs::setDrives({{u'C', QStringLiteral("/")}, {u'D', m_drive.path()}});
}

BenchDisc::~BenchDisc() {
    fs::loadDrives();
}

BenchProgram::~BenchProgram() {
    // A destructor body runs before the members are destroyed, so the connections close while the
    // disc's temporary folder still exists.
    CloseDDConnections();
}

void BenchProgram::start() {
    folders().gDataDrives.add(QStringLiteral("D"), QStringLiteral("D"));
    folders().gDriveLetter = QStringLiteral("D");
    folders().commandLine = QStringLiteral("TARVO02");
    // The drive list, drive letter and command line are all set before InitApplication runs.
    InitApplication();
}
