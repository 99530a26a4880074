#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

namespace ftp {

struct Entry {
    enum class Kind { File, Directory, Link };
    QString name;
    Kind kind = Kind::File;
    qint64 size = 0;
    QString date;  // as the server wrote it: "Dec 14 11:21", "Dec 31  1999", "12-14-26  11:21AM"
    QString linkTarget;  // for a link, what it points to

    bool operator==(const Entry&) const = default;
};

// A directory listing as parsed; lines no parser understood are kept for the user to see.
// A hostile server cannot make it large: past the caps below lines are counted, not kept.
struct Listing {
    QList<Entry> entries;
    QStringList unparsedLines;  // the first kMaxUnparsedKept, each cut to kMaxShownLine
    qint64 unparsedCount = 0;   // all lines not parsed, kept or not
    qint64 entriesCut = 0;      // entries beyond kMaxEntries, dropped
};

constexpr qsizetype kMaxLineBytes = 8192;  // longer lines count as unparsed
constexpr qsizetype kMaxEntries = 100000;
constexpr qsizetype kMaxUnparsedKept = 20;
constexpr qsizetype kMaxShownLine = 200;

// Splits a byte stream into lines on LF (a CR before the LF is dropped; a lone CR stays in
// the line) without ever holding more than kMaxLineBytes of one line.
class LineSplitter {
  public:
    // `line` is the line's bytes, cut to kMaxLineBytes; `fullLength` its length in the stream.
    using Sink = std::function<void(const QByteArray& line, qint64 fullLength)>;
    explicit LineSplitter(Sink sink) : m_sink(std::move(sink)) {}

    void feed(const char* data, qsizetype size);
    void finish();  // a last line without its LF

  private:
    void emitLine();

    Sink m_sink;
    QByteArray m_line;
    qint64 m_length = 0;
};

// Parses LIST output in the Unix ("ls -l") or the DOS/Windows style as it arrives, line by
// line, so a server mixing both still lists. "total" lines and blank lines are skipped.
class ListingParser {
  public:
    ListingParser();
    void feed(const char* data, qsizetype size) { m_splitter.feed(data, size); }
    Listing finish();

  private:
    void addLine(const QByteArray& line, qint64 fullLength);

    LineSplitter m_splitter;
    Listing m_listing;
};

Listing parseListing(const QByteArray& text);

}  // namespace ftp
