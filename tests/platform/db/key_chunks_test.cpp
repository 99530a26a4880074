#include <gtest/gtest.h>

#include <algorithm>

#include "platform/db/KeyChunks.h"

namespace {

using db::detail::KeyChunks;

std::vector<qint64> run(qint64 first, qint64 count, qint64 step = 3) {
    std::vector<qint64> keys(static_cast<size_t>(count));
    for (qint64 i = 0; i < count; ++i) {
        keys[static_cast<size_t>(i)] = first + i * step;
    }
    return keys;
}

// Counts on both sides of the chunk edges (256, 768, 1792 ...), in batches that straddle them:
// a reader that adopts the writer's chunks as they come reads every key where it was written.
TEST(KeyChunks, AReaderAdoptingTheWritersChunksReadsEveryKeyAcrossChunkEdges) {
    for (const qint64 total : {1, 255, 256, 257, 767, 768, 769, 5000, 70000}) {
        const std::vector<qint64> keys = run(10, total);
        KeyChunks writer;
        KeyChunks reader;
        size_t batch = 100;
        for (size_t at = 0; at < keys.size(); at += batch, batch *= 2) {
            const size_t end = std::min(keys.size(), at + batch);
            writer.append(
                std::vector<qint64>(keys.begin() + qint64(at), keys.begin() + qint64(end)));
            reader.adopt(writer.takeNewChunks(), writer.size(), writer.ascending());
        }
        ASSERT_EQ(reader.size(), total);
        EXPECT_EQ(reader.toVector(), keys) << total;
        EXPECT_EQ(reader.back(), keys.back());
        EXPECT_TRUE(reader.ascending());
        EXPECT_EQ(reader.lowerBound(keys.back()), total - 1);
        EXPECT_EQ(reader.lowerBound(keys.back() + 1), total);
        EXPECT_EQ(reader.lowerBound(11), 1);  // between the first two keys
    }
}

TEST(KeyChunks, KeysOutOfOrderAreSaidSoAndClearStartsAfresh) {
    KeyChunks keys;
    keys.append({1, 2, 3});
    EXPECT_TRUE(keys.ascending());
    keys.append({3});
    EXPECT_FALSE(keys.ascending());
    keys.clear();
    EXPECT_TRUE(keys.empty());
    keys.append({9, 4});
    EXPECT_FALSE(keys.ascending());
    EXPECT_EQ(keys.front(), 9);
    EXPECT_EQ(keys.takeNewChunks().size(), 1u);
    EXPECT_TRUE(keys.takeNewChunks().empty());
}

// A walk reads a copy while the row set goes on: appends past the copy's end, a clear and new
// keys leave what the copy reads as it was.
TEST(KeyChunks, ACopyKeepsItsKeysWhileTheOriginalGrowsAndIsRefilled) {
    const std::vector<qint64> keys = run(1, 300);
    KeyChunks original;
    original.append(keys);
    const KeyChunks copy = original;
    original.append(run(5000, 2000));  // into the copy's last chunk, past its end
    EXPECT_EQ(copy.size(), 300);
    EXPECT_EQ(copy.toVector(), keys);
    original.clear();
    original.append(run(900000, 600, 1));
    EXPECT_EQ(copy.toVector(), keys);
    EXPECT_TRUE(copy.ascending());
}

}  // namespace
