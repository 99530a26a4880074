/*
 * Turns the '|'-separated description and pattern pairs of a Windows filter string into Qt name
 * filters. It also picks the extension a save dialog appends for one entry.
 */
#include "platform/ui/FileFilter.h"

#include <algorithm>

namespace ui {

QStringList qtNameFilters(const QString& windowsFilter) {
    const QStringList parts = windowsFilter.split(QLatin1Char('|'));
    QStringList filters;
    // Steps over pairs; the i + 1 < size test drops an odd trailing description, so "A|*.a|B"
    // gives a single filter.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QStringList patterns = parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts);
        for (QString& p : patterns) {
            p = p.trimmed();
        }
        patterns.removeAll(QString());
        if (patterns.isEmpty()) {
            patterns << QStringLiteral("*");
        }
        filters << QStringLiteral("%1 (%2)").arg(parts[i], patterns.join(QLatin1Char(' ')));
    }
    return filters;
}

QString filterExtension(const QString& windowsFilter, int index) {
    const QStringList parts = windowsFilter.split(QLatin1Char('|'));
    // Entry 1's patterns sit at index 1, entry 2's at index 3, and so on.
    const qsizetype at = 2 * (qsizetype(index) - 1) + 1;
    if (index < 1 || at >= parts.size()) {
        return {};
    }
    const QString first = parts[at].section(QLatin1Char(';'), 0, 0).trimmed();
    if (!first.startsWith(QLatin1String("*."))) {
        return {};
    }
    const QString extension = first.mid(2);
    // Wildcards or a dot left after "*.", as in "*.*" or "*.tar.gz", name no single extension.
    const bool plain =
        !extension.isEmpty() && std::none_of(extension.begin(), extension.end(), [](QChar c) {
            return c == u'*' || c == u'?' || c == u'.' || c == u'[';
        });
    return plain ? extension : QString();
}

}  // namespace ui
