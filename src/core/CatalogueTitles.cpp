/*
 * Splits catalogue long names into group, series and file parts, and looks up a file's title in
 * DD_CDQPXFILE. The short name is the fallback when the title part is blank or the query gives no
 * row.
 */
#include "core/CatalogueTitles.h"

#include <QStringList>
#include <algorithm>

#include "core/DDConnections.h"
#include "core/DictQuery.h"
#include "platform/base/AppError.h"
#include "platform/db/JetSql.h"

QString ParseNode(const QString& text, const QString& delimiter, short& index) {
    if (text.isEmpty()) {
        throw AppError(err::SubscriptOutOfRange);
    }
    QStringList parts;
    if (delimiter.isEmpty()) {
        parts << text;
    } else {
        parts = text.split(delimiter);
        // Parts after the second are joined again with the delimiter, so "A:B:C:D" gives A, B and
        // "C:D".
        if (parts.size() > 3) {
            parts = QStringList{parts[0], parts[1], parts.mid(2).join(delimiter)};
        }
    }
    const short last = static_cast<short>(parts.size() - 1);
    if (index > last) {
        index = last;
    }
    // A negative index reads part 0 but is left negative in the caller's variable.
    return parts.at(std::max<short>(index, 0)).trimmed();
}

QString LongNamePart(const QString& longName, short index) {
    const QString name = longName.trimmed();
    return name.isEmpty() ? QString() : ParseNode(name, QStringLiteral(":"), index);
}

QString FileTitle(const QString& longName, const QString& shortName) {
    const QString title = LongNamePart(longName, 2);
    return title.isEmpty() ? shortName : title;
}

QString CatalogueFileTitle(const QString& shortName) {
    QString title = shortName;
    FirstRow(ddConnections().gConnDDCDQpxFile,
             QStringLiteral("select longname from DD_CDQPXFILE where ") +
                 db::textEquals(QStringLiteral("cshrtname"), shortName),
             [&](const DictRow& row) {
                 // The title keeps the short name when this callback never runs; a blank file part
                 // also falls back to it through FileTitle.
                 title = FileTitle(TextOf(row(QStringLiteral("longname"))), shortName);
             });
    return title;
}
