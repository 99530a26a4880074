/*
 * Lists files and subfolders in the Windows manner. Paths are turned into host folders, names are
 * filtered with DOS-style wildcards, and results go into Collections keyed by their own text, so
 * FindFiles keeps a path only once however often it matches.
 */
#include "core/FolderListing.h"

#include <QDir>
#include <QFileInfo>

#include "platform/fs/Paths.h"

namespace {

// "*" any run, "?" one character, letter case ignored.
bool wildcardMatch(QStringView pattern, QStringView name) {
    // Backtracking matcher: star marks the last '*' seen and resume the name position it has
    // reached; on a mismatch the star swallows one more character and matching restarts after it.
    qsizetype p = 0;
    qsizetype n = 0;
    qsizetype star = -1;
    qsizetype resume = 0;
    while (n < name.size()) {
        if (p < pattern.size() && (pattern[p] == QLatin1Char('?') ||
                                   pattern[p].toCaseFolded() == name[n].toCaseFolded())) {
            ++p;
            ++n;
        } else if (p < pattern.size() && pattern[p] == QLatin1Char('*')) {
            star = p++;
            resume = n;
        } else if (star >= 0) {
            p = star + 1;
            n = ++resume;
        } else {
            return false;
        }
    }
    // Stars left over once the name is used up match nothing, so "a*" matches "a".
    while (p < pattern.size() && pattern[p] == QLatin1Char('*')) {
        ++p;
    }
    return p == pattern.size();
}

QStringList entries(const QString& hostFolder, QDir::Filters filters) {
    return QDir(hostFolder)
        .entryList(filters | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
}

void addOnce(Collection<QString>& list, const QString& path) {
    list.tryAdd(path, path);
}

}  // namespace

bool MatchesWindowsPattern(const QString& pattern, const QString& name) {
    // "*.*" matches every name, even one without a dot.
    if (pattern == QLatin1String("*.*") || wildcardMatch(pattern, name)) {
        return true;
    }
    // A three-letter extension also matches longer ones that begin with it, as names are
    // matched in their short form too: "*.htm" finds "a.html".
    const qsizetype patternDot = pattern.lastIndexOf(QLatin1Char('.'));
    const qsizetype nameDot = name.lastIndexOf(QLatin1Char('.'));
    if (patternDot < 0 || nameDot < 0) {
        return false;
    }
    const QString ext = pattern.mid(patternDot + 1);
    if (ext.size() != 3 || ext.contains(QLatin1Char('*')) || ext.contains(QLatin1Char('?')) ||
        name.size() - nameDot - 1 <= 3) {
        return false;
    }
    // Example: "*.htm" and "a.html" give nameDot 1 and an extension length of 4, so the name is
    // cut to "a.htm", which matches.
    return wildcardMatch(pattern, name.left(nameDot + 4));
}

Collection<QString> ListSubfolders(const QString& folder, int attributes, bool fullPath) {
    const QString p = fs::withBackslash(folder);
    // There is no try here: whatever hostPath raises reaches the caller.
    const QString host = fs::hostPath(p);
    QDir::Filters filters = QDir::Dirs;
    // Hidden and system folders are listed only when attributes asks for them.
    if (attributes & attr::Hidden) {
        filters |= QDir::Hidden;
    }
    if (attributes & attr::System) {
        filters |= QDir::System;
    }
    Collection<QString> list;
    for (const QString& name : entries(host, filters)) {
        const QString item = fullPath ? p + name : name;
        list.add(item, item);
    }
    return list;
}

Collection<QString> FindFiles(const QString& folder, const QString& patterns, bool recurse) {
    Collection<QString> list;
    const QString p = fs::withBackslash(folder);
    QString host;
    try {
        host = fs::hostPath(p);
    } catch (...) {
        return list;
    }
    const QStringList files = entries(host, QDir::Files);
    // Patterns are taken in turn, so results come pattern by pattern; an empty piece such as the
    // middle of "a;;b" matches nothing.
    for (const QString& pattern : patterns.split(QLatin1Char(';'))) {
        for (const QString& name : files) {
            if (MatchesWindowsPattern(pattern, name)) {
                addOnce(list, p + name);
            }
        }
    }
    if (!recurse) {
        return list;
    }
    // The whole listing first, then the subfolders; a link to a folder could lead back up.
    const QStringList subfolders = entries(host, QDir::Dirs | QDir::NoSymLinks);
    for (const QString& name : subfolders) {
        for (const auto& entry : FindFiles(p + name, patterns, true)) {
            addOnce(list, entry.item);
        }
    }
    return list;
}
