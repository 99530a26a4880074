/*
 * Builds the finder's availability text for a code. GetCodeAvailability chooses the dictionary
 * table, columns and connection from the table name and selects the row whose key equals the code.
 * It passes that row to CodeAvailabilityText, which reads flag columns through a name-to-value
 * callback. Set sector flags add 'VL' and, for products, a quoted sector list; programme columns
 * add their own codes. A table outside the five known ones, or a code without a row, yields
 * kCodeNotAvailable.
 */
#include "core/CodeAvailability.h"

#include <QStringList>

#include "core/CatalogueCodes.h"
#include "core/DictQuery.h"
#include "platform/base/AppError.h"
#include "platform/db/Connection.h"
#include "platform/db/JetSql.h"

namespace {

// Sector codes whose flag columns (SECTOR21 ...) say where a code is published.
const QStringList& sectorCodes() {
    // This order sets the order of the SECTOR columns selected and of the sector list in product
    // texts.
    static const QStringList codes{"21", "22", "23", "31", "42", "44", "48", "51", "52",
                                   "53", "54", "55", "56", "61", "62", "71", "72", "81"};
    return codes;
}

// The product table has no construction sector.
const QStringList& productSectorCodes() {
    // Built once, on the first call, from sectorCodes without "23".
    static const QStringList codes = [] {
        QStringList c = sectorCodes();
        c.removeAll(QStringLiteral("23"));
        return c;
    }();
    return codes;
}

// True (non-zero); Null and an empty value count as not set.
bool flagSet(const QVariant& v) {
    // Numeric text counts when it is non-zero, so "1" and "-1" are set and "0" is not. Other text
    // counts only as "true" or "yes" in any case, so "x" is not set.
    if (v.isNull() || !v.isValid()) {
        return false;
    }
    const QString text = v.toString().trimmed();
    if (text.isEmpty()) {
        return false;
    }
    bool ok = false;
    const double n = text.toDouble(&ok);
    if (ok) {
        return n != 0;
    }
    return text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 ||
           text.compare(QLatin1String("yes"), Qt::CaseInsensitive) == 0;
}

// The finder takes the level from the third character and the programme list from the fourth,
// so the level is one character: "0" when empty, and also for a level of more characters (the
// ten-digit products' "10"), which no level term of the finder's search knows either.
QString levelText(const QVariant& v) {
    // For example, "3" stays "3", while "" and "10" both become "0".
    const QString text = v.isNull() ? QString() : v.toString().trimmed();
    return text.size() == 1 ? text : QStringLiteral("0");
}

}  // namespace

AvailabilityTable AvailabilityTableOf(const QString& table) {
    const QString t = table.toUpper();
    if (t == QLatin1String("DD_NAICS2002")) {
        return AvailabilityTable::Naics2002;
    }
    if (t == QLatin1String("DD_NAICS1997")) {
        return AvailabilityTable::Naics1997;
    }
    if (t == QLatin1String("DD_FIELD")) {
        return AvailabilityTable::Field;
    }
    if (t == QLatin1String("DD_PRODSERV")) {
        return AvailabilityTable::ProdServ;
    }
    if (t == QLatin1String("DD_VALIDVAL")) {
        return AvailabilityTable::ValidVal;
    }
    return AvailabilityTable::None;
}

QString CodeAvailabilityText(AvailabilityTable table, const QString& code,
                             const std::function<QVariant(const QString&)>& field) {
    if (table == AvailabilityTable::None) {
        return kCodeNotAvailable;
    }
    const QStringList& sectors =
        table == AvailabilityTable::ProdServ ? productSectorCodes() : sectorCodes();
    QStringList programmes;
    QStringList flaggedSectors;
    for (const QString& s : sectors) {
        if (flagSet(field(QStringLiteral("SECTOR") + s))) {
            // Each set sector is kept quoted, e.g. '31', for the trailing list of the product
            // text.
            flaggedSectors << QLatin1Char('\'') + s + QLatin1Char('\'');
        }
    }
    // Any number of set sectors gives a single 'VL', placed before the programme columns.
    if (!flaggedSectors.isEmpty()) {
        programmes << QStringLiteral("'VL'");
    }
    // Appends the quoted programme when the named column's flag is set; the order of the calls
    // sets the order in the list.
    auto addIf = [&](const char* column, const char* programme) {
        if (flagSet(field(QLatin1String(column)))) {
            programmes << QLatin1String(programme);
        }
    };
    // Value lists return before any programme column is read, so only sector flags count: a set
    // SECTOR23 gives "230'VL'!", and no set flag gives "230!".
    if (table == AvailabilityTable::ValidVal) {
        // Construction values are published in the construction sector's files alone.
        return QStringLiteral("230") + programmes.join(QLatin1Char(',')) + QLatin1Char('!');
    }
    if (table == AvailabilityTable::ProdServ) {
        // Products read only IA. With INDLEVEL "6", SECTOR31 and SECTOR42 set and IA clear, the
        // text is "006'VL'!'31','42'".
        addIf("IA", "'IA'");
        return QStringLiteral("00") + levelText(field(QStringLiteral("INDLEVEL"))) +
               programmes.join(QLatin1Char(',')) + QLatin1Char('!') +
               flaggedSectors.join(QLatin1Char(','));
    }
    addIf("PLX", "'PL'");
    addIf("IA", "'IA'");
    addIf("KSM", "'KS'");
    addIf("NonEmp", "'ZQ'");
    // Fields always take sector "00" and level "0"; PLX and NonEmp set with no sector flag give
    // "000'PL','ZQ'!".
    if (table == AvailabilityTable::Field) {
        return QStringLiteral("000") + programmes.join(QLatin1Char(',')) + QLatin1Char('!');
    }
    // ADV and BDG are read only for the industry tables and follow the other programmes.
    addIf("ADV", "'VL'");
    addIf("BDG", "'VL'");
    // Industry codes of a multi-code sector report the sector's first code.
    return CatalogueSector(code.left(2)) + levelText(field(QStringLiteral("INDLEVEL"))) +
           programmes.join(QLatin1Char(',')) + QLatin1Char('!');
}

QString GetCodeAvailability(const QString& code, const QString& table, const QString& keyField) {
    const AvailabilityTable kind = AvailabilityTableOf(table);
    QString tableName;
    QStringList columns;
    const DDConnection* conn = nullptr;
    switch (kind) {
        // An unknown table returns before any connection is used or query is run.
        case AvailabilityTable::None:
            return kCodeNotAvailable;
        case AvailabilityTable::Naics2002:
        case AvailabilityTable::Naics1997:
            // The two NAICS editions share one column list and differ only in their table and
            // connection.
            tableName = kind == AvailabilityTable::Naics2002 ? QStringLiteral("DD_NAICS2002")
                                                             : QStringLiteral("DD_NAICS1997");
            conn = kind == AvailabilityTable::Naics2002 ? &ddConnections().gConnDDNaics2002
                                                        : &ddConnections().gConnDDNaics1997;
            columns << QStringLiteral("PARENT") << QStringLiteral("INDLEVEL");
            for (const QString& s : sectorCodes()) {
                columns << QStringLiteral("SECTOR") + s;
            }
            columns << QStringLiteral("ADV") << QStringLiteral("BDG") << QStringLiteral("PLX")
                    << QStringLiteral("IA") << QStringLiteral("NonEmp") << QStringLiteral("NonEmpB")
                    << QStringLiteral("KSM");
            break;
        case AvailabilityTable::Field:
            tableName = QStringLiteral("DD_FIELD");
            conn = &ddConnections().gConnDDField;
            for (const QString& s : sectorCodes()) {
                columns << QStringLiteral("SECTOR") + s;
            }
            columns << QStringLiteral("PLX") << QStringLiteral("IA") << QStringLiteral("NonEmp")
                    << QStringLiteral("KSM");
            break;
        case AvailabilityTable::ProdServ:
            tableName = QStringLiteral("DD_PRODSERV");
            conn = &ddConnections().gConnDDProdServ;
            // PLEVEL is renamed INDLEVEL, so CodeAvailabilityText reads the product level under
            // the same name as for industries.
            columns << QStringLiteral("PARENT") << QStringLiteral("PLEVEL as INDLEVEL");
            for (const QString& s : productSectorCodes()) {
                columns << QStringLiteral("SECTOR") + s;
            }
            columns << QStringLiteral("IA");
            break;
        case AvailabilityTable::ValidVal: {
            // The key field names the value list; the code is one of its values. A dictionary
            // without a sector's flag column publishes the value in no file of that sector.
            QString result = kCodeNotAvailable;
            // Here the key field is compared as a value of FLDNAME and is not used as a column
            // name, so no column check is made.
            FirstRow(ddConnections().gConnDDValidVal,
                     QStringLiteral("select * from DD_VALIDVAL where %1 and %2")
                         .arg(db::textEquals(QStringLiteral("FLDNAME"), keyField),
                              db::textEquals(QStringLiteral("FLDVALUE"), code)),
                     [&](const DictRow& row) {
                         result = CodeAvailabilityText(kind, code, [&](const QString& column) {
                             try {
                                 // A column the row lacks raises ItemNotFound and is read as Null,
                                 // so that flag counts as not set; any other error propagates.
                                 return row(column);
                             } catch (const AppError& e) {
                                 if (e.number() != err::ItemNotFound) {
                                     throw;
                                 }
                                 return QVariant();
                             }
                         });
                     });
            return result;
        }
    }
    // The key column is named by the caller: only a column of the table enters the SQL.
    const QString key = OpenConnection(*conn).checkedField(tableName, keyField);
    const QString sql =
        QStringLiteral("select %1 from %2 where %3")
            .arg(columns.join(QStringLiteral(", ")), tableName, db::textEquals(key, code));
    // Stays kCodeNotAvailable when no row matches the code.
    QString result = kCodeNotAvailable;
    FirstRow(*conn, sql,
             [&](const DictRow& row) { result = CodeAvailabilityText(kind, code, row); });
    return result;
}
