/*
 * Fills the symbol arrays and the field-heading maps from the dictionary's symbol and field
 * tables, one LoadRows query each. Symbols go by position into fixed arrays; headings go into a
 * map keyed both by field name and by heading, and data fields into a map of their own.
 */
#include "core/SymbolArrays.h"

#include "core/DictQuery.h"
#include "core/ErrorBox.h"
#include "platform/base/AppError.h"

void LoadSymbolArrays() {
    // Cleared first, so no symbol of an earlier data drive survives a shorter table.
    lookups().gSymbols.fill(QString());
    lookups().gSymbolTexts.fill(QString());
    // i is the next slot to fill; extra counts the rows that came after every slot was taken, so
    // with 53 slots a table of 55 rows leaves extra at 2 and the report gives 55 and 53.
    int i = 0;
    int extra = 0;
    LoadRows(ddConnections().gConnDDSymbols,
             QStringLiteral("select distinct symbol, lscname from DD_SYMBOLS order by symbol"),
             [&](const DictRow& row) {
                 if (i == kSymbolCount) {
                     ++extra;
                     return;
                 }
                 lookups().gSymbols[i] = TextOf(row(QStringLiteral("symbol")));
                 lookups().gSymbolTexts[i] = TextOf(row(QStringLiteral("lscname")));
                 ++i;
             });
    // Reported once, after loading, not per row; a failing query is not caught here and leaves
    // this function.
    if (extra > 0) {
        ShowError(AppError(err::SubscriptOutOfRange,
                           QStringLiteral("The symbol table holds %1 symbols; only the first %2 "
                                          "are used.")
                               .arg(kSymbolCount + extra)
                               .arg(kSymbolCount)));
    }
}

void LoadFieldHeadings() {
    try {
        LoadRows(ddConnections().gConnDDField,
                 QStringLiteral("select distinct fldname, colhead as shrttext, fldtype "
                                "from DD_FIELD order by fldname"),
                 [](const DictRow& row) {
                     const QString name = TextOf(row(QStringLiteral("fldname")));
                     const QString heading = TextOf(row(QStringLiteral("shrttext")));
                     // A key already present keeps its first entry.
                     if (!name.isEmpty()) {
                         lookups().gFieldHeadings.tryAdd(name, heading);
                     }
                     if (!heading.isEmpty()) {
                         // The reverse entry lets a field name be found from its heading.
                         lookups().gFieldHeadings.tryAdd(heading, name);
                     }
                     // Fields of type F are left out of the data field names; the type is
                     // upper-cased first, so f counts the same.
                     if (!name.isEmpty() &&
                         TextOf(row(QStringLiteral("fldtype"))).toUpper() != QLatin1String("F")) {
                         lookups().gDataFieldNames.tryAdd(name, name);
                     }
                 });
    } catch (const AppError& e) {
        ShowError(e);
    }
}
