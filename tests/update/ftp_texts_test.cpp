/*
 * Checks the text helpers behind the transfer window: file sizes to text and back, listing dates,
 * icon keys by extension, transfer rates and time estimates, and number and file-name parsing.
 * Each test runs a table of inputs through one free function and streams the input on failure.
 */
#include <gtest/gtest.h>

#include "update/FtpTexts.h"

namespace {

TEST(FtpTexts, FileSizes) {
    const struct {
        qint64 size;
        const char* text;
    } cases[] = {
        {0, "0 bytes"},      {1023, "1023 bytes"},   {1024, "1.0 KB"},       {1048575, "1024.0 KB"},
        {1048576, "1.0 MB"}, {1073741824, "1.0 GB"}, {6000000000, "5.6 GB"},
    };
    // Sizes below 1024 show in bytes, and above that the unit steps up at each power of 1024 with
    // one decimal. 1048575 bytes is 1023.999 KB, which rounds to "1024.0 KB" rather than switching
    // to MB. 6000000000 bytes is 5.588 GB, shown as "5.6 GB".
    for (const auto& c : cases)
        EXPECT_EQ(FormatFileSize({}, c.size), QString::fromUtf8(c.text)) << c.size;
}

TEST(FtpTexts, SizeTextsBackToBytes) {
    const struct {
        const char* text;
        qint64 bytes;
    } cases[] = {
        {"1023 bytes", 1023},   {"12.3 KB", 12595}, {"1.0 MB", 1048576},
        {"1.0 GB", 1073741824}, {"512", 0},         {"3 blocks", 0},
    };
    // The unit multiplies by 1024, so 12.3 KB is 12595.2 bytes, cut to 12595. A bare number or an
    // unknown unit gives 0.
    for (const auto& c : cases)
        EXPECT_EQ(ConvertFileSize(QString::fromUtf8(c.text)), c.bytes) << c.text;
}

TEST(FtpTexts, ListDates) {
    // Now is fixed, so the year each row without a year falls in is known.
    const QDateTime now(QDate(2026, 12, 14), QTime(15, 7));
    const struct {
        const char* text;
        const char* shown;
    } cases[] = {
        {"Mar  5 14:30", "3/5/2026"},
        {"Dec 15 09:00", "12/15/2026"},  // tomorrow: still this year
        {"Dec 31 23:59", "12/31/2025"},  // further ahead: last year's
        {"Dec 31  1999", "12/31/1999"},
        {"12-14-26  11:21AM", "12/14/2026"},
        {"01-02-1999  09:05PM", "1/2/1999"},
        {"Xyz  5 14:30", "12/14/2026 3:07 PM"},
        {"Mar 5", "12/14/2026 3:07 PM"},
        {"Feb 30  2020", "12/14/2026 3:07 PM"},
    };
    // A date without a year takes now's year, but one weeks ahead of now takes the year before; a
    // date a few hours ahead still counts as this year. Rows with a two- or four-digit year keep
    // that year, and a two-digit year is widened to four digits. Anything unreadable, such as an
    // unknown month, a missing time or year, or an impossible day, falls back to now with its
    // time.
    for (const auto& c : cases)
        EXPECT_EQ(FormatListDate(QString::fromUtf8(c.text), now), QString::fromUtf8(c.shown))
            << c.text;
}

TEST(FtpTexts, IconsByExtension) {
    // Only the last extension counts and case is ignored: "data.tar.gz" is a plain file and
    // "A.ZIP" is a zip file.
    EXPECT_EQ(FileIconKey(QStringLiteral("README")), QStringLiteral("File"));
    EXPECT_EQ(FileIconKey(QStringLiteral("data.tar.gz")), QStringLiteral("File"));
    EXPECT_EQ(FileIconKey(QStringLiteral("notes.txt")), QStringLiteral("TextFile"));
    EXPECT_EQ(FileIconKey(QStringLiteral("A.ZIP")), QStringLiteral("ZipFile"));
    EXPECT_EQ(FileIconKey(QStringLiteral("setup.exe")), QStringLiteral("ExeFile"));
}

TEST(FtpTexts, RatesAndTimes) {
    // Rates stay in Bps up to 1000 and switch to KBps above that, dividing by 1024: 1001 is 0.98
    // KBps, shown as 1.0. MBps starts above 1024 KBps, and zero seconds gives no text.
    EXPECT_EQ(TransferRateText(1000, 1), QStringLiteral("1000 Bps"));
    EXPECT_EQ(TransferRateText(1001, 1), QStringLiteral("1.0 KBps"));
    EXPECT_EQ(TransferRateText(1048576, 1), QStringLiteral("1024.0 KBps"));
    EXPECT_EQ(TransferRateText(1048577, 1), QStringLiteral("1.0 MBps"));
    EXPECT_EQ(TransferRateText(5000, 0), QString());

    // Seconds are bytes divided by rate. Up to 60 s they show as whole seconds, then as minutes
    // with one decimal up to 60.0, and above 3600 s as hours.
    EXPECT_EQ(EstimateTimeText(60, 1), QStringLiteral("60 secords"));
    EXPECT_EQ(EstimateTimeText(61, 1), QStringLiteral("1.0 minutes"));
    EXPECT_EQ(EstimateTimeText(3600, 1), QStringLiteral("60.0 minutes"));
    EXPECT_EQ(EstimateTimeText(3601, 1), QStringLiteral("1.0 hours"));
    EXPECT_EQ(EstimateTimeText(7200, 1), QStringLiteral("2.0 hours"));
    EXPECT_EQ(EstimateTimeText(0, 1), QString());
    // 62499 bytes at 125000 per second is under half a second, yet the text shows 1.
    EXPECT_EQ(EstimateTimeText(62499, 125000), QStringLiteral("1 secords"));  // not nothing
    EXPECT_EQ(EstimateTimeText(100, 0), QString());  // no rate, no estimate

    // 10 bytes at 4500 per second is far below a minute, and 5400 × 4500 bytes takes 5400 s, or
    // 1.5 hours. Zero bytes or a zero rate gives no text.
    EXPECT_EQ(RemainingTimeText(10, 4500), QStringLiteral("0 < 1 minute"));
    EXPECT_EQ(RemainingTimeText(5400 * 4500, 4500), QStringLiteral("1.5 hours"));
    EXPECT_EQ(RemainingTimeText(0, 4500), QString());
    EXPECT_EQ(RemainingTimeText(10, 0), QString());
}

TEST(FtpTexts, LeadingNumbersAndNames) {
    // Leading spaces are skipped and a sign is read; text that starts with no digit gives 0.
    EXPECT_EQ(LeadingNumber(QStringLiteral("  42abc")), 42);
    EXPECT_EQ(LeadingNumber(QStringLiteral("-7")), -7);
    EXPECT_EQ(LeadingNumber(QStringLiteral("x1")), 0);
    // Both separators split the path, so a mixed path yields its last part.
    EXPECT_EQ(FileNameOnly(QStringLiteral("C:\\dir/sub\\file.txt")), QStringLiteral("file.txt"));
    EXPECT_EQ(FileNameOnly(QStringLiteral("plain")), QStringLiteral("plain"));
}

}  // namespace
