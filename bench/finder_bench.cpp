// The finder's file list on a large catalogue: listing the files of a programme (every row of
// it) and of one sector, from the click on the search node to the list shown. The catalogue is
// the sample dictionary's with 5,000 generated rows added to programme VL.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QCoreApplication>
#include <QFile>
#include <memory>

#include "BenchProgram.h"
#include "EventClock.h"
#include "finder/FileListPane.h"
#include "finder/frmDataSet02.h"
#include "platform/ui/tree/OnDemandTree.h"

namespace {

constexpr int kRows = 5000;

// Adds kRows files of programme VL over the sample's sectors and series.
void fillCatalogue(const QString& file) {
    sqlite3* h = nullptr;
    sqlite3_open(QFile::encodeName(file).constData(), &h);
    sqlite3_exec(h, "begin", nullptr, nullptr, nullptr);
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(h,
                       "insert into DD_CDQPXFILE (cshrtname, cdnum, dbdir, program, sector, "
                       "series, progress, longname) values (?, '1', 'Bench', 'VL', ?, ?, ?, ?)",
                       -1, &insert, nullptr);
    const char* const sectors[] = {"00", "23", "31", "42", "44", "54", "72", "81"};
    const char* const series[] = {"GA", "SS", "IS", "CS", "SL"};
    for (int i = 0; i < kRows; ++i) {
        const QByteArray name = QStringLiteral("BF%1").arg(i, 5, 10, QLatin1Char('0')).toUtf8();
        const QByteArray progress = QByteArray::number(1 + i % 3);
        const QByteArray longName = QStringLiteral("Bench group: Bench series %1: Bench file %2")
                                        .arg(i % 5)
                                        .arg(i)
                                        .toUtf8();
        sqlite3_bind_text(insert, 1, name.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(insert, 2, sectors[i % 8], -1, SQLITE_STATIC);
        sqlite3_bind_text(insert, 3, series[(i / 8) % 5], -1, SQLITE_STATIC);
        sqlite3_bind_text(insert, 4, progress.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(insert, 5, longName.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_step(insert);
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    sqlite3_exec(h, "commit", nullptr, nullptr, nullptr);
    sqlite3_close(h);
}

class Program {
  public:
    Program() {
        fillCatalogue(m_program.root() + QStringLiteral("/Auxil/DD_CDQPXFILE.mdb"));
        m_program.start();
        m_finder = &frmDataSet02::load();
        m_finder->resize(1400, 900);
        m_finder->show();
        QCoreApplication::processEvents();
    }
    ~Program() { delete frmDataSet02::instance(); }

    // Lists the files of a search node, the list painted.
    qint64 list(const QString& key) {
        m_finder->fileList().showFilesOf(*m_finder->ssSearchTree()->node(key));
        QCoreApplication::processEvents();
        return m_finder->fileList().ssFileNames()->nodeCount();
    }

  private:
    BenchProgram m_program;
    frmDataSet02* m_finder = nullptr;
};

Program& program() {
    return SharedForRun<Program>();
}

void BM_FinderListProgramme(benchmark::State& state) {
    Program& p = program();
    qint64 nodes = 0;
    for (auto _ : state) {
        nodes = p.list(QStringLiteral("VL"));
    }
    state.counters["nodes"] = static_cast<double>(nodes);
}
BENCHMARK(BM_FinderListProgramme)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_FinderListSector(benchmark::State& state) {
    Program& p = program();
    qint64 nodes = 0;
    for (auto _ : state) {
        nodes = p.list(QStringLiteral("VL31"));
    }
    state.counters["nodes"] = static_cast<double>(nodes);
}
BENCHMARK(BM_FinderListSector)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
