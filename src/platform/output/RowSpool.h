#pragma once

#include <QString>
#include <QTemporaryFile>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/output/OutputTable.h"

namespace output {

// Text rows kept and read back once, in order: the second pass of a writer that measures
// every row first, without reading the source twice. Rows are packed into large blocks (a
// length byte a cell, one byte for a cell as in the row before, no allocation a row); the
// first blocks stay in memory up to memoryBound bytes, the rest go to a temporary file in the
// given folder, removed with the spool. Failures throw AppError naming displayPath, as the
// output's own do.
class RowSpool {
  public:
    // The rows of a table of a few hundred thousand rows stay in memory; a save's growth stays
    // well under 50 MB.
    static constexpr qsizetype DefaultMemoryBound = 24 << 20;

    RowSpool(const QString& folder, const QString& displayPath,
             qsizetype memoryBound = DefaultMemoryBound);
    RowSpool(const RowSpool&) = delete;
    RowSpool& operator=(const RowSpool&) = delete;

    void append(TextRow row);
    // Gives the rows appended, in order, until visit returns false; false then. Once only:
    // the rows' memory is given back as they are visited.
    bool replay(const std::function<bool(TextRow row)>& visit);

  private:
    struct Block {
        std::unique_ptr<char[]> bytes;
        qsizetype size = 0;
        qsizetype capacity = 0;
    };
    // Makes room for a row of `need` bytes: the full block is kept or written to the file.
    void nextBlock(qsizetype need);
    void spill(const Block& block);
    void readSpilled(Block& into, qsizetype size);

    QString m_folder;
    QString m_display;
    qsizetype m_memoryBound;
    qsizetype m_kept = 0;              // bytes of the blocks in memory
    std::vector<Block> m_blocks;       // full blocks kept in memory, in order
    std::vector<qsizetype> m_spilled;  // the sizes of the blocks in the file, in order
    std::optional<QTemporaryFile> m_file;
    Block m_block;  // the block being filled: the last rows, after the spilled ones
    std::vector<QByteArrayView> m_previous;  // the last row's cells in m_block
};

}  // namespace output
