/*
 * Builds the fixed report designs that DesignFor hands out by key. Text and Number make
 * left-aligned and right-aligned columns. QuickDesign starts a design over one table of the report
 * database, and GeographyDesign, IndustryDesign and ProductDesign add header lines, grouping and
 * columns for each family of quick reports, sharing the value column sets. DictionaryDesign
 * instead points each of its tables at a database of the same name in the Auxil folder and details
 * the first one. Keys are upper-cased before they are compared, so case never matters, and an
 * unmatched key yields no design.
 */
#include "reports/ReportDesigns.h"

#include "core/DDConnections.h"
#include "core/Tarvo2002.h"

using report::Align;
using report::Column;
using report::ReportDesign;

namespace {

// Left-aligned column; it wraps only when `wrap` is passed as true.
Column Text(const char* field, const char* heading, double width, bool wrap = false) {
    return {QLatin1String(field), QLatin1String(heading), width, Align::Left, wrap};
}

// Right-aligned column that never wraps, 64 wide unless a width is given.
Column Number(const char* field, const char* heading, double width = 64) {
    return {QLatin1String(field), QLatin1String(heading), width, Align::Right, false};
}

// Names the TABLE field of the Struct table; the geography designs join Struct and show this field
// in their first header line.
const QString kStructTable = QStringLiteral("{Struct.TABLE}");

// A design over one report table of the report database.
ReportDesign QuickDesign(const QString& key, const QString& table) {
    ReportDesign d;
    d.key = key;
    // Only the report database is opened and the same table is the detail, so the rows come
    // straight from the table FillReportTable filled; the title stays empty.
    d.tables = {{table, ReportDatabasePath()}};
    d.detailTable = table;
    return d;
}

// Four value columns, fldData1 to fldData4, the names ValueCells writes for a value count of 4;
// the last is widened to 84.
std::vector<Column> VelmarValues() {
    return {Number("fldData1", "Establishments\n(number)"),
            Number("fldData2", "Paid employees\n(number)"),
            Number("fldData3", "Annual payroll\n($1,000)"),
            Number("fldData4", "Sales, shipments, receipts, or revenue ($1,000)", 84)};
}

// Five value columns, fldData1 to fldData5, narrower than the four-column set (56 or 76 instead of
// 64 or 84) to fit more columns on a page.
std::vector<Column> KestrumValues() {
    return {Number("fldData1", "All firms\n(number)", 56),
            Number("fldData2", "All firms: sales and receipts ($1,000)", 76),
            Number("fldData3", "Firms with paid employees (number)", 64),
            Number("fldData4", "Firms with paid employees: sales and receipts ($1,000)", 76),
            Number("fldData5", "Paid employees\n(number)", 56)};
}

// Appends in order, so the value columns always follow the text columns of the design.
void Append(std::vector<Column>& columns, const std::vector<Column>& more) {
    columns.insert(columns.end(), more.begin(), more.end());
}

// One area's industries; Struct's caption of the chosen table heads every page.
ReportDesign GeographyDesign(const QString& key, const QString& table, bool kestrum) {
    ReportDesign d = QuickDesign(key, table);
    // Struct is a second table with a join that names no fields; FillReportTable empties it and
    // writes one row, so every detail row meets that same header.
    d.tables.push_back({QStringLiteral("Struct"), ReportDatabasePath()});
    d.joins.push_back({QStringLiteral("Struct"), {}, {}});
    d.headerLines = {kStructTable, QStringLiteral("{GEOGRAPHY}"),
                     QStringLiteral("Population: {POPULATION}")};
    // Text and value widths add up to 530 here (44+130+28+56+76+64+76+56), against 498 for the
    // other branch, and this design alone turns the page to landscape.
    if (kestrum) {
        // Several owners' groups per industry: the industry heads its group.
        d.groupField = QStringLiteral("NAICS2002");
        d.groupLine = QStringLiteral("{NAICS2002}  {NAICSDesc}");
        d.columns = {Text("NAICS2002", "NAICS code", 44),
                     Text("RACE_GROUP", "Owners' group", 130, true), Text("TYPE", "Type", 28)};
        Append(d.columns, KestrumValues());
        d.landscape = true;
    } else {
        d.columns = {Text("NAICS2002", "NAICS code", 44),
                     Text("NAICSDesc", "Meaning of NAICS code", 150, true),
                     Text("TYPE", "Type", 28)};
        Append(d.columns, VelmarValues());
    }
    return d;
}

// Unlike GeographyDesign, it joins no Struct table and sets no header lines.
ReportDesign IndustryDesign(const QString& key, const QString& table, bool kestrum) {
    ReportDesign d = QuickDesign(key, table);
    if (kestrum) {
        // Several owners' groups per area: the area heads its group.
        d.groupField = QStringLiteral("GEOGRAPHY");
        d.groupLine = QStringLiteral("{GEOGRAPHY}  (population {POPULATION})");
        d.columns = {Text("RACE_GROUP", "Owners' group", 170, true)};
        Append(d.columns, KestrumValues());
        d.landscape = true;
    } else {
        d.columns = {Text("GEOGRAPHY", "Geographic area", 140, true),
                     Number("POPULATION", "Population", 60)};
        Append(d.columns, VelmarValues());
    }
    return d;
}

// Which list a product report shows; it selects only the column set, the grouping is the same for
// all three.
enum class Listed { Products, Industries, ManufacturedProducts };

// The products of an industry or the industries of a product, area by area.
ReportDesign ProductDesign(const QString& key, const QString& table, Listed listed) {
    ReportDesign d = QuickDesign(key, table);
    // Every product design groups by area and heads each group with the area alone.
    d.groupField = QStringLiteral("GEOGRAPHY");
    d.groupLine = QStringLiteral("{GEOGRAPHY}");
    // Each value of Listed has a case and each case replaces the whole column list; the code and
    // Desc field names are the same in all three, only headings, widths and value columns differ.
    switch (listed) {
        case Listed::Products:
            d.columns = {Text("code", "Product line code", 64),
                         Text("Desc", "Product line", 250, true),
                         Number("fldData1", "Establishments\n(number)"),
                         Number("fldData2", "Sales, receipts, or revenue ($1,000)", 84)};
            break;
        case Listed::Industries:
            d.columns = {Text("code", "NAICS code", 64),
                         Text("Desc", "Meaning of NAICS code", 250, true),
                         Number("fldData1", "Establishments\n(number)"),
                         Number("fldData2", "Sales, receipts, or revenue ($1,000)", 84)};
            break;
        case Listed::ManufacturedProducts:
            d.columns = {Text("code", "NAICS code", 56),
                         Text("Desc", "Meaning of NAICS code", 200, true),
                         Number("fldData1", "Companies\n(number)"),
                         Number("fldData2", "Quantity of product shipments", 76),
                         Number("fldData3", "Value of product shipments ($1,000)", 76)};
            break;
    }
    return d;
}

// Needs at least one table, because the first becomes the detail; each call here passes one or
// two. Each path is gAuxilDir + table + ".mdb", e.g. "DD_SURVINSTCOMM" becomes gAuxilDir +
// "DD_SURVINSTCOMM.mdb".
ReportDesign DictionaryDesign(const QString& key, const QStringList& tables) {
    ReportDesign d;
    d.key = key;
    for (const QString& table : tables) {
        d.tables.push_back({table, folders().gAuxilDir + table + QStringLiteral(".mdb")});
    }
    d.detailTable = tables.front();
    return d;
}

}  // namespace

std::optional<ReportDesign> DesignFor(const QString& rawKey) {
    // The upper-cased key is also stored in the design, so "geoRpt" yields a design keyed
    // "GEORPT".
    const QString key = rawKey.toUpper();
    const auto is = [&](const char* k) { return key == QLatin1String(k); };
    if (is("GEORPT")) {
        return GeographyDesign(key, QStringLiteral("GeoRpt"), false);
    }
    if (is("GEOKSMRPT")) {
        return GeographyDesign(key, QStringLiteral("GeoKSMRpt"), true);
    }
    if (is("INDSMALLRPT")) {
        return IndustryDesign(key, QStringLiteral("IndSmallRpt"), false);
    }
    if (is("INDKSMRPT")) {
        return IndustryDesign(key, QStringLiteral("INDKSMRpt"), true);
    }
    // Each pair of keys shares one builder and differs only in the table: "PRODIND2RPT" reads
    // ProdInd2Rpt, "PRODINDRPT" reads ProdIndRpt.
    if (is("PRODINDRPT") || is("PRODIND2RPT")) {
        return ProductDesign(
            key, is("PRODINDRPT") ? QStringLiteral("ProdIndRpt") : QStringLiteral("ProdInd2Rpt"),
            Listed::Products);
    }
    if (is("INDPRODRPT") || is("INDPROD2RPT")) {
        return ProductDesign(
            key, is("INDPRODRPT") ? QStringLiteral("IndProdRpt") : QStringLiteral("IndProd2Rpt"),
            Listed::Industries);
    }
    if (is("MANMINRPT") || is("MANMIN2RPT")) {
        return ProductDesign(
            key, is("MANMINRPT") ? QStringLiteral("ManMinRpt") : QStringLiteral("ManMin2Rpt"),
            Listed::ManufacturedProducts);
    }
    if (is("GEONAICS")) {
        // The drill-down reads the Velmar geography report table; its window sets the
        // selection.
        ReportDesign d = QuickDesign(key, QStringLiteral("GeoRpt"));
        // Reuses the GeoRpt table, but without the Struct join, so its only header line is the
        // area.
        d.headerLines = {QStringLiteral("{GEOGRAPHY}")};
        d.columns = {Text("NAICS2002", "NAICS code", 44),
                     Text("NAICSDesc", "Meaning of NAICS code", 150, true),
                     Text("TYPE", "Type", 28)};
        Append(d.columns, VelmarValues());
        return d;
    }
    if (is("CONTACTS")) {
        // A single table with no joins, sorting or grouping: rows come in the table's order.
        ReportDesign d = DictionaryDesign(key, {QStringLiteral("DD_SURVINSTCOMM")});
        d.headerLines = {QStringLiteral("Contacts for Data Users")};
        d.columns = {Text("Instname", "Programme", 140, true), Text("orgname", "Office", 150, true),
                     Text("phonenum", "Telephone", 64), Text("faxnum", "Fax", 64),
                     Text("email", "E-mail", 130, true)};
        return d;
    }
    if (is("FILEINFO")) {
        ReportDesign d = DictionaryDesign(
            key, {QStringLiteral("DD_CDQPXFILE"), QStringLiteral("DD_SURVINSTSECT")});
        // DD_SURVINSTSECT is linked by its Sector field to the detail's sector, so each group line
        // can show the joined instname.
        d.joins.push_back({QStringLiteral("DD_SURVINSTSECT"), QStringLiteral("sector"),
                           QStringLiteral("Sector")});
        d.headerLines = {QStringLiteral("Data Files")};
        // Sorted by the same field it groups on, so all files of a sector fall into one group.
        d.sortFields = {QStringLiteral("sector")};
        d.groupField = QStringLiteral("sector");
        d.groupLine = QStringLiteral("Sector {sector}: {DD_SURVINSTSECT.instname}");
        d.columns = {Text("cshrtname", "File name", 70), Text("longname", "Contents", 330, true),
                     Text("series", "Series", 36), Text("dbdir", "Folder", 60)};
        return d;
    }
    if (is("FILEDESC")) {
        ReportDesign d =
            DictionaryDesign(key, {QStringLiteral("FileDesc"), QStringLiteral("DD_CDQPXFILE")});
        // The detail is FileDesc, linked to DD_CDQPXFILE by cshrtname on both sides.
        d.joins.push_back({QStringLiteral("DD_CDQPXFILE"), QStringLiteral("cshrtname"),
                           QStringLiteral("cshrtname")});
        d.headerLines = {QStringLiteral("File Description")};
        d.columns = {Text("cshrtname", "File name", 64), Text("title", "Title", 150, true),
                     Text("descript", "Description", 320, true)};
        return d;
    }
    // Any key not matched above, including an empty one.
    return std::nullopt;
}
