#include "platform/output/RowSpool.h"

#include <algorithm>
#include <cstring>

#include "platform/base/AppError.h"
#include "platform/output/FileWrite.h"
#include "platform/output/OutputFile.h"

namespace output {

namespace {

// Rows are packed into blocks of about this size; a longer row gets a block of its own.
constexpr qsizetype BlockSize = 1 << 20;

// A length is one byte below these codes. The codes: a cell as in the row before (a code's
// title repeats down its rows), a Null cell, and a longer length in the four bytes after it.
// A row is its cell count, then each cell's length and bytes.
constexpr quint8 SameCode = 0xFD;
constexpr quint8 NullCode = 0xFE;
constexpr quint8 LongCode = 0xFF;
constexpr qsizetype MaxLengthBytes = 1 + sizeof(quint32);

char* putLength(char* at, quint32 n) {
    if (n < SameCode) {
        *at = char(n);
        return at + 1;
    }
    *at++ = char(LongCode);
    std::memcpy(at, &n, sizeof n);
    return at + sizeof n;
}

// The length or code at `at`, and `at` moved past it.
quint32 takeLength(const char*& at) {
    const quint8 code = quint8(*at++);
    if (code != LongCode) {
        return code;
    }
    quint32 n = 0;
    std::memcpy(&n, at, sizeof n);
    at += sizeof n;
    return n;
}

}  // namespace

RowSpool::RowSpool(const QString& folder, const QString& displayPath, qsizetype memoryBound)
    : m_folder(folder), m_display(displayPath), m_memoryBound(memoryBound) {}

void RowSpool::append(TextRow row) {
    qsizetype need = MaxLengthBytes * qsizetype(row.size() + 1);
    for (const QByteArrayView cell : row) {
        need += cell.size();
    }
    if (m_block.capacity - m_block.size < need) {
        nextBlock(need);
    }
    char* at = putLength(m_block.bytes.get() + m_block.size, quint32(row.size()));
    // The row before is in this block: its cells are read back before this row's.
    const size_t before = m_previous.size();
    m_previous.resize(row.size());
    for (size_t c = 0; c < row.size(); ++c) {
        const QByteArrayView cell = row[c];
        if (cell.isNull()) {
            *at++ = char(NullCode);
            m_previous[c] = {};
            continue;
        }
        const QByteArrayView previous = m_previous[c];
        if (c < before && !cell.isEmpty() && cell.size() == previous.size() &&
            std::memcmp(cell.data(), previous.data(), size_t(cell.size())) == 0) {
            *at++ = char(SameCode);
            continue;
        }
        at = putLength(at, quint32(cell.size()));
        m_previous[c] = QByteArrayView(at, cell.size());
        if (!cell.isEmpty()) {
            std::memcpy(at, cell.data(), size_t(cell.size()));
            at += cell.size();
        }
    }
    m_block.size = at - m_block.bytes.get();
}

void RowSpool::nextBlock(qsizetype need) {
    m_previous.clear();  // a block's first row repeats nothing
    if (m_block.size > 0) {
        if (m_spilled.empty() && m_kept + m_block.capacity <= m_memoryBound) {
            m_kept += m_block.capacity;
            m_blocks.push_back(std::move(m_block));
            m_block = {};
        } else {
            spill(m_block);
            m_block.size = 0;  // keeps the block's memory
        }
    }
    if (m_block.capacity < need) {
        m_block.capacity = std::max(BlockSize, need);
        m_block.bytes = std::make_unique_for_overwrite<char[]>(size_t(m_block.capacity));
    }
}

void RowSpool::spill(const Block& block) {
    if (!m_file) {
        m_file.emplace(m_folder + QStringLiteral("/.rows-XXXXXX.spool"));
        if (!m_file->open()) {
            throw writeError(err::PathFileAccess, m_display, m_file->errorString());
        }
    }
    // Straight to the descriptor: the file's own buffer would hide a short write.
    if (const int error = output::writeAll(int(m_file->handle()), block.bytes.get(), block.size)) {
        throw errnoError(error, m_display);
    }
    m_spilled.push_back(block.size);
}

void RowSpool::readSpilled(Block& into, qsizetype size) {
    if (into.capacity < size) {
        into.capacity = size;
        into.bytes = std::make_unique_for_overwrite<char[]>(size_t(size));
    }
    if (m_file->read(into.bytes.get(), size) != size) {
        throw writeError(err::PathFileAccess, m_display,
                         m_file->error() != QFileDevice::NoError
                             ? m_file->errorString()
                             : QStringLiteral("The rows kept for the second pass end early."));
    }
    into.size = size;
}

bool RowSpool::replay(const std::function<bool(TextRow row)>& visit) {
    std::vector<QByteArrayView> cells;
    const auto visitBlock = [&](const Block& block) {
        const char* at = block.bytes.get();
        const char* const end = at + block.size;
        while (at < end) {
            cells.resize(takeLength(at));
            // A cell as in the row before keeps the view it had.
            for (QByteArrayView& cell : cells) {
                if (quint8(*at) == SameCode) {
                    ++at;
                    continue;
                }
                if (quint8(*at) == NullCode) {
                    cell = QByteArrayView();
                    ++at;
                    continue;
                }
                const quint32 size = takeLength(at);
                cell = QByteArrayView(at, size);
                at += size;
            }
            if (!visit(cells)) {
                return false;
            }
        }
        return true;
    };
    for (Block& block : m_blocks) {
        if (!visitBlock(block)) {
            return false;
        }
        block = {};  // given back as soon as its rows are written
    }
    if (m_file) {
        if (!m_file->seek(0)) {
            throw writeError(err::PathFileAccess, m_display, m_file->errorString());
        }
        Block read;
        for (const qsizetype size : m_spilled) {
            readSpilled(read, size);
            if (!visitBlock(read)) {
                return false;
            }
        }
    }
    return visitBlock(m_block);
}

}  // namespace output
