/*
 * Tests the text parsing behind the FTP client: `parseListing` on directory listing lines,
 * `resolvePath` and `parentPath` on remote paths, and `Trace::masked` on traced commands. Each
 * parameterised case feeds one raw line through `parseListing` and compares all five fields of the
 * single entry it must give. The cases cover Unix-style lines and lines that start with a date
 * followed by `<DIR>` or a size. The other tests feed multi-line text, empty text and tables of
 * paths and commands.
 */
#include <gtest/gtest.h>

#include "platform/ftp/Listing.h"
#include "platform/ftp/RemotePath.h"
#include "platform/ftp/Trace.h"

using ftp::Entry;
using Kind = ftp::Entry::Kind;

namespace {

// Pairs one raw listing line with the entry it must give; the braces fill `Entry` as name, kind,
// size, date and link target.
struct LineCase {
    const char* line;
    Entry expected;
};

class ListingLine : public testing::TestWithParam<LineCase> {};

TEST_P(ListingLine, ParsesIntoOneEntry) {
    const auto listing = ftp::parseListing(QString::fromUtf8(GetParam().line));
    // On failure, prints the lines the parser could not read, joined by '|', so the rejected text
    // shows in the test log.
    ASSERT_TRUE(listing.unparsedLines.isEmpty()) << listing.unparsedLines.join(u'|').toStdString();
    // ASSERT stops the test here if the count is wrong, so `front()` is never called on an empty
    // list.
    ASSERT_EQ(listing.entries.size(), 1);
    const Entry& got = listing.entries.front();
    const Entry& want = GetParam().expected;
    EXPECT_EQ(got.name, want.name);
    EXPECT_EQ(got.kind, want.kind);
    EXPECT_EQ(got.size, want.size);
    EXPECT_EQ(got.date, want.date);
    EXPECT_EQ(got.linkTarget, want.linkTarget);
}

// The cases pin down these rules: a '+' after the permissions is accepted, and a name keeps any
// blanks past the single separator (two spaces give " leading blank"). A trailing '\r' is dropped,
// and the date text is kept as written, with its double spaces. A `<DIR>` line gets size 0, and
// 6000000000 exceeds 4294967296, so the size needs 64 bits.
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
                 {"h24.txt", Kind::File, 77, "01-02-03  21:05", ""}}));

// A "total" line and blank lines are dropped without being reported, while a line of free text and
// a line with the non-number size "x" go to `unparsedLines` in order, without their "\r\n".
TEST(Listing, SkipsTotalsAndBlanksAndKeepsLinesItCannotRead) {
    const auto listing = ftp::parseListing(
        QStringLiteral("total 12\r\n"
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

// A null `QString` yields neither entries nor unparsed lines.
TEST(Listing, EmptyTextGivesNothing) {
    const auto listing = ftp::parseListing(QString());
    EXPECT_TRUE(listing.entries.isEmpty());
    EXPECT_TRUE(listing.unparsedLines.isEmpty());
}

// Relative paths are joined to the current directory and a trailing '/' is dropped. "." is
// removed, and ".." never climbs above the root, so "/a/b" plus "../../../c" gives "/c". An
// absolute path replaces the current one, and an empty path leaves it unchanged.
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
    // The parent of the root is the root itself.
    EXPECT_EQ(ftp::parentPath(QStringLiteral("/pub/x")), QStringLiteral("/pub"));
    EXPECT_EQ(ftp::parentPath(QStringLiteral("/")), QStringLiteral("/"));
}

// Only the argument of PASS is masked, matched without regard to case. Everything after "PASS "
// becomes four stars, even when it has several words. USER lines and PASV, which also begins with
// "PAS", pass through unchanged.
TEST(Trace, MasksThePasswordOnly) {
    EXPECT_EQ(ftp::Trace::masked(QStringLiteral("PASS secret word")), QStringLiteral("PASS ****"));
    EXPECT_EQ(ftp::Trace::masked(QStringLiteral("pass x")), QStringLiteral("pass ****"));
    EXPECT_EQ(ftp::Trace::masked(QStringLiteral("USER anonymous")),
              QStringLiteral("USER anonymous"));
    EXPECT_EQ(ftp::Trace::masked(QStringLiteral("PASV")), QStringLiteral("PASV"));
}

}  // namespace
