/*
 * Tests the FTP helpers that turn server text into local data. parseListing, and ListingParser fed
 * in pieces, read Unix-style and DOS-style lines into entries carrying a name, kind, size, date
 * text and link target. Lines they cannot read are kept for display, and caps bound line length,
 * the number of entries and the unparsed lines kept, while counting what was dropped. The
 * remaining tests cover the local file name made from a remote name, remote path resolution
 * against a current directory, and the trace's masking of the password.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include <limits>

#include "platform/ftp/Listing.h"
#include "platform/ftp/LocalName.h"
#include "platform/ftp/RemotePath.h"
#include "platform/ftp/Trace.h"

using ftp::Entry;
using Kind = ftp::Entry::Kind;

namespace {

// The expected Entry is given by position: name, kind, size, date text and link target.
struct LineCase {
    const char* line;
    Entry expected;
};

// googletest uses this to print a parameter, and shows CR as "\r" so a trailing carriage return is
// visible.
void PrintTo(const LineCase& c, std::ostream* os) {
    *os << '"' << QString::fromUtf8(c.line).replace(u'\r', QStringLiteral("\\r")).toStdString()
        << '"';
}

// The test name: the entry's name, letters and digits kept ("report 2002.zip": report_2002_zip).
std::string caseName(const testing::TestParamInfo<LineCase>& info) {
    // googletest allows only letters, digits and '_' in test names. Trimming turns " leading
    // blank" into "leading_blank".
    std::string name;
    for (const QChar c : info.param.expected.name.trimmed()) {
        name += c.isLetterOrNumber() && c.unicode() < 0x80 ? char(c.unicode()) : '_';
    }
    return name;
}

class ListingLine : public testing::TestWithParam<LineCase> {};

TEST_P(ListingLine, ParsesIntoOneEntry) {
    const auto listing = ftp::parseListing(QByteArray(GetParam().line));
    // A row passes only if its line yields one entry and nothing unparsed.
    ASSERT_TRUE(listing.unparsedLines.isEmpty()) << listing.unparsedLines.join(u'|').toStdString();
    ASSERT_EQ(listing.entries.size(), 1);
    const Entry& got = listing.entries.front();
    const Entry& want = GetParam().expected;
    EXPECT_EQ(got.name, want.name);
    EXPECT_EQ(got.kind, want.kind);
    EXPECT_EQ(got.size, want.size);
    EXPECT_EQ(got.date, want.date);
    EXPECT_EQ(got.linkTarget, want.linkTarget);
}

// The Unix rows show several things. A name may contain spaces or start with digits, and the group
// column may be missing. A "+" may follow the permission bits, and a link splits at " -> ". With
// two blanks before "leading blank", only one is consumed as a separator. The DOS rows show that
// <DIR> gives a directory of size 0, that the date text keeps both fields with their spacing, and
// that both 12-hour and 24-hour times are read. A trailing CR is dropped.
INSTANTIATE_TEST_SUITE_P(
    Formats, ListingLine,
    testing::Values(
        LineCase{"-rw-r--r--   1 root     root         1234 Dec 14 11:21 a.txt",
                 {"a.txt", Kind::File, 1234, "Dec 14 11:21", ""}},
        LineCase{"drwxr-xr-x   2 ftp      ftp          4096 Dec 31  1999 sub dir",
                 {"sub dir", Kind::Directory, 4096, "Dec 31  1999", ""}},
        // Numeric owner and group, no group column at all, a size beyond 32 bits.
        LineCase{"-rw-r--r--   1 1000     1000         5 Mar  5 14:30 99 problems",
                 {"99 problems", Kind::File, 5, "Mar  5 14:30", ""}},
        LineCase{"-rw-r--r--   1 owner 6000000000 Jan  1  2020 big.iso",
                 {"big.iso", Kind::File, 6000000000LL, "Jan  1  2020", ""}},
        LineCase{"lrwxrwxrwx   1 root     root           11 Jun  3 08:00 latest -> releases/2002",
                 {"latest", Kind::Link, 11, "Jun  3 08:00", "releases/2002"}},
        LineCase{"-rw-r--r--+  1 root     root            7 Jun  3 08:00  leading blank",
                 {" leading blank", Kind::File, 7, "Jun  3 08:00", ""}},
        LineCase{"12-14-26  11:21AM       <DIR>          Program Files",
                 {"Program Files", Kind::Directory, 0, "12-14-26  11:21AM", ""}},
        LineCase{"01-02-2003  09:05PM              123456 report 2002.zip",
                 {"report 2002.zip", Kind::File, 123456, "01-02-2003  09:05PM", ""}},
        LineCase{"01-02-03  21:05                 77 h24.txt\r",
                 {"h24.txt", Kind::File, 77, "01-02-03  21:05", ""}}),
    caseName);

TEST(Listing, SkipsTotalsAndBlanksAndKeepsLinesItCannotRead) {
    // "total 12" and the blank line are neither entries nor unparsed. A non-numeric size makes its
    // line unparsed, and unparsed lines are kept without their CR.
    const auto listing = ftp::parseListing(
        QByteArray("total 12\r\n"
                   "\r\n"
                   "-rw-r--r--   1 root     root            6 Dec 14 11:21 a.txt\r\n"
                   "this is no listing line\r\n"
                   "drwxr-xr-x   2 root     root         4096 Dec 14 11:21 .\r\n"
                   "-rw-r--r--   1 root     root            x Dec 14 11:21 bad size\r\n"));
    ASSERT_EQ(listing.entries.size(), 2);
    EXPECT_EQ(listing.entries[0].name, QStringLiteral("a.txt"));
    EXPECT_EQ(listing.entries[1].name, QStringLiteral("."));  // the caller decides about . and ..
    EXPECT_EQ(
        listing.unparsedLines,
        QStringList(
            {QStringLiteral("this is no listing line"),
             QStringLiteral("-rw-r--r--   1 root     root            x Dec 14 11:21 bad size")}));
}

TEST(Listing, EmptyTextGivesNothing) {
    const auto listing = ftp::parseListing(QByteArray());
    EXPECT_TRUE(listing.entries.isEmpty());
    EXPECT_TRUE(listing.unparsedLines.isEmpty());
}

// Sizes are checked 64-bit numbers: a sign, a letter or an overflow is no size at all.
TEST(Listing, LinesWithImpossibleSizesAreNotParsed) {
    // In order: a sign, too many digits, and 9223372036854775808, one above the largest qint64.
    const char* lines[] = {
        "-rw-r--r--   1 root     root           -5 Dec 14 11:21 minus.txt",
        "-rw-r--r--   1 root     root     12345678901234567890123 Dec 14 11:21 huge.txt",
        "-rw-r--r--   1 root     root     9223372036854775808 Dec 14 11:21 over.txt",
        "12-14-26  11:21AM                   -5 minus.txt",
        "12-14-26  11:21AM      12345678901234567890123 huge.txt",
    };
    for (const char* line : lines) {
        const auto listing = ftp::parseListing(QByteArray(line));
        EXPECT_TRUE(listing.entries.isEmpty()) << line;
        EXPECT_EQ(listing.unparsedCount, 1) << line;
    }
    // Exactly the largest qint64 is still accepted.
    const auto largest = ftp::parseListing(
        "-rw-r--r--   1 root     root     9223372036854775807 Dec 14 11:21 max.bin");
    ASSERT_EQ(largest.entries.size(), 1);
    EXPECT_EQ(largest.entries[0].size, std::numeric_limits<qint64>::max());
}

// Lines end at LF (with or without CR); a lone CR belongs to the name.
TEST(Listing, SplitsOnLineFeedAndKeepsALoneCarriageReturnInTheName) {
    const auto listing = ftp::parseListing(
        "-rw-r--r--   1 root     root            1 Dec 14 11:21 a\rb.txt\r\n"
        "-rw-r--r--   1 root     root            2 Dec 14 11:21 c.txt\n"
        "-rw-r--r--   1 root     root            3 Dec 14 11:21 no line end");
    ASSERT_EQ(listing.entries.size(), 3) << listing.unparsedLines.join(u'|').toStdString();
    EXPECT_EQ(listing.entries[0].name, QStringLiteral("a\rb.txt"));
    EXPECT_EQ(listing.entries[1].name, QStringLiteral("c.txt"));
    EXPECT_EQ(listing.entries[2].name, QStringLiteral("no line end"));
}

// A hostile server cannot make the listing large: one endless line, or endless entries.
TEST(Listing, LongLinesAndEntriesBeyondTheCapAreCountedNotKept) {
    ftp::ListingParser parser;
    const QByteArray prefix("-rw-r--r--   1 root     root            5 Dec 14 11:21 ");
    // The prefix arrives without a line end, so the parser must hold a partial line across calls.
    parser.feed(prefix.constData(), prefix.size());
    // 1 MiB of 'x', fed 50 times, is about 50 MiB for a single name.
    const QByteArray chunk(1 << 20, 'x');
    for (int i = 0; i < 50; ++i)  // a 50 MB name, fed as a server sends it
        parser.feed(chunk.constData(), chunk.size());
    const QByteArray tail("\r\n-rw-r--r--   1 root     root            5 Dec 14 11:21 ok.txt\r\n");
    parser.feed(tail.constData(), tail.size());
    const auto listing = parser.finish();
    ASSERT_EQ(listing.entries.size(), 1);
    EXPECT_EQ(listing.entries[0].name, QStringLiteral("ok.txt"));
    // The endless line becomes one shortened unparsed line.
    ASSERT_EQ(listing.unparsedLines.size(), 1);
    EXPECT_LT(listing.unparsedLines[0].size(), ftp::kMaxShownLine + 40);
    // The byte count is prefix.size() + 50 × 1048576 + 1. The final 1 is the CR before the LF,
    // counted although it is not shown.
    EXPECT_TRUE(listing.unparsedLines[0].endsWith(
        QStringLiteral("(%1 bytes)").arg(prefix.size() + 50 * chunk.size() + 1)));

    QByteArray many;
    // kMaxEntries + 5 readable lines followed by kMaxUnparsedKept + 3 junk lines fill both caps.
    for (qsizetype i = 0; i < ftp::kMaxEntries + 5; ++i)
        many += "-rw-r--r--   1 root root 1 Dec 14 11:21 f" + QByteArray::number(i) + "\n";
    for (int i = 0; i < ftp::kMaxUnparsedKept + 3; ++i)
        many += "junk\n";
    const auto capped = ftp::parseListing(many);
    // Entries stop at the cap and the 5 left over are counted in entriesCut. Unparsed lines are
    // kept up to their own cap, while unparsedCount still counts all of them.
    EXPECT_EQ(capped.entries.size(), ftp::kMaxEntries);
    EXPECT_EQ(capped.entriesCut, 5);
    EXPECT_EQ(capped.unparsedLines.size(), ftp::kMaxUnparsedKept);
    EXPECT_EQ(capped.unparsedCount, ftp::kMaxUnparsedKept + 3);
}

TEST(LocalName, NoRemoteNameLeavesItsFolder) {
    const struct {
        const char* remote;
        const char* local;
    } cases[] = {
        {"report.zip", "report.zip"},
        {"../../etc/passwd", "passwd"},
        {"/abs/name.txt", "name.txt"},
        {"..\\win\\x.exe", "x.exe"},
        {"..", "_"},
        {".", "_"},
        {"dir/", "_"},
        {"a\rb\nc\x7f.txt", "a_b_c_.txt"},
        {"...", "..."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ftp::safeLocalName(QString::fromUtf8(c.remote)), QString::fromUtf8(c.local))
            << c.remote;
}

TEST(RemotePath, ResolvesAgainstTheCurrentDirectory) {
    const struct {
        const char* current;
        const char* path;
        const char* expected;
    } cases[] = {
        {"/", "pub", "/pub"},           {"/pub", "data/2002/", "/pub/data/2002"},
        {"/pub/data", "..", "/pub"},    {"/", "..", "/"},
        {"/pub", "/etc/./x", "/etc/x"}, {"/pub", "", "/pub"},
        {"/a/b", "../../../c", "/c"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ftp::resolvePath(QString::fromUtf8(c.current), QString::fromUtf8(c.path)),
                  QString::fromUtf8(c.expected))
            << c.current << " + " << c.path;
    EXPECT_EQ(ftp::parentPath(QStringLiteral("/pub/x")), QStringLiteral("/pub"));
    // The parent of "/" is "/".
    EXPECT_EQ(ftp::parentPath(QStringLiteral("/")), QStringLiteral("/"));
}

TEST(Trace, MasksThePasswordOnly) {
    // The whole argument after PASS is replaced, spaces included, and the command word may be
    // lower case. PASV starts with the same letters but is a different word, so it is left alone.
    EXPECT_EQ(ftp::Trace::masked(QStringLiteral("PASS secret word")), QStringLiteral("PASS ****"));
    EXPECT_EQ(ftp::Trace::masked(QStringLiteral("pass x")), QStringLiteral("pass ****"));
    EXPECT_EQ(ftp::Trace::masked(QStringLiteral("USER anonymous")),
              QStringLiteral("USER anonymous"));
    EXPECT_EQ(ftp::Trace::masked(QStringLiteral("PASV")), QStringLiteral("PASV"));
}

}  // namespace
