/*
 * Turns LIST output into entries as the bytes arrive. LineSplitter cuts the stream into LF-ended
 * lines of bounded size and hands each one to ListingParser::addLine, which tries the Unix pattern
 * first, then the DOS one. Entries are kept up to kMaxEntries and the rest are counted. Lines that
 * neither pattern takes are counted, and the first few are kept, shortened, for display. finish
 * passes on a last line that has no LF and moves the listing out.
 */
#include "platform/ftp/Listing.h"

#include <QRegularExpression>

namespace ftp {
namespace {

// Type and permissions, then links/owner/group in any form, the size, the date and the name.
// The size is the last blank-separated word before a month name, so numeric owners and groups
// don't confuse it, and a sign or a letter in it leaves the line unparsed.
const QRegularExpression& unixLine() {
    // For "-rw-r--r-- 1 0 0 1234 Dec 14 11:21 my file" the captures are "-", "1234", "Dec 14
    // 11:21" and "my file"; the lazy optional group makes the size the word right before the date.
    static const QRegularExpression re(
        QStringLiteral(R"(^([-dlcbps])[-rwxsStTl+.@]{9}\S*\s+(?:.*?\s)?(\S+)\s+)"
                       R"(([A-Za-z]{3}\s+\d{1,2}\s+(?:\d{1,2}:\d{2}|\d{4}))\s(.+)$)"));
    return re;
}

// "12-14-26  11:21AM       <DIR>          name" or with the size in place of <DIR>.
const QRegularExpression& dosLine() {
    static const QRegularExpression re(
        QStringLiteral(R"(^(\d{1,2}-\d{1,2}-\d{2,4}\s+\d{1,2}:\d{2}(?:\s*[AaPp][Mm])?)\s+)"
                       R"((<DIR>|\S+)\s+(.+)$)"));
    return re;
}

// A size is digits only and fits 64 bits; anything else is no size.
bool readSize(const QString& text, qint64& size) {
    // The digit check rejects the signs and blanks that toLongLong would accept; an empty text
    // passes the loop but fails the conversion, and so does a value beyond 64 bits.
    for (const QChar c : text)
        if (c < u'0' || c > u'9')
            return false;
    bool ok = false;
    size = text.toLongLong(&ok);
    return ok;
}

bool parseUnix(const QString& line, Entry& entry) {
    const auto m = unixLine().match(line);
    if (!m.hasMatch() || !readSize(m.captured(2), entry.size))
        return false;
    const QChar type = m.captured(1).at(0);
    entry.kind = type == u'd'   ? Entry::Kind::Directory
                 : type == u'l' ? Entry::Kind::Link
                                : Entry::Kind::File;
    entry.date = m.captured(3);
    entry.name = m.captured(4);
    // Only the first " -> " splits name from target; a link line without one keeps its whole name
    // and gets no target.
    if (entry.kind == Entry::Kind::Link) {
        const qsizetype arrow = entry.name.indexOf(QLatin1String(" -> "));
        if (arrow >= 0) {
            entry.linkTarget = entry.name.mid(arrow + 4);
            entry.name.truncate(arrow);
        }
    }
    // A link whose arrow stands at the very start leaves an empty name, so the line is rejected.
    return !entry.name.isEmpty();
}

bool parseDos(const QString& line, Entry& entry) {
    const auto m = dosLine().match(line);
    if (!m.hasMatch())
        return false;
    entry.date = m.captured(1);
    const QString sizeOrDir = m.captured(2);
    entry.kind = sizeOrDir == QLatin1String("<DIR>") ? Entry::Kind::Directory : Entry::Kind::File;
    entry.size = 0;
    if (entry.kind == Entry::Kind::File && !readSize(sizeOrDir, entry.size))
        return false;
    entry.name = m.captured(3);
    return true;
}

}  // namespace

void LineSplitter::feed(const char* data, qsizetype size) {
    for (qsizetype i = 0; i < size;) {
        const char* lf = static_cast<const char*>(memchr(data + i, '\n', size_t(size - i)));
        const qsizetype end = lf ? lf - data : size;
        // m_line never grows past kMaxLineBytes, so room is never negative. m_length still counts
        // every byte, so a 10000-byte line that arrives in two chunks keeps 8192 bytes and reports
        // 10000.
        const qsizetype room = kMaxLineBytes - m_line.size();
        if (room > 0)
            m_line.append(data + i, qMin(room, end - i));
        m_length += end - i;
        i = end;
        if (lf) {
            emitLine();
            ++i;
        }
    }
}

void LineSplitter::finish() {
    if (m_length > 0)
        emitLine();
}

void LineSplitter::emitLine() {
    // The CR is dropped only from a line kept whole, because the last kept byte of a cut line is
    // not the line's real end.
    if (m_length <= kMaxLineBytes && m_line.endsWith('\r')) {
        m_line.chop(1);
        --m_length;
    }
    m_sink(m_line, m_length);
    m_line.clear();
    m_length = 0;
}

ListingParser::ListingParser()
    : m_splitter([this](const QByteArray& line, qint64 fullLength) { addLine(line, fullLength); }) {
}

void ListingParser::addLine(const QByteArray& bytes, qint64 fullLength) {
    Entry entry;
    // A line that is too long skips both patterns and goes straight to the unparsed count, with
    // its full length shown.
    const bool tooLong = fullLength > kMaxLineBytes;
    const QString line = QString::fromUtf8(bytes);
    if (!tooLong) {
        if (line.trimmed().isEmpty() || line.startsWith(QLatin1String("total ")))
            return;
        if (parseUnix(line, entry) || parseDos(line, entry)) {
            if (m_listing.entries.size() < kMaxEntries)
                m_listing.entries.append(entry);
            else
                ++m_listing.entriesCut;
            return;
        }
    }
    ++m_listing.unparsedCount;
    if (m_listing.unparsedLines.size() >= kMaxUnparsedKept)
        return;
    // A 300-character line keeps its first 200 characters, followed by " ... (300 bytes)".
    QString shown = line.left(kMaxShownLine);
    if (tooLong || line.size() > kMaxShownLine)
        shown += QStringLiteral(" ... (%1 bytes)").arg(fullLength);
    m_listing.unparsedLines.append(shown);
}

Listing ListingParser::finish() {
    m_splitter.finish();
    return std::move(m_listing);
}

Listing parseListing(const QByteArray& text) {
    ListingParser parser;
    parser.feed(text.constData(), text.size());
    return parser.finish();
}

}  // namespace ftp
