/*
 * Fills the dictionary lookup caches held by lookups() from the connections in ddConnections(),
 * mostly through loadTitles, which keys each row's text by its code. The geography records start
 * with the sentinel "0" and may be loaded late: GeoRecords loads them on first use when
 * gGeoRecsPending is set. gFieldValues is rebuilt for one field at a time, and FieldValueTitle
 * reads it. SectorCondition and the checked table and column names limit what dictionary text can
 * enter the SQL.
 */
#include "core/HashMod.h"

#include <QLocale>
#include <QRegularExpression>
#include <cmath>
#include <utility>

#include "core/DictQuery.h"
#include "core/ErrorBox.h"
#include "core/SymbolArrays.h"
#include "platform/base/AppError.h"
#include "platform/db/Connection.h"
#include "platform/db/JetSql.h"

namespace {

// One entry per row: the key column as text, the text column (empty where Null). A Null or
// empty key is skipped and a repeated key keeps the first entry, so a flawed dictionary row
// never stops the start-up.
void loadTitles(Collection<QString>& cache, const DDConnection& conn, const QString& sql,
                const QString& keyColumn, const QString& textColumn) {
    LoadRows(conn, sql, [&](const DictRow& row) {
        const QString key = TextOf(row(keyColumn));
        if (!key.isEmpty()) {
            cache.tryAdd(key, TextOf(row(textColumn)));
        }
    });
}

}  // namespace

// The pending flag is cleared as well, so geography records are not loaded into the new, empty
// cache until the flag is set again.
void NewLookupCaches() {
    lookups().gFieldHeadings = {};
    lookups().gDataFieldNames = {};
    lookups().gGeoTypeTitles = {};
    lookups().gGeoRecs = {};
    lookups().gGeoRecsPending = false;
    lookups().gNaicsTitles = {};
    lookups().gFieldValues = {};
    lookups().gProdTitles = {};
    lookups().gSectorTitles = {};
    lookups().gSeriesTitles = {};
    lookups().gProgTitles = {};
    lookups().gSymbolTitles = {};
    lookups().gUnitTitles = {};
    lookups().gRaceGroupTitles = {};
}

void LoadNaicsTitles() {
    loadTitles(lookups().gNaicsTitles, ddConnections().gConnDDNaics2002,
               QStringLiteral("select distinct naics2002, long_ttl from DD_NAICS2002 "
                              "order by naics2002"),
               QStringLiteral("naics2002"), QStringLiteral("long_ttl"));
}

void LoadGeoRecords() {
    // The sentinel goes in before any row, so a row whose GEO_ID is "0" is the duplicate and is
    // dropped. Item's fallback then finds the sentinel, titled "No title".
    GeoRecClass sentinel;
    sentinel.GeoID = QStringLiteral("0");
    sentinel.ID_Title1 = sentinel.ID_Title2 = sentinel.ID_Title3 = QStringLiteral("No title");
    lookups().gGeoRecs.Add(sentinel);
    LoadRows(ddConnections().gConnDDGeoRef,
             QStringLiteral("select GEO_ID, TITLE1, TITLE2, TITLE3, TEXTDEF, MAPDEF, POP2002, "
                            "POP1997 from DD_GEOREF order by GEO_ID"),
             [](const DictRow& row) {
                 GeoRecClass rec;
                 rec.GeoID = TextOf(row(QStringLiteral("GEO_ID")));
                 if (rec.GeoID.isEmpty()) {
                     return;
                 }
                 rec.ID_Title1 = TextOf(row(QStringLiteral("TITLE1")));
                 rec.ID_Title2 = TextOf(row(QStringLiteral("TITLE2")));
                 rec.ID_Title3 = TextOf(row(QStringLiteral("TITLE3")));
                 rec.ID_TextDef = TextOf(row(QStringLiteral("TEXTDEF")));
                 rec.ID_MapDef = TextOf(row(QStringLiteral("MAPDEF")));
                 rec.ID_Pop2002 = FormatPopulation(row(QStringLiteral("POP2002")));
                 rec.ID_Pop1997 = FormatPopulation(row(QStringLiteral("POP1997")));
                 // A repeated GEO_ID, or one of "0" (the sentinel's), keeps the first record.
                 try {
                     lookups().gGeoRecs.Add(rec);
                 } catch (const AppError& e) {
                     if (e.number() != err::DuplicateKey) {
                         throw;
                     }
                 }
             });
}

void LoadPendingGeoRecords() {
    // The flag is cleared before the load starts. A load that throws therefore leaves it false and
    // is not tried again on a later call.
    if (std::exchange(lookups().gGeoRecsPending, false)) {
        LoadGeoRecords();
    }
}

const GeoRecCols& GeoRecords() {
    // A failed load is shown here and not rethrown. The records added before the failure, with the
    // sentinel among them, are still returned.
    try {
        LoadPendingGeoRecords();
    } catch (const AppError& e) {
        ShowError(e);
    }
    return lookups().gGeoRecs;
}

void LoadSectorTitles() {
    try {
        loadTitles(lookups().gSectorTitles, ddConnections().gConnDDSurvInstSect,
                   QStringLiteral("select distinct Sector, instname from DD_SURVINSTSECT "
                                  "order by sector"),
                   QStringLiteral("Sector"), QStringLiteral("instname"));
    } catch (const AppError&) {
        // The sector names only label the finder's tree; start-up goes on without them.
    }
}

void LoadSeriesTitles() {
    loadTitles(lookups().gSeriesTitles, ddConnections().gConnDDPubSer,
               QStringLiteral("select distinct Series, LongTitl from DD_PUBSER order by series"),
               QStringLiteral("Series"), QStringLiteral("LongTitl"));
}

void LoadProgTitles() {
    loadTitles(lookups().gProgTitles, ddConnections().gConnDDSurvInstPar,
               QStringLiteral("select distinct Program, SurvName from DD_SURVINSTPAR "
                              "order by Program"),
               QStringLiteral("Program"), QStringLiteral("SurvName"));
}

void LoadSymbolTitles() {
    try {
        LoadRows(ddConnections().gConnDDSymbols,
                 QStringLiteral("select distinct symbol, lscname from DD_SYMBOLS "
                                "order by symbol"),
                 [](const DictRow& row) {
                     // Symbols are keyed by their first character's code, so two symbols that
                     // share a first character keep only the first row.
                     const QString key = SymbolKey(TextOf(row(QStringLiteral("symbol"))));
                     if (!key.isEmpty()) {
                         lookups().gSymbolTitles.tryAdd(key,
                                                        TextOf(row(QStringLiteral("lscname"))));
                     }
                 });
    } catch (const AppError& e) {
        ShowError(e);
    }
}

void LoadUnitTitles() {
    loadTitles(lookups().gUnitTitles, ddConnections().gConnDDUnits,
               QStringLiteral("select distinct UOMCode, UOMText from DD_UNITS order by UOMCode"),
               QStringLiteral("UOMCode"), QStringLiteral("UOMText"));
}

void LoadRaceGroupTitles() {
    loadTitles(lookups().gRaceGroupTitles, ddConnections().gConnDDValidVal,
               QStringLiteral("select FldValue, LSCName from DD_VALIDVAL "
                              "where fldname = 'RACE_GROUP' order by FldValue"),
               QStringLiteral("FldValue"), QStringLiteral("LSCName"));
}

void LoadGeoTypeTitles() {
    loadTitles(lookups().gGeoTypeTitles, ddConnections().gConnDDValidVal,
               QStringLiteral("select fldvalue, lscname from DD_VALIDVAL "
                              "where fldname = 'geotype' order by fldvalue"),
               QStringLiteral("fldvalue"), QStringLiteral("lscname"));
}

void LoadProdTitles() {
    LoadRows(ddConnections().gConnDDProdServ,
             QStringLiteral("select pscode, lscname from DD_PRODSERV order by pscode"),
             [](const DictRow& row) {
                 // The title shown carries the code in front of it. Example: code "311" with name
                 // "X" is stored as "311 X".
                 const QString code = TextOf(row(QStringLiteral("pscode")));
                 if (!code.isEmpty()) {
                     lookups().gProdTitles.tryAdd(
                         code, code + QLatin1Char(' ') + TextOf(row(QStringLiteral("lscname"))));
                 }
             });
}

void LoadFieldValueList(const QString& fieldName, const QString& sector, const QString& table) {
    // The list is cleared first, so a failure further on leaves it empty rather than holding the
    // previous field's values.
    lookups().gFieldValues = {};
    // FOOTID, in any letter case, reads the footnotes database; every other field reads the
    // valid-values database.
    const bool footnotes = fieldName.compare(QLatin1String("FOOTID"), Qt::CaseInsensitive) == 0;
    const DDConnection& conn =
        footnotes ? ddConnections().gConnDDFootnotes : ddConnections().gConnDDValidVal;
    // The table name comes from the dictionary: only a table the database has enters the SQL.
    const db::Connection& cn = OpenConnection(conn);
    // checkedTable raises 3078 when the database has no such table, before any SQL is built.
    const QString tableId = cn.checkedTable(table);
    QString sql;
    if (footnotes) {
        // Footnote ids have no separate title, so the id fills both the value and the title
        // column.
        sql = QStringLiteral("select distinct %1 as fldvalue, %1 as lscname from %2 order by 1")
                  .arg(cn.checkedField(table, QStringLiteral("footid")), tableId);
    } else {
        QString condition = SectorCondition(sector);
        if (!condition.isEmpty()) {
            // The call only checks that the column "Sector" + sector exists (3265 if not); its
            // result is not used. Example: sector "31" checks column Sector31.
            cn.checkedField(table, QStringLiteral("Sector") + sector);
        }
        sql = QStringLiteral(
                  "select distinct fldvalue, lscname from %1 where %2%3 "
                  "order by fldvalue")
                  .arg(tableId, db::textEquals(QStringLiteral("fldname"), fieldName), condition);
    }
    // "NA" is added on the first row only, so a field with no rows leaves the list empty and
    // FieldValueTitle returns none for every value. It is added without a key and stands first.
    bool first = true;
    ForEachRow(conn, sql, [&](const DictRow& row) {
        if (first) {
            lookups().gFieldValues.add(QStringLiteral("NA"));
            first = false;
        }
        const QString key = TextOf(row(QStringLiteral("fldvalue")));
        if (!key.isEmpty()) {
            lookups().gFieldValues.tryAdd(key, TextOf(row(QStringLiteral("lscname"))));
        }
    });
}

std::optional<QString> FieldValueTitle(const QString& value) {
    if (value.isEmpty()) {
        if (lookups().gFieldValues.isEmpty()) {
            return std::nullopt;
        }
        // Position 1 is the first entry, the keyless "NA" added by LoadFieldValueList.
        return lookups().gFieldValues.item(1);
    }
    if (!lookups().gFieldValues.contains(value)) {
        return std::nullopt;
    }
    return lookups().gFieldValues.item(value);
}

QString SectorCondition(const QString& sector) {
    if (sector.isEmpty() || sector == QLatin1String("00")) {
        return {};
    }
    // The sector is pasted into a column name and into the SQL text, so only letters and digits
    // are let through. Example: "31" gives " and Sector31 <> 0".
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9]+$"));
    if (!plain.match(sector).hasMatch()) {
        throw AppError(err::InvalidArgument);
    }
    // Flags hold -1 for Yes: any non-zero value is set.
    return QStringLiteral(" and Sector") + sector + QStringLiteral(" <> 0");
}

QString SymbolKey(const QString& symbol) {
    if (symbol.isEmpty()) {
        return {};
    }
    const char16_t c = symbol.at(0).unicode();
    // Below 0x80 and from 0xA0 to 0xFF, Windows-1252 bytes equal their Unicode code points, so the
    // code point is the key. Example: "D" gives "68".
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) {
        return QString::number(c);
    }
    // The 0x80..0x9F block of Windows-1252; characters outside the code page become "?".
    static const char16_t k1252[32] = {
        0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
        0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
        0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};
    // A character found at table index i is byte 0x80 + i. Example: index 2 gives "130". Zero
    // entries are unmapped bytes and match nothing.
    for (int i = 0; i < 32; ++i) {
        if (k1252[i] != 0 && k1252[i] == c) {
            return QString::number(0x80 + i);
        }
    }
    // The fallback is the code of "?", so the key is "63".
    return QString::number('?');
}

QString FormatPopulation(const QVariant& value) {
    const QString text = TextOf(value).trimmed();
    if (text.isEmpty()) {
        return {};
    }
    bool ok = false;
    const double n = text.toDouble(&ok);
    // Non-numeric text is kept as it was read, trimmed.
    if (!ok) {
        return text;
    }
    // Example: 2.5 becomes 3, and -2.5 becomes -3. A value under 0.5 in magnitude rounds to 0 and
    // is shown as empty.
    const double whole = std::round(n);  // halves away from zero
    if (whole == 0) {
        return {};
    }
    // The United States English locale groups by commas whatever the system locale. Example:
    // 1234567 gives "1,234,567".
    return QLocale(QLocale::English, QLocale::UnitedStates).toString(static_cast<qlonglong>(whole));
}
