/*
 * Maps catalogue sector codes to the first code of their span, and converts between quoted code
 * lists and plain code lists, quoting each code through db::quote.
 */
#include "core/CatalogueCodes.h"

#include "platform/db/JetSql.h"

QString CatalogueSector(const QString& sector) {
    if (sector == QLatin1String("32") || sector == QLatin1String("33")) {
        return QStringLiteral("31");
    }
    if (sector == QLatin1String("45")) {
        return QStringLiteral("44");
    }
    if (sector == QLatin1String("49")) {
        return QStringLiteral("48");
    }
    return sector;
}

QStringList QuotedListItems(const QString& list) {
    QStringList items;
    QString item;
    bool inQuotes = false;
    bool any = false;
    for (qsizetype i = 0; i < list.size(); ++i) {
        const QChar ch = list.at(i);
        if (inQuotes) {
            // Inside quotes, a doubled quote stands for one quote character, so 'O''B' reads as
            // O'B; the index skips the second quote.
            if (ch == u'\'' && i + 1 < list.size() && list.at(i + 1) == u'\'') {
                item += ch;
                ++i;
            } else if (ch == u'\'') {
                inQuotes = false;
            } else {
                item += ch;
            }
        } else if (ch == u'\'') {
            inQuotes = true;
            any = true;
        } else if (ch == u',') {
            // Only an item that opened a quote is kept: text outside quotes is dropped, ",,"
            // yields nothing, and an empty pair '' still yields an empty item.
            if (any) {
                items << item;
            }
            item.clear();
            any = false;
        }
    }
    if (any) {
        items << item;
    }
    return items;
}

QString QuotedList(const QStringList& codes) {
    QStringList quoted;
    for (const QString& code : codes) {
        quoted << db::quote(code);
    }
    return quoted.join(u',');
}
