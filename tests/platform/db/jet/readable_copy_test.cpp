#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <chrono>
#include <future>

#include "platform/db/jet/JetBuilder.h"
#include "platform/db/jet/ReadableCopy.h"
#include "support/QStringPrinter.h"

namespace {

// A copy being made holds up no copy of another file: a second file asked for on another thread
// while the first one's copy runs (seen from inside its progress) is made before the first ends.
// A reader of the file being copied waits for that copy rather than making one of its own.
TEST(ReadableCopy, AnotherFilesCopyIsNotHeldUpByOneRunning) {
    QTemporaryDir dir;
    const auto jetFile = [&](const QString& name) {
        const QString path = dir.filePath(name);
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(jettest::JetBuilder().build(jettest::peopleColumns(),
                                            {{1, QByteArray("Ann"), 3.0, 36527.0, false}}));
        return path;
    };
    const QString first = jetFile(QStringLiteral("first.mdb"));
    const QString second = jetFile(QStringLiteral("second.mdb"));
    std::future<QString> secondCopy;
    std::future<QString> firstAgain;
    bool secondMadeMeanwhile = false;
    db::jet::setCopyProgress(
        {[&](const QString&, qint64, qint64) {
             if (!secondCopy.valid()) {
                 secondCopy = std::async(std::launch::async,
                                         [&] { return db::jet::readableCopy(second, second); });
                 firstAgain = std::async(std::launch::async,
                                         [&] { return db::jet::readableCopy(first, first); });
                 // Bounded only so that the fault fails rather than hangs.
                 secondMadeMeanwhile =
                     secondCopy.wait_for(std::chrono::minutes(2)) == std::future_status::ready;
             }
             return true;
         },
         {}});
    const QString copy = db::jet::readableCopy(first, first);
    db::jet::setCopyProgress({});
    ASSERT_TRUE(secondCopy.valid()) << "no progress was reported";
    EXPECT_TRUE(secondMadeMeanwhile);
    const QString secondCopied = secondCopy.get();
    EXPECT_TRUE(QFile::exists(secondCopied));
    EXPECT_NE(secondCopied, copy);
    EXPECT_EQ(firstAgain.get(), copy) << "one copy of a file";
}

}  // namespace
