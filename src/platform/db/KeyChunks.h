#pragma once

#include <QtGlobal>
#include <memory>
#include <vector>

namespace db::detail {

// Row keys in chunks that never move once made, each twice the size of the one before (the
// first holds 256 keys), so a key's place is arithmetic and growing copies nothing.
//
// A copy is a snapshot that costs a few pointers: it shares the chunks and reads only up to its
// own size, while the original appends past it or, once cleared, makes chunks of its own.
//
// A background fetch fills chunks of its own and hands them over as they are made: the owner
// adopts them with the count of keys written so far, a few pointers whatever the number of
// rows, and reads only up to that count while the fetch goes on writing past it.
class KeyChunks {
  public:
    using Chunk = std::shared_ptr<qint64[]>;

    qint64 size() const { return m_size; }
    bool empty() const { return m_size == 0; }
    qint64 operator[](qint64 index) const {
        const int chunk = chunkOf(index);
        return m_chunks[size_t(chunk)][index - firstOf(chunk)];
    }
    qint64 front() const { return (*this)[0]; }
    qint64 back() const { return (*this)[m_size - 1]; }
    // Whether every key is larger than the one before.
    bool ascending() const { return m_ascending; }
    void clear();

    void append(const std::vector<qint64>& keys);
    // The chunks made since the last call, for a reader to adopt.
    std::vector<Chunk> takeNewChunks();
    void adopt(std::vector<Chunk> chunks, qint64 size, bool ascending);

    // Position of the first key not less than `key` (keys ascending).
    qint64 lowerBound(qint64 key) const;
    std::vector<qint64> toVector() const;

  private:
    static constexpr int FirstBits = 8;
    static int chunkOf(qint64 index);
    static qint64 firstOf(int chunk) { return ((qint64(1) << chunk) - 1) << FirstBits; }
    static qint64 sizeOf(int chunk) { return qint64(1) << (chunk + FirstBits); }

    std::vector<Chunk> m_chunks;
    qint64 m_size = 0;
    size_t m_handedOver = 0;
    bool m_ascending = true;
};

}  // namespace db::detail
