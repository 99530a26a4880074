/*
 * Generates one sample disc. Every data file is built in its own asynchronous task while the data
 * root's marker and help files and the program folder are written, and the catalogue is written
 * last from the contents those tasks return. writeLargeFile builds a single benchmark database
 * outside that flow.
 */
#include "Disc.h"

#include <QDir>
#include <QFile>
#include <future>
#include <stdexcept>

#include "DatabaseWriter.h"
#include "Documents.h"

namespace sample {

// A missing folder is simply created; an existing one that cannot be fully removed throws rather
// than leaving old and new files mixed.
void clearFolder(const QString& folder) {
    QDir dir(folder);
    if (dir.exists() && !dir.removeRecursively())
        throw std::runtime_error(("cannot clear " + folder).toStdString());
    QDir().mkpath(folder);
}

Contents writeDataFiles(const QString& root, int number) {
    // Files are independent and each has its own random stream: one task per file. A file of
    // another disc is generated without writing, for the catalogue's flags.
    std::vector<std::future<FileContents>> tasks;
    // Each lambda captures `f` and `root` by reference; futures from std::async block in their
    // destructors, so no task outlives this function even when a later get() throws.
    for (const DataFile& f : dataFiles())
        tasks.push_back(std::async(std::launch::async, [&f, &root, number] {
            // Files whose progress is "3" are also only generated: their rows still reach the
            // catalogue through the returned contents, but no database is written.
            if (f.disc != number || f.progress == QLatin1String("3"))
                return generateRows(f, [](const Row&) {});
            DatabaseWriter writer(root + QStringLiteral("/Data/") + f.dbdir + QLatin1Char('/') +
                                  f.shortName + QStringLiteral(".mdb"));
            FileContents c;
            // The contents are captured from inside the writer's callback, so `c` holds whatever
            // generateRows returned for the rows that went into the file.
            writer.write(dataTable(f), [&](const RowSink& sink) { c = generateRows(f, sink); });
            return c;
        }));
    Contents contents;
    // Futures are in dataFiles() order, so index i pairs each result with its file; get() rethrows
    // any task's exception, and a repeated short name keeps the later file's contents.
    for (size_t i = 0; i < tasks.size(); ++i)
        contents.insert(dataFiles()[i].shortName, tasks[i].get());
    return contents;
}

void writeDataRootParts(const QString& root, int number) {
    QDir().mkpath(root);
    QFile marker(root + QStringLiteral("/Tarvo02.txt"));
    if (!marker.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw std::runtime_error(("cannot write " + marker.fileName()).toStdString());
    marker.write(QStringLiteral("Tarvo02 sample disc %1\r\n").arg(number).toUtf8());
    marker.close();
    writeMaps(root + QStringLiteral("/Help/Maps"));
    writeAreaTexts(root + QStringLiteral("/Help/Maps"));
    writePages(root + QStringLiteral("/Help/Html"), referencePages());
    writePages(root + QStringLiteral("/Help/Program"), programPages());
}

void writeProgramFolder(const QString& auxil, const QString& help) {
    QDir().mkpath(auxil);
    QDir().mkpath(help);
    writeDictionary(auxil);
    writePageParts(auxil);
    writePictures(auxil);
    writeHelpTopics(help);
    // The program help pages also sit beside the help files, where "Help on Tarvo02" looks.
    writePages(help + QStringLiteral("/Program"), programPages());
}

void writeDisc(const QString& root, int number, const QString& auxil, const QString& help) {
    // The task captures `root` and `number` by reference, which stays valid because every path out
    // of this function first waits on `data`.
    auto data = std::async(std::launch::async, [&] { return writeDataFiles(root, number); });
    // A task that throws would otherwise leave the data files' tasks running unobserved.
    try {
        writeDataRootParts(root, number);
        writeProgramFolder(auxil, help);
    } catch (...) {
        data.wait();
        throw;
    }
    // The catalogue must come last because it needs every file's contents; get() also rethrows a
    // data task's failure here.
    writeCatalogue(auxil, data.get());
}

// The rows are streamed straight into the writer through the sink, and the path is built the same
// way as in writeDataFiles.
QString writeLargeFile(const QString& folder, qint64 rows) {
    const DataFile f = largeFile(QStringLiteral("VL0200B1"));
    const QString path = folder + QLatin1Char('/') + f.shortName + QStringLiteral(".mdb");
    DatabaseWriter writer(path);
    writer.write(dataTable(f), [&](const RowSink& sink) { generateLargeRows(f, rows, sink); });
    return path;
}

}  // namespace sample
