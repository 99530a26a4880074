#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryFile>
#include <csignal>
#include <cstdio>

#include <sys/resource.h>
#include <unistd.h>

#include "jet/HelperLog.h"

namespace {

QByteArray written(QTemporaryFile& file) {
    QFile in(file.fileName());
    return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
}

}  // namespace

// A line the reader repeats on every row is written once and then counted, also when it comes
// in pieces, and the lines around it stay in order.
TEST(HelperLog, ARepeatedLineIsWrittenOnceWithItsCount) {
    QTemporaryFile file;
    ASSERT_TRUE(file.open());
    jetcopy::Log log(file.handle());
    log.take("first\nWarning: unsupported data type 0.\nWarning: unsup");
    for (int i = 0; i < 9998; ++i) {
        log.take("ported data type 0.\nWarning: unsup");
    }
    log.take("ported data type 0.\n");
    log.line("table left out");
    log.line("table left out");
    log.take("no end");
    log.finish();
    EXPECT_EQ(written(file), QByteArray("first\n"
                                        "Warning: unsupported data type 0.\n"
                                        "  (the line above 9999 more times)\n"
                                        "table left out\n"
                                        "  (the line above 1 more time)\n"
                                        "no end\n"));
}

// Lines that all differ stop at the cap, with one line saying so.
TEST(HelperLog, TheWholeLogStopsAtItsCap) {
    QTemporaryFile file;
    ASSERT_TRUE(file.open());
    jetcopy::Log log(file.handle(), 1000);
    for (int i = 0; i < 100000; ++i) {
        log.line("row " + std::to_string(i));
    }
    log.finish();
    const QByteArray text = written(file);
    EXPECT_LE(text.size(), 1100);
    EXPECT_TRUE(text.startsWith("row 0\nrow 1\n"));
    EXPECT_TRUE(text.endsWith("tarvo02-jet: the log is cut short here.\n"))
        << text.right(80).data();
}

// A line longer than the longest kept is cut there, whether it comes in one piece or several,
// and the line after it comes whole.
TEST(HelperLog, ALongLineIsCutAtTheSameLengthHoweverItComes) {
    const qsizetype longest = jetcopy::LineSplitter::MaxLine;
    const QByteArray line(longest + 100, 'x');
    for (const qsizetype piece : {line.size() + 1, qsizetype(1000)}) {
        QTemporaryFile file;
        ASSERT_TRUE(file.open());
        jetcopy::Log log(file.handle());
        const QByteArray bytes = line + "\nnext\n";
        for (qsizetype at = 0; at < bytes.size(); at += piece) {
            log.take(std::string_view(bytes.constData() + at,
                                      size_t(std::min(piece, bytes.size() - at))));
        }
        log.finish();
        EXPECT_EQ(written(file), line.first(longest) + "\nnext\n") << "pieces of " << piece;
    }
}

// Every line a table's reader writes is a complaint, in the log and counted: a last one without
// its end too, which alone would otherwise keep a table its reader complained about.
TEST(HelperLog, EveryLineOfATableReaderIsAComplaint) {
    for (const QByteArray& output : {QByteArray("warning: row 2 skipped"),
                                     QByteArray("warning: row 1\nwarning: row 2 skipped")}) {
        QTemporaryFile file;
        ASSERT_TRUE(file.open());
        jetcopy::Log log(file.handle());
        jetcopy::Complaints complaints(log);
        for (const char c : output) {
            complaints.take(std::string_view(&c, 1));
        }
        complaints.finish();
        log.finish();
        EXPECT_EQ(complaints.count(), output.count('\n') + 1) << output.data();
        EXPECT_EQ(written(file), output + '\n');
    }
}

// A signal that ends the helper (a trap in the reader's library) leaves the log its last lines,
// one still without its end among them, and the signal.
TEST(HelperLogDeathTest, ASignalThatEndsTheHelperLeavesItsLastLinesAndItsName) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const auto trapped = [] {
        const rlimit noCore{0, 0};
        setrlimit(RLIMIT_CORE, &noCore);
        jetcopy::Log log(dup(STDERR_FILENO));
        jetcopy::LogPump pump(log, {});
        if (pump.start()) {
            std::fputs("Warning: the last line\nand one without its end", stderr);
            std::raise(SIGTRAP);
        }
    };
    EXPECT_EXIT(trapped(), testing::KilledBySignal(SIGTRAP),
                "Warning: the last line\nand one without its end\ntarvo02-jet: ended by signal 5 "
                "\\(SIGTRAP\\)\\.");
}
