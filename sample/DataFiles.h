#pragma once

#include <QMap>
#include <QPair>
#include <QString>
#include <QStringList>
#include <functional>
#include <set>
#include <vector>

#include "Table.h"

// The published data files of the disc: what the catalogue says of each and the rows of
// each. Rows come from a seeded generator per file, so a file is the same on every build and
// on either disc.
namespace sample {

enum class Keys { Industry, Industry1997, ProductLine, RevenueLine, ConstructionKind };

struct DataFile {
    QString shortName, dbdir, program, sector, series, longName;
    QString progress = QStringLiteral("1");
    QString cdnum = QStringLiteral("1");
    QString rtype, xtab1, xtab2;
    bool history = false;
    int disc = 1;                  // the disc that holds it; 0 for none
    QStringList geoTypes;          // levels with rows
    bool islandAreas = false;      // island areas only (else states and below only)
    bool withIslandAreas = false;  // the island areas beside the states
    bool offshoreAreas = false;    // offshore areas only (else never)
    Keys keys = Keys::Industry;
    QStringList keySectors;    // sector columns of its industries; "00" adds the total
    bool everySector = false;  // a row for every sector, not only the covered ones
    int maxLevel = 6;
    QStringList dims;                                 // coded dimensions, each a column
    QStringList values;                               // data items, each followed by its flag field
    double keep = 1.0;                                // share of area and industry cells published
    QMap<QString, QPair<QString, QString>> headings;  // per-file heading and long heading
};

// What a file's rows hold, so that the catalogue's flags tell the truth.
struct FileContents {
    std::set<QString> geoTypes;  // offshore areas aside
    bool offshore = false;
    std::set<int> industryLengths;
    std::set<QString> productLevels;
    qint64 rows = 0;
};

const std::vector<DataFile>& dataFiles();

// The classification version the catalogue files under naicsver: the edition of the file's
// industry codes, or the value-list table of its construction codes.
QString naicsVersion(const DataFile& file);

// The file's field names in column order.
QStringList fieldNames(const DataFile& file);

// The file's table: columns and indexes, without rows.
Table dataTable(const DataFile& file);

// Generates the rows in order, handing each to `sink`; returns what they hold.
FileContents generateRows(const DataFile& file, const std::function<void(const Row&)>& sink);

// A large file for the benchmarks: `rows` rows of ZIP-code data named `name`.
DataFile largeFile(const QString& name);
void generateLargeRows(const DataFile& file, qint64 rows,
                       const std::function<void(const Row&)>& sink);

}  // namespace sample
