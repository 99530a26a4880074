/*
 * Sets up a benchmark program whose drive D holds the large sample table, registered in the
 * dictionary under Data/Sector00, together with the sample disc's own tables and a small table of
 * the same layout under Data/Small. It then starts the program and shows a 1400×900 main window.
 * The grid views open from drive-D paths derived from one stored path.
 */
#include "LargeTableProgram.h"

#include <QDir>
#include <QFile>

#include "browser/frmGridView.h"
#include "core/AppContext.h"
#include "core/FinderCriteria.h"
#include "core/HeadCols.h"
#include "mainwin/frmMain.h"

namespace {

// Used as the data file's name, as the row written into the dictionary, and as the part replaced
// in m_path.
const QString kTable = QStringLiteral("VL0200B1");

}  // namespace

QString LargeTableProgram::file(qint64 rows) {
    return largeSampleTable(QStringLiteral("tarvo-gridwin-bench"), rows);
}

LargeTableProgram::LargeTableProgram() {
    const QString root = m_program.root();
    execSql(root + QStringLiteral("/Auxil/DD_CDQPXFILE.mdb"),
            "insert into DD_CDQPXFILE (cshrtname, cdnum, dbdir, program, sector, series) "
            "values ('VL0200B1', '1', 'Sector00', 'VL', '00', 'GA')");
    QDir().mkpath(root + QStringLiteral("/Data/Sector00"));
    // Linked rather than copied where possible, so the large file is not written again for each
    // program.
    placeDataFile(file(), root + QStringLiteral("/Data/Sector00/") + kTable + ".mdb");
    // The sample disc's own tables beside it (the ZIP table among them).
    const QDir sample(buildDir() + QStringLiteral("/disc/Data/Sector00"));
    for (const QString& name : sample.entryList({QStringLiteral("*.mdb")}, QDir::Files)) {
        placeDataFile(sample.filePath(name), root + QStringLiteral("/Data/Sector00/") + name);
    }
    // The same layout with few rows, in a folder of its own.
    QDir().mkpath(root + QStringLiteral("/Data/Small"));
    placeDataFile(file(SmallRows),
                  root + QStringLiteral("/Data/Small/") + kTable + QStringLiteral(".mdb"));
    m_program.start();
    // Criteria and head columns are cleared after start(), and the head columns after the main
    // window is made.
    finderCriteria().reset();
    m_main = std::make_unique<frmMain>();
    lookups().gHeadCols = {};
    m_main->resize(1400, 900);
    m_main->show();
    // Gives D:\Tarvo02\Data\Sector00\VL0200B1.mdb.
    m_path = QStringLiteral("D:\\Tarvo02\\Data\\Sector00\\") + kTable + ".mdb";
}

LargeTableProgram::~LargeTableProgram() = default;

QString LargeTableProgram::hostFile(bool small) const {
    // These host paths match where the constructor placed the files.
    return m_program.root() +
           (small ? QStringLiteral("/Data/Small/") : QStringLiteral("/Data/Sector00/")) + kTable +
           QStringLiteral(".mdb");
}

QString LargeTableProgram::hostFile(const QString& table) const {
    return m_program.root() + QStringLiteral("/Data/Sector00/") + table + QStringLiteral(".mdb");
}

frmGridView* LargeTableProgram::openSample(const QString& table) {
    // Replacing the table's name in m_path: a table "X" gives D:\Tarvo02\Data\Sector00\X.mdb.
    return ShowGridView(GridRequestFor(QString(m_path).replace(kTable, table)));
}

frmGridView* LargeTableProgram::open(bool small) {
    // Small gives D:\Tarvo02\Data\Small\VL0200B1.mdb.
    return ShowGridView(GridRequestFor(
        small ? QString(m_path).replace(QStringLiteral("Sector00"), QStringLiteral("Small"))
              : m_path));
}
