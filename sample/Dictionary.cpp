/*
 * Writes the auxiliary dictionary databases of the disc, each an .mdb file under the auxil
 * directory that holds one or two tables. Every writer defines its Table columns, fills rows from
 * the shared lists of industries, products, fields, areas and data files, and passes the tables to
 * writeDatabase, which replaces any earlier file. Flag columns are set through addRow and
 * RowBuilder, so the sector and programme flags follow the coverage and programmes that the data
 * files publish. writeCatalogue is not part of writeDictionary: it takes the FileContents gathered
 * during row generation, so its flags reflect the rows actually written.
 */
#include "Dictionary.h"

#include <QSet>

#include "Codes.h"
#include "DatabaseWriter.h"
#include "Documents.h"
#include "Fields.h"
#include "Geography.h"
#include "Naics.h"
#include "Products.h"
#include "Programmes.h"

namespace sample {
namespace {

// Builds a database path, e.g. mdb("aux", "DD_UNITS") gives "aux/DD_UNITS.mdb".
QString mdb(const QString& auxil, const QString& name) {
    return auxil + QLatin1Char('/') + name + QStringLiteral(".mdb");
}

// A database of one table of codes and their texts, named like the database.
template <typename List>
void writeCodeTable(const QString& auxil, const QString& name, std::pair<QString, int> code,
                    std::pair<QString, int> text, const List& list) {
    Table t;
    t.name = name;
    t.text(code.first, code.second).text(text.first, text.second);
    // Each list element is destructured into a code and a text, which become one two-column row in
    // list order.
    for (const auto& [c, x] : list)
        t.rows.push_back({c, x});
    writeDatabase(mdb(auxil, name), {t});
}

// The sector columns a file's sector stands for: all covered sectors for "00".
QStringList sectorsOfFile(const DataFile& f) {
    // writeFieldDictionary uses this so that a field of a total file counts under every covered
    // sector.
    return f.sector == QLatin1String("00") ? coveredSectors() : QStringList{f.sector};
}

// Gives the flag column of a sector, e.g. "44" gives "SECTOR44", or an empty string when
// sectorFlagColumns has no such column. Callers test for empty before flagging.
QString sectorColumn(const QString& sector) {
    const QString c = QStringLiteral("SECTOR") + sector;
    return sectorFlagColumns().contains(c) ? c : QString();
}

bool isCovered(const Industry& i) {
    return coveredSectors().contains(i.sector);
}

void addIndustryRows(Table& t, const std::vector<Industry>& list, const QString& codeColumn) {
    // Gathers every industry code that any product names, so PLX can be set with one set lookup
    // per industry. Codes named by several products count once.
    QSet<QString> productIndustries;
    for (const Product& p : products())
        for (const QString& code : p.industries)
            productIndustries.insert(code);
    for (const Industry& i : list) {
        // The "00" row is the all-industries total. It gets every sector flag and always gets
        // NonEmp and IA, whatever its level.
        const bool total = i.code == QLatin1String("00");
        addRow(t, [&](RowBuilder& b) {
            b.set(codeColumn, i.code)
                .set("long_ttl", i.title)
                .set("short_ttl", i.title.left(60))
                .set("indlevel", QString::number(i.level))
                .set("parent", i.parent.isEmpty() ? QVariant() : QVariant(i.parent));
            if (total) {
                for (const QString& c : sectorFlagColumns())
                    b.flag(c);
            } else if (!sectorColumn(i.sector).isEmpty()) {
                b.flag(sectorColumn(i.sector));
            }
            // Programme flags follow what the programmes' files publish.
            b.flag("KSM", i.level == 2 || (i.level == 3 && isCovered(i)));
            // Covered industries get NonEmp down to level 4 and IA down to level 3. NonEmpB is set
            // only at level 2.
            b.flag("NonEmp", total || (isCovered(i) && i.level <= 4));
            b.flag("NonEmpB", isCovered(i) && i.level == 2);
            b.flag("IA", total || (isCovered(i) && i.level <= 3));
            b.flag("PLX", productIndustries.contains(i.code));
            // ADV is set only for sector 44 industries at level 4 or above, and BDG for every
            // sector 23 industry at any level.
            b.flag("ADV", i.sector == QLatin1String("44") && i.level <= 4);
            b.flag("BDG", i.sector == QLatin1String("23"));
        });
    }
}

Table industryTable(const QString& name, const QString& codeColumn) {
    Table t;
    t.name = name;
    // short_ttl is 60 characters wide, matching the left(60) cut in addIndustryRows. Codes and
    // parents fit in 8 characters.
    t.text(codeColumn, 8)
        .text("long_ttl", 255)
        .text("short_ttl", 60)
        .text("indlevel", 1)
        .text("parent", 8);
    // The sector flag columns come first, then the programme flags; addIndustryRows sets them by
    // name, so their order here only fixes the column layout.
    t.yesNo(sectorFlagColumns()).yesNo({"ADV", "BDG", "PLX", "IA", "NonEmp", "NonEmpB", "KSM"});
    t.indexes = {codeColumn, "parent", "indlevel"};
    return t;
}

Table bridgeTable(const QString& name) {
    // 2002 codes of the covered sectors and the 1997 code each came from.
    static const QMap<QString, QString> replaced{
        {"236115", "233210"}, {"236116", "233220"}, {"236117", "233210"}, {"236118", "235110"},
        {"237310", "234110"}, {"238210", "235310"}, {"238220", "235110"}, {"423110", "421110"},
        {"423120", "421120"}, {"424410", "422410"}, {"452111", "452110"}, {"452112", "452110"},
        {"454111", "454110"}, {"454112", "454110"}, {"454113", "454110"}};
    // Holds every older-edition code, so a newer code that did not change between editions can map
    // to itself.
    QSet<QString> codes1997;
    for (const Industry& i : naics1997())
        codes1997.insert(i.code);
    Table t;
    t.name = name;
    t.text("NAICS2002", 8).text("NAICS1997", 8).real("PCTSHIP");
    for (const Industry& i : naics2002()) {
        // Bridge rows are made only for level 6 industries of covered sectors. Every other
        // industry is skipped.
        if (i.level != 6 || !isCovered(i))
            continue;
        // A listed replacement wins. Otherwise the code maps to itself if the older edition has
        // it, and is dropped if not. For example, 452111 and 452112 both map to 452110 through the
        // map.
        const QString old = replaced.value(i.code, codes1997.contains(i.code) ? i.code : QString());
        if (!old.isEmpty())
            t.rows.push_back({i.code, old, 100.0});
    }
    return t;
}

// Catalogue columns in the order of the file-flag query.
Table catalogueTable() {
    Table t;
    t.name = "DD_CDQPXFILE";
    t.text("cshrtname", 12).text("cdnum", 8).text("sector", 2).text("program", 2).text("series", 2);
    t.yesNo({"usflag",   "stflag",   "cntyflag", "conscity",  "offflag",   "placeflag", "csaflag",
             "mesaflag", "misaflag", "mdflag",   "cenregion", "comregion", "zipflag",   "naics2",
             "naics3",   "naics4",   "naics5",   "naics6",    "naics7",    "naics8",    "prod5",
             "prod6",    "prod7",    "prod8",    "prod10"});
    t.text("availprd", 4).text("shrtname", 120).text("longname", 255).text("progress", 1);
    t.text("dbdir", 20).text("naicsver", 10).text("rtype", 12).text("xtab1", 12).text("xtab2", 12);
    t.yesNo("yrhist");
    t.indexes = {"cshrtname", "program", "sector"};
    return t;
}

}  // namespace

void writeCatalogue(const QString& auxil, const Contents& contents) {
    static const std::vector<std::pair<QString, QString>> geoFlags{
        {"01", "usflag"},    {"03", "cntyflag"},  {"04", "conscity"},  {"05", "placeflag"},
        {"06", "placeflag"}, {"07", "csaflag"},   {"08", "mesaflag"},  {"09", "misaflag"},
        {"10", "mdflag"},    {"12", "cenregion"}, {"13", "comregion"}, {"14", "zipflag"}};
    Table t = catalogueTable();
    for (const DataFile& f : dataFiles()) {
        // A file missing from contents gets a default FileContents, so all its row-derived flags
        // stay off.
        const FileContents c = contents.value(f.shortName);
        addRow(t, [&](RowBuilder& b) {
            // Empty optional texts are stored as null rather than as empty strings.
            b.set("cshrtname", f.shortName)
                .set("cdnum", f.cdnum)
                .set("sector", f.sector)
                .set("program", f.program)
                .set("series", f.series.isEmpty() ? QVariant() : QVariant(f.series))
                .set("availprd", "2002")
                .set("shrtname", f.longName.isEmpty()
                                     ? QVariant()
                                     : QVariant(f.longName.section(QStringLiteral(": "), 2)))
                .set("longname", f.longName.isEmpty() ? QVariant() : QVariant(f.longName))
                .set("progress", f.progress)
                .set("dbdir", f.dbdir)
                .set("naicsver", naicsVersion(f))
                .set("rtype", f.rtype.isEmpty() ? QVariant() : QVariant(f.rtype))
                .set("xtab1", f.xtab1.isEmpty() ? QVariant() : QVariant(f.xtab1))
                .set("xtab2", f.xtab2.isEmpty() ? QVariant() : QVariant(f.xtab2))
                .flag("yrhist", f.history);
            // Only the types present in the rows set a flag. Types 05 and 06 both land in
            // placeflag, and type 02 is handled below.
            for (const auto& [type, column] : geoFlags)
                if (c.geoTypes.count(type))
                    b.flag(column);
            // stflag and offflag get an explicit value each time, unlike the loop above, which
            // calls flag only for types present.
            b.flag("stflag", c.geoTypes.count("02") > 0);
            b.flag("offflag", c.offshore);
            // Each code length found in the rows sets its own column, e.g. a length of 6 sets
            // naics6.
            for (int n : c.industryLengths)
                b.flag(QStringLiteral("naics%1").arg(n));
            // Level 4 lines are filed with level 5: the catalogue has no column of their own.
            for (const QString& level : c.productLevels)
                b.flag(QStringLiteral("prod") +
                       (level == QLatin1String("4") ? QStringLiteral("5") : level));
        });
    }
    writeDatabase(mdb(auxil, "DD_CDQPXFILE"), {t});
}

void writeFileFields(const QString& auxil) {
    Table t;
    t.name = "DD_CDQPXFILEFLD";
    t.text("cshrtname", 12).text("fldname", 12).text("colhead", 50).text("longname", 255);
    t.yesNo({"showrow", "showcol", "showstub"});
    t.indexes = {"cshrtname", "fldname"};
    for (const DataFile& f : dataFiles())
        for (const QString& name : fieldNames(f)) {
            const Field& d = field(name);
            // value() gives an empty pair for a field without its own heading, so the shared field
            // dictionary's text is used instead.
            const auto own = f.headings.value(name);
            addRow(t, [&](RowBuilder& b) {
                b.set("cshrtname", f.shortName).set("fldname", name);
                // A file's own heading replaces both texts. An empty own long heading becomes null
                // and does not fall back to the shared long name.
                if (!own.first.isEmpty())
                    b.set("colhead", own.first)
                        .set("longname", own.second.isEmpty() ? QVariant() : own.second);
                else
                    b.set("colhead", d.colhead).set("longname", d.longname);
                // The show flags always come from the shared field definition, even when the file
                // has its own heading.
                b.flag("showrow", d.showRow)
                    .flag("showcol", d.showCol)
                    .flag("showstub", d.showStub);
            });
        }
    writeDatabase(mdb(auxil, "DD_CDQPXFILEFLD"), {t});
}

void writeFieldDictionary(const QString& auxil) {
    Table t;
    t.name = "DD_FIELD";
    t.text("fldname", 12).text("colhead", 50).memo("longname").text("stubcolhead", 60);
    t.text("fldtype", 1).text("flagfld", 12).text("stubfile", 20).text("no_decimal", 1);
    t.yesNo({"showrow", "showcol", "showstub"}).yesNo(sectorFlagColumns());
    t.yesNo({"PLX", "IA", "NonEmp", "KSM"});
    t.indexes = {"fldname"};
    for (const Field& d : fields()) {
        // Scans every data file for each field, gathering the sectors and programmes it appears
        // under. The cost grows as fields times files.
        QSet<QString> sectors, programs;
        for (const DataFile& f : dataFiles())
            if (fieldNames(f).contains(d.name)) {
                for (const QString& s : sectorsOfFile(f))
                    sectors.insert(s);
                programs.insert(f.program);
            }
        addRow(t, [&](RowBuilder& b) {
            b.set("fldname", d.name)
                .set("colhead", d.colhead)
                .set("longname", d.longname)
                .set("stubcolhead", d.stubcolhead.isEmpty() ? QVariant() : QVariant(d.stubcolhead))
                .set("fldtype", d.type)
                .set("flagfld", d.flagField().isEmpty() ? QVariant() : QVariant(d.flagField()))
                .set("stubfile", d.stubfile.isEmpty() ? QVariant() : QVariant(d.stubfile))
                .set("no_decimal", d.decimals)
                .flag("showrow", d.showRow)
                .flag("showcol", d.showCol)
                .flag("showstub", d.showStub);
            // Sectors without a flag column are skipped rather than creating an unknown column.
            for (const QString& s : sectors)
                if (!sectorColumn(s).isEmpty())
                    b.flag(sectorColumn(s));
            // Programme codes map to flag columns: PL to PLX, IA to IA, ZQ to NonEmp and KS to
            // KSM. Other programmes set no programme flag.
            b.flag("PLX", programs.contains("PL"))
                .flag("IA", programs.contains("IA"))
                .flag("NonEmp", programs.contains("ZQ"))
                .flag("KSM", programs.contains("KS"));
        });
    }
    writeDatabase(mdb(auxil, "DD_FIELD"), {t});
}

void writeFootnotes(const QString& auxil) {
    Table ids;
    ids.name = "DD_FOOTNOTES";
    ids.text("footid", 2).memo("fnotetext");
    for (const CodeText& c : footnoteIds())
        ids.rows.push_back({c.code, c.text});
    Table notes;
    notes.name = "footnote";
    notes.text("prodline", 10).memo("lngtext");
    notes.indexes = {"prodline"};
    for (const CodeText& c : productFootnotes())
        notes.rows.push_back({c.code, c.text});
    // Both the id table and the product-line table go into the one DD_FOOTNOTES file.
    writeDatabase(mdb(auxil, "DD_FOOTNOTES"), {ids, notes});
}

void writeGeoRef(const QString& auxil) {
    Table t;
    t.name = "DD_GEOREF";
    t.text("GEO_ID", 20).text("GEOTYPE", 2).text("ST", 2).text("COUNTY", 3).text("MSA", 5);
    t.text("CSA", 3).text("TITLE1", 120).text("TITLE2", 120).text("TITLE3", 120);
    t.text("TEXTDEF", 20).text("MAPDEF", 20).longInt("POP2002").longInt("POP1997");
    t.indexes = {"GEO_ID", "GEOTYPE", "ST", "MSA", "CSA", "TITLE1"};
    // Empty codes and definitions are stored as null. Titles and populations are stored as given,
    // even when empty.
    auto orNull = [](const QString& s) { return s.isEmpty() ? QVariant() : QVariant(s); };
    for (const Area& a : areas())
        t.rows.push_back({a.geoId, a.geoType, orNull(a.st), orNull(a.county), orNull(a.msa),
                          orNull(a.csa), a.title1, a.title2, a.title3, orNull(a.textDef),
                          orNull(a.mapDef), a.pop2002, a.pop1997});
    writeDatabase(mdb(auxil, "DD_GEOREF"), {t});
}

void writeHelpFile(const QString& auxil) {
    Table ids;
    ids.name = "helpfile";
    ids.text("formname", 40).text("controlname", 120).longInt("MapId");
    ids.indexes = {"formname", "controlname"};
    for (const HelpId& h : helpIds())
        ids.rows.push_back({h.group, h.control, h.mapId});
    Table docs;
    docs.name = "HTMLfile";
    docs.text("idxname", 60).text("dirname", 60).text("filename", 60);
    docs.indexes = {"idxname"};
    // Reference and programme pages share one table. Pages without a key are left out because
    // idxname is the lookup column.
    for (const auto& list : {referencePages(), programPages()})
        for (const Document& d : list)
            if (!d.key.isEmpty())
                docs.rows.push_back({d.key, d.dir, d.file});
    writeDatabase(mdb(auxil, "HelpFile"), {ids, docs});
}

void writeValidValues(const QString& auxil) {
    Table t;
    t.name = "DD_VALIDVAL";
    t.text("fldname", 12).text("fldvalue", 12).text("lscname", 255).yesNo(sectorFlagColumns());
    t.indexes = {"fldname"};
    for (const ValidValue& v : validValues())
        addRow(t, [&](RowBuilder& b) {
            b.set("fldname", v.field).set("fldvalue", v.code).set("lscname", v.text);
            // A valid value with no sectors is flagged for every sector. Otherwise mid(6) strips
            // "SECTOR" for the comparison, e.g. SECTOR44 matches "44".
            for (const QString& c : sectorFlagColumns())
                if (v.sectors.isEmpty() || v.sectors.contains(c.mid(6)))
                    b.flag(c);
        });
    Table misc;
    misc.name = "misc02";
    misc.text("fldname", 12).text("code", 1).text("shrttext", 40);
    for (const ShortText& s : shortTexts())
        misc.rows.push_back({s.field, s.code, s.text});
    writeDatabase(mdb(auxil, "DD_VALIDVAL"), {t, misc});
}

void writeNaics(const QString& auxil) {
    Table t2002 = industryTable("DD_NAICS2002", "NAICS2002");
    addIndustryRows(t2002, naics2002(), "NAICS2002");
    writeDatabase(mdb(auxil, "DD_NAICS2002"), {t2002});
    Table t1997 = industryTable("DD_NAICS1997", "NAICS1997");
    addIndustryRows(t1997, naics1997(), "NAICS1997");
    writeDatabase(mdb(auxil, "DD_NAICS1997"), {t1997});
    writeDatabase(mdb(auxil, "DD_NAICS2002BDG"), {bridgeTable("DD_NAICS2002BDG")});
    writeDatabase(mdb(auxil, "DD_NAICS1997BDG"), {bridgeTable("DD_NAICS1997BDG")});
}

void writeSynonyms(const QString& auxil) {
    // naics|SIC of 1987 (with its one-letter prefix)|index words
    static const char* const kSynonyms = R"(236115|S1521|Home builders, single-family
236118|S1521|Remodeling, residential
237310|S1611|Highway construction
238210|S1731|Electricians
238220|S1711|Plumbing contractors
311111|S2047|Pet food, dog and cat
311811|S5461|Bakeries, retail
3118111|S5461|Bread and rolls, retail bakeries
31181111|S5461|White pan bread, retail bakeries
311812|S2051|Bread, commercial bakeries
323110|S2752|Printing, lithographic
332710|S3599|Machine shops, jobbing
334111|S3571|Computers, electronic
334413|S3674|Semiconductors
336111|S3711|Automobiles, manufacturing
423110|S5012|Automobile wholesalers
424410|S5141|Grocery wholesalers, general line
422410|S5141|Grocery wholesalers, general line (1997)
235110|S1711|Heating contractors (1997)
441110|S5511|Car dealers, new
441120|S5521|Car dealers, used
445110|S5411|Supermarkets
445110|S5411|Grocery stores
445120|S5411|Convenience stores
445310|S5921|Liquor stores
448120|S5621|Women's clothing stores
452112|S5311|Discount department stores
454111|S5961|Internet retailers
541110|S8111|Lawyers
541211|S8721|Accountants, certified public
541213|S7291|Tax return preparation
541511|S7371|Computer programming, custom
541810|S7311|Advertising agencies
721110|S7011|Hotels
721110|S7011|Motels
721191|S7011|Bed and breakfast inns
721191|S7011|Bed & breakfast inns
722110|S5812|Restaurants, full-service
722211|S5812|Fast food restaurants
722410|S5813|Bars
811111|S7538|Auto repair, general
812112|S7231|Beauty salons
812320|S7216|Dry cleaners)";
    Table t;
    t.name = "naicssyn";
    t.text("naics", 8).text("sic", 5).text("ndxtext", 120);
    t.indexes = {"naics", "sic", "ndxtext"};
    // Each line holds three '|'-separated fields, read as naics, sic and index text. A code may
    // repeat with several index words, as 445110 does.
    for (const QStringList& f : tableLines(kSynonyms))
        t.rows.push_back({f[0], f[1], f[2]});
    // The table is named naicssyn, but the file is DD_VALSYN.
    writeDatabase(mdb(auxil, "DD_VALSYN"), {t});
}

void writeProducts(const QString& auxil) {
    Table t;
    t.name = "DD_PRODSERV";
    t.text("pscode", 10).text("lscname", 255).text("fldname", 12).text("PLEVEL", 2);
    t.text("BLFLAG", 1).text("PARENT", 10);
    // The product table carries every sector flag column except SECTOR23, plus IA.
    QStringList flags = sectorFlagColumns();
    flags.removeAll("SECTOR23");
    t.yesNo(flags).yesNo("IA");
    t.indexes = {"pscode", "fldname", "PARENT"};
    for (const Product& p : products())
        addRow(t, [&](RowBuilder& b) {
            b.set("pscode", p.code)
                .set("lscname", p.title)
                .set("fldname", p.kind)
                .set("PLEVEL", p.level)
                .set("BLFLAG", p.blFlag)
                .set("PARENT", p.parent.isEmpty() ? QVariant() : QVariant(p.parent))
                .flag("SECTOR" + p.sector)
                .flag("IA", p.islandAreas);
        });
    writeDatabase(mdb(auxil, "DD_PRODSERV"), {t});
}

void writeReportDatabase(const QString& auxil) {
    // Makes a table whose columns are all text of one width. These report tables are written with
    // a layout but no rows.
    auto table = [](const QString& name, const QStringList& columns, int size) {
        Table t;
        t.name = name;
        for (const QString& c : columns)
            t.text(c, size);
        return t;
    };
    Table header = table("Struct", {"TITLE"}, 255);
    // Struct continues after TITLE with SUBTITLE, TABLE and a run of 50-wide text columns, in this
    // order.
    header.text("SUBTITLE", 50).text("TABLE", 255);
    for (const char* c :
         {"CODE", "ESTAB", "RCPTOT", "VALU", "VALUNEW", "VALUALT", "VALUMR", "TAXIND", "GROUP",
          "FIRMS", "FIRMSE", "RCPTOTE", "PSCODE", "UNITS", "COMPANY", "PRODQSHP", "PRODVAL"})
        header.text(c, 50);
    // The reports share numbered data columns: four for the plain reports, five for those with a
    // RACE_GROUP column.
    const QStringList four{"fldData1", "fldData2", "fldData3", "fldData4"};
    const QStringList five = four + QStringList{"fldData5"};
    writeDatabase(
        mdb(auxil, "QuickRpt"),
        {header,
         table("GeoRpt",
               QStringList{"GEOGRAPHY", "POPULATION", "NAICS2002", "NAICSDesc", "TYPE"} + four,
               255),
         table("GeoKSMRpt",
               QStringList{"GEOGRAPHY", "POPULATION", "NAICS2002", "NAICSDesc", "RACE_GROUP",
                           "TYPE"} +
                   five,
               255),
         table("IndSmallRpt", QStringList{"GEOGRAPHY", "POPULATION"} + four, 255),
         table("INDKSMRpt", QStringList{"GEOGRAPHY", "POPULATION", "RACE_GROUP"} + five, 255),
         table("ProdIndRpt", {"GEOGRAPHY", "code", "Desc", "fldData1", "fldData2"}, 255),
         table("ManMinRpt", {"GEOGRAPHY", "code", "Desc", "fldData1", "fldData2", "fldData3"}, 255),
         table("IndProdRpt", {"GEOGRAPHY", "code", "Desc", "fldData1", "fldData2"}, 255)});
}

void writeSymbols(const QString& auxil) {
    writeCodeTable(auxil, "DD_SYMBOLS", {"symbol", 1}, {"lscname", 255}, symbols());
}

void writeSurveys(const QString& auxil) {
    // Sector instruments go through the generic two-column writer, while the programme and contact
    // tables need their own columns.
    writeCodeTable(auxil, "DD_SURVINSTSECT", {"Sector", 2}, {"instname", 120}, sectorInstruments());

    Table par;
    par.name = "DD_SURVINSTPAR";
    par.text("Program", 2).text("SurvName", 120);
    for (const Programme& p : programmes())
        par.rows.push_back({p.code, p.name});
    // Each survey table gets its own database file, named after the table.
    writeDatabase(mdb(auxil, "DD_SURVINSTPAR"), {par});

    Table comm;
    comm.name = "DD_SURVINSTCOMM";
    comm.text("Program", 2).text("Instname", 120).text("orgname", 120).text("email", 80);
    comm.text("faxnum", 20).text("phonenum", 20);
    for (const Contact& c : contacts())
        comm.rows.push_back({c.program, c.instname, c.orgname, c.email, c.faxnum, c.phonenum});
    writeDatabase(mdb(auxil, "DD_SURVINSTCOMM"), {comm});
}

void writeSeries(const QString& auxil) {
    writeCodeTable(auxil, "DD_PUBSER", {"Series", 2}, {"LongTitl", 120}, publicationSeries());
}

void writeUnits(const QString& auxil) {
    writeCodeTable(auxil, "DD_UNITS", {"UOMCode", 4}, {"UOMText", 60}, units());
}

void writeFileDescriptions(const QString& auxil) {
    Table t;
    t.name = "FileDesc";
    t.text("cshrtname", 12).text("title", 255).memo("descript");
    t.indexes = {"cshrtname"};
    for (const DataFile& f : dataFiles()) {
        // The description is built from the long names of the file's value fields and its dims,
        // e.g. "Name. Published items: A; B. Rows by area, industry and X, Y." A file with no dims
        // says "area and industry".
        QStringList items;
        for (const QString& v : f.values)
            items << field(v).longname;
        t.rows.push_back({f.shortName, f.longName,
                          QStringLiteral("%1. Published items: %2. Rows by %3.")
                              .arg(programmeName(f.program), items.join(QStringLiteral("; ")),
                                   f.dims.isEmpty() ? QStringLiteral("area and industry")
                                                    : QStringLiteral("area, industry and ") +
                                                          f.dims.join(QStringLiteral(", ")))});
    }
    writeDatabase(mdb(auxil, "FileDesc"), {t});
}

// Each call writes its own files from the shared lists and reads nothing another call wrote, so
// the order only fixes the order of file creation.
void writeDictionary(const QString& auxil) {
    writeFileFields(auxil);
    writeFieldDictionary(auxil);
    writeFootnotes(auxil);
    writeGeoRef(auxil);
    writeHelpFile(auxil);
    writeValidValues(auxil);
    writeNaics(auxil);
    writeSynonyms(auxil);
    writeProducts(auxil);
    writeReportDatabase(auxil);
    writeSymbols(auxil);
    writeSurveys(auxil);
    writeSeries(auxil);
    writeUnits(auxil);
    writeFileDescriptions(auxil);
}

}  // namespace sample
