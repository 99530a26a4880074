#include "platform/ftp/Listing.h"

#include <QRegularExpression>

namespace ftp {
namespace {

// Type and permissions, then links/owner/group in any form, the size, the date and the name.
// The size is the last number before a month name, so numeric owners and groups don't confuse it.
const QRegularExpression& unixLine() {
    static const QRegularExpression re(
        QStringLiteral(R"(^([-dlcbps])[-rwxsStTl+.@]{9}\S*\s+.*?(\d+)\s+)"
                       R"(([A-Za-z]{3}\s+\d{1,2}\s+(?:\d{1,2}:\d{2}|\d{4}))\s(.+)$)"));
    return re;
}

// "12-14-26  11:21AM       <DIR>          name" or with the size in place of <DIR>.
const QRegularExpression& dosLine() {
    static const QRegularExpression re(
        QStringLiteral(R"(^(\d{1,2}-\d{1,2}-\d{2,4}\s+\d{1,2}:\d{2}(?:\s*[AaPp][Mm])?)\s+)"
                       R"((<DIR>|\d+)\s+(.+)$)"));
    return re;
}

bool parseUnix(const QString& line, Entry& entry) {
    const auto m = unixLine().match(line);
    if (!m.hasMatch())
        return false;
    const QChar type = m.captured(1).at(0);
    entry.kind = type == u'd'   ? Entry::Kind::Directory
                 : type == u'l' ? Entry::Kind::Link
                                : Entry::Kind::File;
    entry.size = m.captured(2).toLongLong();
    entry.date = m.captured(3);
    entry.name = m.captured(4);
    if (entry.kind == Entry::Kind::Link) {
        const qsizetype arrow = entry.name.indexOf(QLatin1String(" -> "));
        if (arrow >= 0) {
            entry.linkTarget = entry.name.mid(arrow + 4);
            entry.name.truncate(arrow);
        }
    }
    return !entry.name.isEmpty();
}

bool parseDos(const QString& line, Entry& entry) {
    const auto m = dosLine().match(line);
    if (!m.hasMatch())
        return false;
    entry.date = m.captured(1);
    const QString sizeOrDir = m.captured(2);
    entry.kind = sizeOrDir == QLatin1String("<DIR>") ? Entry::Kind::Directory : Entry::Kind::File;
    entry.size = entry.kind == Entry::Kind::Directory ? 0 : sizeOrDir.toLongLong();
    entry.name = m.captured(3);
    return true;
}

}  // namespace

Listing parseListing(const QString& text) {
    Listing listing;
    const QStringList lines = text.split(u'\n');
    for (QString line : lines) {
        if (line.endsWith(u'\r'))
            line.chop(1);
        if (line.trimmed().isEmpty() || line.startsWith(QLatin1String("total ")))
            continue;
        Entry entry;
        if (parseUnix(line, entry) || parseDos(line, entry))
            listing.entries.append(entry);
        else
            listing.unparsedLines.append(line);
    }
    return listing;
}

}  // namespace ftp
