#pragma once

#include <QString>
#include <memory>

#include "BenchProgram.h"

class frmGridView;
class frmMain;

// The program started on a data drive holding the dictionary and the sample generator's large
// table VL0200B1 (rowCount() rows, kept in the temporary folder between runs), with its main
// window shown; beside it the same layout with SmallRows rows.
class LargeTableProgram {
  public:
    static constexpr qint64 SmallRows = 1000;

    LargeTableProgram();
    ~LargeTableProgram();

    // The large table's file (of `rows` rows), made when it is not there.
    static QString file(qint64 rows = rowCount());

    // The table opened in a grid window as File > Open opens it.
    frmGridView* open(bool small = false);
    // A table of the sample disc (Sector00) opened the same way.
    frmGridView* openSample(const QString& table);
    // The table's file on the data drive, as a host path.
    QString hostFile(bool small = false) const;
    // A table's file in Sector00 of the data drive, as a host path.
    QString hostFile(const QString& table) const;
    frmMain& main() { return *m_main; }

  private:
    BenchProgram m_program;  // the program's state for the benchmark's run
    std::unique_ptr<frmMain> m_main;
    QString m_path;
};
