#include "platform/output/RowSpool.h"

#include <cstring>
#include <vector>

#include "platform/base/AppError.h"
#include "platform/fs/FileWrite.h"
#include "platform/output/OutputFile.h"

namespace output {

namespace {

// Rows go to the file, and come back from it, in blocks of about this size.
constexpr qsizetype BlockSize = 1 << 20;
// The length of a Null cell; any other cell's length is below it.
constexpr quint32 NullCell = 0xFFFFFFFF;

void appendNumber(QByteArray& to, quint32 n) {
    to.append(reinterpret_cast<const char*>(&n), sizeof n);
}

// Reads a number at `at` when the data holds one there.
bool readNumber(const QByteArray& data, qsizetype& at, quint32& n) {
    if (data.size() - at < qsizetype(sizeof n)) {
        return false;
    }
    std::memcpy(&n, data.constData() + at, sizeof n);
    at += sizeof n;
    return true;
}

// The row at `at` as cells viewing the data, and `at` moved past it; false when the data
// holds only part of it.
bool readRow(const QByteArray& data, qsizetype& at, std::vector<QByteArrayView>& cells) {
    qsizetype next = at;
    quint32 count = 0;
    if (!readNumber(data, next, count)) {
        return false;
    }
    cells.resize(count);
    for (quint32 c = 0; c < count; ++c) {
        quint32 size = 0;
        if (!readNumber(data, next, size)) {
            return false;
        }
        if (size == NullCell) {
            cells[c] = QByteArrayView();
            continue;
        }
        if (data.size() - next < qsizetype(size)) {
            return false;
        }
        cells[c] = QByteArrayView(data.constData() + next, size);
        next += size;
    }
    at = next;
    return true;
}

}  // namespace

RowSpool::RowSpool(const QString& folder, const QString& displayPath)
    : m_file(folder + QStringLiteral("/.rows-XXXXXX.spool")), m_display(displayPath) {
    if (!m_file.open()) {
        throw writeError(err::PathFileAccess, m_display, m_file.errorString());
    }
    m_block.reserve(BlockSize + 4096);
}

void RowSpool::append(TextRow row) {
    appendNumber(m_block, quint32(row.size()));
    for (const QByteArrayView cell : row) {
        appendNumber(m_block, cell.isNull() ? NullCell : quint32(cell.size()));
        m_block.append(cell);
    }
    if (m_block.size() >= BlockSize) {
        flush();
    }
}

void RowSpool::flush() {
    // Straight to the descriptor: the file's own buffer would hide a short write.
    if (const int error = fs::writeAll(int(m_file.handle()), m_block.constData(), m_block.size())) {
        throw errnoError(error, m_display);
    }
    m_block.resize(0);  // keeps the block's memory
}

bool RowSpool::replay(const std::function<bool(TextRow row)>& visit) {
    flush();
    if (!m_file.seek(0)) {
        throw writeError(err::PathFileAccess, m_display, m_file.errorString());
    }
    QByteArray data = std::move(m_block);
    data.resize(0);
    qsizetype at = 0;
    std::vector<QByteArrayView> cells;
    for (;;) {
        if (readRow(data, at, cells)) {
            if (!visit(cells)) {
                return false;
            }
            continue;
        }
        // The rest of a row is still in the file: keep the part read, then read on.
        data.remove(0, at);
        at = 0;
        const qsizetype kept = data.size();
        data.resize(kept + std::max(BlockSize, kept));
        const qint64 read = m_file.read(data.data() + kept, data.size() - kept);
        if (read < 0) {
            throw writeError(err::PathFileAccess, m_display, m_file.errorString());
        }
        data.resize(kept + read);
        if (read == 0) {
            if (kept > 0) {
                throw writeError(err::PathFileAccess, m_display,
                                 QStringLiteral("The rows kept for the second pass end early."));
            }
            return true;
        }
    }
}

}  // namespace output
