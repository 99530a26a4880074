#include "Disc.h"

#include <QDir>
#include <QFile>
#include <stdexcept>

#include "DatabaseWriter.h"
#include "Documents.h"

namespace sample {

void clearFolder(const QString& folder) {
    QDir dir(folder);
    if (dir.exists() && !dir.removeRecursively())
        throw std::runtime_error(("cannot clear " + folder).toStdString());
    QDir().mkpath(folder);
}

Contents writeDataRoot(const QString& root, int number) {
    QDir().mkpath(root);
    QFile marker(root + QStringLiteral("/Tarvo02.txt"));
    if (!marker.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw std::runtime_error(("cannot write " + marker.fileName()).toStdString());
    marker.write(QStringLiteral("Tarvo02 sample disc %1\r\n").arg(number).toUtf8());
    marker.close();

    Contents contents;
    for (const DataFile& f : dataFiles()) {
        if (f.disc == number && f.progress != QLatin1String("3")) {
            DatabaseWriter writer(root + QStringLiteral("/Data/") + f.dbdir + QLatin1Char('/') +
                                  f.shortName + QStringLiteral(".mdb"));
            FileContents c;
            writer.write(dataTable(f), [&](const RowSink& sink) { c = generateRows(f, sink); });
            contents.insert(f.shortName, c);
        } else {
            contents.insert(f.shortName, generateRows(f, [](const Row&) {}));
        }
    }
    writeMaps(root + QStringLiteral("/Help/Maps"));
    writePages(root + QStringLiteral("/Help/Html"), referencePages());
    writePages(root + QStringLiteral("/Help/Program"), programPages());
    return contents;
}

void writeProgramFolder(const QString& auxil, const QString& help, const Contents& contents) {
    QDir().mkpath(auxil);
    QDir().mkpath(help);
    writeDictionary(auxil, contents);
    writePageParts(auxil);
    writePictures(auxil);
    writeHelpTopics(help);
}

QString writeLargeFile(const QString& folder, qint64 rows) {
    const DataFile f = largeFile(QStringLiteral("VL0200B1"));
    const QString path = folder + QLatin1Char('/') + f.shortName + QStringLiteral(".mdb");
    DatabaseWriter writer(path);
    writer.write(dataTable(f), [&](const RowSink& sink) { generateLargeRows(f, rows, sink); });
    return path;
}

}  // namespace sample
