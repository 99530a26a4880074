#pragma once

#include <QList>
#include <QString>
#include <QStringList>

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
struct Listing {
    QList<Entry> entries;
    QStringList unparsedLines;
};

// Parses LIST output in the Unix ("ls -l") or the DOS/Windows style, line by line, so a
// server mixing both still lists. "total" lines and blank lines are skipped silently.
Listing parseListing(const QString& text);

}  // namespace ftp
