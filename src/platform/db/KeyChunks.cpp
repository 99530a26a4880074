/*
 * Keeps keys in chunks that double in size; append writes each key at the index that chunkOf and
 * firstOf compute, and reads use the same arithmetic. A writer's takeNewChunks returns the chunks
 * made since its last call, and the last of these may still be filling. A reader's adopt adds them
 * with a size that bounds what it reads.
 */
#include "platform/db/KeyChunks.h"

#include <bit>

namespace db::detail {

int KeyChunks::chunkOf(qint64 index) {
    // Chunk c starts at (2^c - 1) * 256. Index 300 shifts to 1, plus one is 2, and the bit width
    // of 2 is 2, so chunk 1, which starts at 256 and holds 512 keys.
    return std::bit_width(quint64(index >> FirstBits) + 1) - 1;
}

void KeyChunks::clear() {
    m_chunks.clear();
    m_size = 0;
    m_handedOver = 0;
    m_ascending = true;
}

void KeyChunks::append(const std::vector<qint64>& keys) {
    for (const qint64 key : keys) {
        if (m_ascending && m_size > 0 && key <= back()) {
            m_ascending = false;
        }
        const int chunk = chunkOf(m_size);
        if (size_t(chunk) == m_chunks.size()) {
            m_chunks.emplace_back(new qint64[size_t(sizeOf(chunk))]);
        }
        m_chunks[size_t(chunk)][m_size - firstOf(chunk)] = key;
        ++m_size;
    }
}

std::vector<KeyChunks::Chunk> KeyChunks::takeNewChunks() {
    std::vector<Chunk> made(m_chunks.begin() + qint64(m_handedOver), m_chunks.end());
    m_handedOver = m_chunks.size();
    return made;
}

void KeyChunks::adopt(std::vector<Chunk> chunks, qint64 size, bool ascending) {
    for (Chunk& chunk : chunks) {
        m_chunks.push_back(std::move(chunk));
    }
    m_size = size;
    m_ascending = ascending;
}

qint64 KeyChunks::lowerBound(qint64 key) const {
    qint64 first = 0;
    qint64 count = m_size;
    while (count > 0) {
        const qint64 half = count / 2;
        if ((*this)[first + half] < key) {
            first += half + 1;
            count -= half + 1;
        } else {
            count = half;
        }
    }
    return first;
}

std::vector<qint64> KeyChunks::toVector() const {
    std::vector<qint64> keys;
    keys.reserve(size_t(m_size));
    for (qint64 i = 0; i < m_size; ++i) {
        keys.push_back((*this)[i]);
    }
    return keys;
}

}  // namespace db::detail
