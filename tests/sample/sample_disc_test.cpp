/*
 * Checks the sample disc the build writes under TARVO02_BUILD_DIR: the Auxil dictionary databases,
 * the data files the DD_CDQPXFILE catalogue lists, and the help pages and their links. Every check
 * reads databases read-only through query(), which returns each row as a QVariantList. column()
 * and fieldNames() reduce those rows to upper-cased sets and lists, so name comparisons ignore
 * letter case. catalogue() reads the catalogue into CatalogueRow values whose onThisDisc() decides
 * which files must exist under Data. Two tests run the tarvo02-sample generator into a temporary
 * directory, to check the second disc and a large file.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>
#include <QTemporaryDir>

#include "platform/db/Connection.h"
#include "platform/db/Database.h"
#include "platform/db/FieldType.h"
#include "platform/db/Recordset.h"

// The sample disc written by the build: every catalogued file, field and code agrees with
// the dictionary, so the program and the other tests can rely on it.
namespace {

// The disc sits under <build>/disc, while the Auxil folder checked here is directly under the
// build directory, not under disc.
const QString kBuild = QStringLiteral(TARVO02_BUILD_DIR);
const QString kDisc = kBuild + QStringLiteral("/disc");
const QString kAuxil = kBuild + QStringLiteral("/Auxil");

// For example, auxil("DD_FIELD") gives <build>/Auxil/DD_FIELD.mdb.
QString auxil(const QString& database) {
    return kAuxil + QLatin1Char('/') + database + QStringLiteral(".mdb");
}

// Rows of a query on a database opened read-only through the db layer.
std::vector<QVariantList> query(const QString& path, const QString& sql) {
    // The mode is set before open, so the database is opened for reading only. The recordset is
    // forward-only and read-only, and its whole result is loaded into memory.
    db::Connection cn;
    cn.setMode(db::ConnectMode::Read);
    cn.open(QStringLiteral("PROVIDER=Microsoft.Jet.OLEDB.4.0;Data Source=%1;").arg(path));
    db::Recordset rs;
    rs.open(sql, cn, db::CursorType::ForwardOnly, db::LockType::ReadOnly);
    std::vector<QVariantList> rows;
    // eof is tested before the first read, so an empty result gives an empty vector.
    for (; !rs.eof(); rs.moveNext()) {
        QVariantList row;
        for (int i = 0; i < rs.fieldCount(); ++i)
            row << rs.field(i).value();
        rows.push_back(row);
    }
    return rows;
}

// Only the first column is kept, upper-cased, with duplicates merged. A null value becomes an
// empty string.
QSet<QString> column(const QString& path, const QString& sql) {
    QSet<QString> out;
    for (const QVariantList& r : query(path, sql))
        out.insert(r.value(0).toString().toUpper());
    return out;
}

// Column names of the table, upper-cased, in the order tableFields gives them.
QStringList fieldNames(const QString& path, const QString& table) {
    QStringList names;
    for (const db::FieldDef& f : db::tableFields(path, table))
        names << f.name.toUpper();
    return names;
}

// One catalogue entry. path() joins the data folder, dbdir and name: name VL0200A1 in dbdir X
// gives <disc>/Data/X/VL0200A1.mdb. onThisDisc() holds only when cdnum is exactly "1" and progress
// is not "3", so a cdnum of " 1" is not on this disc.
struct CatalogueRow {
    QString name, dbdir, cdnum, progress;
    QMap<QString, bool> flags;
    QString path() const { return kDisc + "/Data/" + dbdir + "/" + name + ".mdb"; }
    bool onThisDisc() const {
        return cdnum == QLatin1String("1") && progress != QLatin1String("3");
    }
};

// The order matters: catalogue() reads these columns from result index 4 onward, in this order.
const QStringList kFlagColumns{"usflag",    "stflag",    "cntyflag", "conscity", "offflag",
                               "placeflag", "csaflag",   "mesaflag", "misaflag", "mdflag",
                               "cenregion", "comregion", "zipflag",  "naics2",   "naics3",
                               "naics4",    "naics5",    "naics6",   "naics7",   "naics8"};

std::vector<CatalogueRow> catalogue() {
    std::vector<CatalogueRow> out;
    for (const QVariantList& r :
         query(auxil("DD_CDQPXFILE"), "select cshrtname, dbdir, cdnum, progress, " +
                                          kFlagColumns.join(", ") +
                                          " from DD_CDQPXFILE order by cshrtname")) {
        // A flag is true only when its stored value converts to -1; 0, null or any other value
        // gives false.
        CatalogueRow row{r[0].toString(), r[1].toString(), r[2].toString(), r[3].toString(), {}};
        for (int i = 0; i < kFlagColumns.size(); ++i)
            row.flags.insert(kFlagColumns[i], r[4 + i].toInt() == -1);
        out.push_back(row);
    }
    return out;
}

TEST(SampleDisc, HoldsEveryDictionaryDatabaseWithItsTables) {
    const QMap<QString, QStringList> tables{
        {"DD_CDQPXFILE", {"DD_CDQPXFILE"}},
        {"DD_CDQPXFILEFLD", {"DD_CDQPXFILEFLD"}},
        {"DD_FIELD", {"DD_FIELD"}},
        {"DD_FOOTNOTES", {"DD_FOOTNOTES", "footnote"}},
        {"DD_GEOREF", {"DD_GEOREF"}},
        {"HelpFile", {"helpfile", "HTMLfile"}},
        {"DD_VALIDVAL", {"DD_VALIDVAL", "misc02"}},
        {"DD_NAICS2002", {"DD_NAICS2002"}},
        {"DD_NAICS2002BDG", {"DD_NAICS2002BDG"}},
        {"DD_NAICS1997", {"DD_NAICS1997"}},
        {"DD_NAICS1997BDG", {"DD_NAICS1997BDG"}},
        {"DD_VALSYN", {"naicssyn"}},
        {"DD_PRODSERV", {"DD_PRODSERV"}},
        {"DD_SYMBOLS", {"DD_SYMBOLS"}},
        {"DD_SURVINSTSECT", {"DD_SURVINSTSECT"}},
        {"DD_SURVINSTPAR", {"DD_SURVINSTPAR"}},
        {"DD_SURVINSTCOMM", {"DD_SURVINSTCOMM"}},
        {"DD_PUBSER", {"DD_PUBSER"}},
        {"DD_UNITS", {"DD_UNITS"}},
        {"FileDesc", {"FileDesc"}},
        {"QuickRpt",
         {"Struct", "GeoRpt", "GeoKSMRpt", "IndSmallRpt", "INDKSMRpt", "ProdIndRpt", "ManMinRpt",
          "IndProdRpt"}}};
    // Table names are compared upper-cased, so "helpfile" matches a table stored as "HelpFile".
    for (auto it = tables.cbegin(); it != tables.cend(); ++it) {
        QStringList present;
        for (const QString& t : db::tableNames(auxil(it.key())))
            present << t.toUpper();
        for (const QString& t : it.value())
            EXPECT_TRUE(present.contains(t.toUpper())) << qPrintable(it.key() + ": " + t);
    }
    for (const char* file : {"Tarvo02.txt", "Help/Program/tarvo02.htm"})
        EXPECT_TRUE(QFile::exists(kDisc + "/" + file)) << file;
    for (const char* file : {"splash_bkgrd.jpg", "trq_logo.jpg", "hwk_seal.png", "Blank.htm",
                             "errheader.htm", "errfooter.htm"})
        EXPECT_TRUE(QFile::exists(kAuxil + "/" + file)) << file;
}

// Long text columns must keep "00501" and "1.50" as written: the engine stores text only in a
// column whose declared type gives it text affinity.
TEST(SampleDisc, LongTextColumnsStoreText) {
    int longText = 0;
    for (const QFileInfo& file : QDir(kAuxil).entryInfoList({"*.mdb"}, QDir::Files)) {
        for (const QString& table : db::tableNames(file.filePath())) {
            for (const QVariantList& c :
                 query(file.filePath(),
                       "select name, type from pragma_table_info('" + table + "')")) {
                const QString declared = c[1].toString().toUpper();
                if (db::fieldTypeOfDeclared(declared).code != db::type::Memo)
                    continue;
                ++longText;
                EXPECT_TRUE(declared.contains("TEXT") || declared.contains("CHAR") ||
                            declared.contains("CLOB"))
                    << qPrintable(file.fileName() + " " + table + "." + c[0].toString() + " " +
                                  declared);
            }
        }
    }
    // At least one long text column must be found, so the test cannot pass by finding none.
    EXPECT_GT(longText, 0);
}

TEST(SampleDisc, CatalogueFilesExistExceptTheDeliberatelyAbsentOnes) {
    const std::vector<CatalogueRow> rows = catalogue();
    // Each file on this disc must exist and hold exactly one table, named as the file. Every other
    // file must be absent.
    ASSERT_GE(rows.size(), 15u);
    int onOtherDisc = 0, onNoDisc = 0, leadingBlank = 0;
    QSet<QString> progress;
    for (const CatalogueRow& r : rows) {
        progress.insert(r.progress);
        const bool exists = QFile::exists(r.path());
        if (r.onThisDisc()) {
            EXPECT_TRUE(exists) << qPrintable(r.name);
            if (exists) {
                EXPECT_EQ(db::tableNames(r.path()), QStringList{r.name});
            }
        } else {
            EXPECT_FALSE(exists) << qPrintable(r.name);
            // A blank cdnum, or one with a leading blank, counts as on no disc. " 2" counts there
            // and also as leading blank, while "2" counts as on another disc.
            if (r.cdnum.trimmed().isEmpty() || r.cdnum.startsWith(QLatin1Char(' ')))
                ++onNoDisc;
            else
                ++onOtherDisc;
            leadingBlank += r.cdnum.startsWith(QLatin1Char(' ')) && !r.cdnum.trimmed().isEmpty();
        }
    }
    EXPECT_GE(onOtherDisc, 1) << "a file listed on another CD, for the CD-change flow";
    EXPECT_GE(onNoDisc, 2);
    EXPECT_GE(leadingBlank, 1);
    // The catalogue must use exactly the progress values 1, 2 and 3.
    EXPECT_EQ(progress, (QSet<QString>{"1", "2", "3"}));
}

TEST(SampleDisc, CatalogueFlagsTellWhatEachFileHolds) {
    // Both 05 and 06 map to placeflag. A GEOTYPE not listed maps to an empty key, which no flag
    // column is ever compared with.
    const QMap<QString, QString> geoFlag{
        {"01", "usflag"},    {"02", "stflag"},    {"03", "cntyflag"},  {"04", "conscity"},
        {"05", "placeflag"}, {"06", "placeflag"}, {"07", "csaflag"},   {"08", "mesaflag"},
        {"09", "misaflag"},  {"10", "mdflag"},    {"12", "cenregion"}, {"13", "comregion"},
        {"14", "zipflag"}};
    QMap<QString, int> filesWith;
    for (const CatalogueRow& r : catalogue()) {
        if (!r.onThisDisc())
            continue;
        QMap<QString, bool> held;
        for (const QString& g : column(r.path(), "select distinct GEOTYPE from " + r.name))
            held[geoFlag.value(g)] = true;
        // State-level codes 80 to 90 are offshore areas, flagged apart from the states.
        auto any = [&](const QString& where) {
            return !query(r.path(), "select 1 from " + r.name + " where " + where).empty();
        };
        // stflag is recomputed so that ST codes from '80' to '90', compared as text, count toward
        // offflag instead.
        held["stflag"] = any("GEOTYPE = '02' and ST not between '80' and '90'");
        held["offflag"] = any("GEOTYPE = '02' and ST between '80' and '90'");
        // The industry lengths of whichever classification the file is keyed by.
        for (const QString key : {"NAICS2002", "NAICS1997", "CONKB"})
            if (fieldNames(r.path(), r.name).contains(key))
                for (const QVariantList& l : query(r.path(), "select distinct case when " + key +
                                                                 " like '%-%' then 2 else length(" +
                                                                 key + ") end from " + r.name))
                    held[QStringLiteral("naics%1").arg(l[0].toInt())] = true;
        // Each of the 20 flag columns is compared; a flag the file gives no evidence for is
        // expected false. filesWith counts files per flag for the final check.
        for (const QString& flag : kFlagColumns) {
            EXPECT_EQ(r.flags.value(flag), held.value(flag))
                << qPrintable(r.name + QLatin1Char(' ') + flag);
            filesWith[flag] += r.flags.value(flag);
        }
    }
    // Every area level and code length the finder can ask for leads to a file.
    for (const QString& flag : kFlagColumns)
        EXPECT_GT(filesWith.value(flag), 0) << qPrintable(flag);
}

// A second cross-tabulation names a column of its file that the other-dimension chooser
// offers.
TEST(SampleDisc, SecondCrossTabulationIsAnOfferedDimension) {
    QMap<QString, QString> fieldType;
    for (const QVariantList& r : query(auxil("DD_FIELD"), "select fldname, fldtype from DD_FIELD"))
        fieldType.insert(r[0].toString().toUpper(), r[1].toString());
    int files = 0;
    // Only files with a second cross-tabulation that are on this disc are checked.
    for (const QVariantList& r : query(auxil("DD_CDQPXFILE"),
                                       "select cshrtname, dbdir, xtab2 from DD_CDQPXFILE where "
                                       "xtab2 is not null and cdnum = '1' and progress <> '3'")) {
        ++files;
        const QString name = r[0].toString(), xtab2 = r[2].toString().toUpper();
        const QString path = kDisc + "/Data/" + r[1].toString() + "/" + name + ".mdb";
        EXPECT_TRUE(fieldNames(path, name).contains(xtab2)) << qPrintable(name);
        EXPECT_FALSE(QStringList({"D", "G", "I", "O"}).contains(fieldType.value(xtab2, "D")))
            << qPrintable(name + ": " + xtab2);
    }
    EXPECT_GT(files, 0);
}

TEST(SampleDisc, EveryFieldIsDescribedForItsFile) {
    QMap<QString, QString> fieldType;
    QMap<QString, QString> flagField;
    for (const QVariantList& r :
         query(auxil("DD_FIELD"), "select fldname, fldtype, flagfld from DD_FIELD")) {
        fieldType.insert(r[0].toString().toUpper(), r[1].toString());
        flagField.insert(r[0].toString().toUpper(), r[2].toString().toUpper());
    }
    QMap<QString, QSet<QString>> perFile;
    for (const QVariantList& r :
         query(auxil("DD_CDQPXFILEFLD"), "select cshrtname, fldname from DD_CDQPXFILEFLD"))
        perFile[r[0].toString()].insert(r[1].toString().toUpper());

    for (const CatalogueRow& r : catalogue()) {
        if (!r.onThisDisc())
            continue;
        const QStringList names = fieldNames(r.path(), r.name);
        // The file's actual columns must equal the fields DD_CDQPXFILEFLD lists for it, no more
        // and no fewer.
        EXPECT_EQ(QSet<QString>(names.begin(), names.end()), perFile.value(r.name))
            << qPrintable(r.name);
        for (const db::FieldDef& f : db::tableFields(r.path(), r.name)) {
            const QString name = f.name.toUpper();
            // ASSERT stops the test at the first column DD_FIELD does not describe.
            ASSERT_TRUE(fieldType.contains(name)) << qPrintable(r.name + ": " + name);
            if (fieldType.value(name) == QLatin1String("D")) {
                // Whole and real numbers are values with a flag; the 16-bit, currency and
                // decimal kinds are there to show as plain columns.
                EXPECT_TRUE(f.type == db::type::Integer || f.type == db::type::Double ||
                            (r.name == QLatin1String("VL0244H1") &&
                             (f.type == db::type::SmallInt || f.type == db::type::Currency ||
                              f.type == db::type::Decimal)))
                    << qPrintable(name);
                // The flag field DD_FIELD names for a "D" field must be a column of the same file.
                EXPECT_TRUE(names.contains(flagField.value(name)))
                    << qPrintable(r.name + ": " + name);
            }
        }
    }
}

TEST(SampleDisc, EveryCodeInADataFileHasItsText) {
    const QSet<QString> geo = column(auxil("DD_GEOREF"), "select GEO_ID from DD_GEOREF");
    const QSet<QString> naics = column(auxil("DD_NAICS2002"), "select NAICS2002 from DD_NAICS2002");
    const QSet<QString> products = column(auxil("DD_PRODSERV"), "select pscode from DD_PRODSERV");
    QMap<QString, QSet<QString>> valid;
    for (const QVariantList& r :
         query(auxil("DD_VALIDVAL"), "select fldname, fldvalue from DD_VALIDVAL"))
        valid[r[0].toString().toUpper()].insert(r[1].toString().toUpper());
    QMap<QString, QString> stub;
    for (const QVariantList& r : query(auxil("DD_FIELD"), "select fldname, stubfile from DD_FIELD"))
        stub.insert(r[0].toString().toUpper(), r[1].toString().toUpper());
    // Symbols are not upper-cased, unlike the sets built by column().
    const QSet<QString> symbols = [] {
        QSet<QString> s;
        for (const QVariantList& r : query(auxil("DD_SYMBOLS"), "select symbol from DD_SYMBOLS"))
            s.insert(r[0].toString());  // letter case counts for symbols
        return s;
    }();

    for (const CatalogueRow& r : catalogue()) {
        if (!r.onThisDisc())
            continue;
        for (const QString& name : fieldNames(r.path(), r.name)) {
            const QString table = stub.value(name);
            const QString sql =
                "select distinct " + name + " from " + r.name + " where " + name + " is not null";
            // A field with no stub file is not queried, so its used set stays empty.
            const QSet<QString> used = table.isEmpty() ? QSet<QString>() : column(r.path(), sql);
            const QSet<QString>* known = table == "DD_GEOREF"      ? &geo
                                         : table == "DD_NAICS2002" ? &naics
                                         : table == "DD_PRODSERV"  ? &products
                                                                   : nullptr;
            // operator[] inserts an empty set for a field with no listed values, so any value used
            // in that field then fails.
            if (table == "DD_VALIDVAL")
                known = &valid[name];
            if (known) {
                for (const QString& code : used)
                    EXPECT_TRUE(known->contains(code))
                        << qPrintable(r.name + " " + name + " " + code);
            }
            // The values of "_F" fields are queried again instead of taken from used, because used
            // is upper-cased and symbols keep their case.
            if (name.endsWith("_F")) {
                for (const QVariantList& v : query(r.path(), sql))
                    EXPECT_TRUE(symbols.contains(v[0].toString()))
                        << qPrintable(r.name + " " + name + " " + v[0].toString());
            }
        }
    }
}

// GEO_ID prefix of each level: geography type, digits after the prefix. A GEO_ID of no level
// (the island areas' group record "04000IA") titles a tree group and is never an area.
const QMap<QString, std::pair<QString, int>> kLevels{
    {"01000US", {"01", 0}}, {"04000US", {"02", 2}},  {"05000US", {"03", 5}}, {"17000US", {"04", 7}},
    {"E6000US", {"05", 7}}, {"E6500US", {"06", 10}}, {"33000US", {"07", 3}}, {"32000US", {"08", 5}},
    {"31000US", {"09", 5}}, {"31400US", {"10", 5}},  {"02000US", {"12", 1}}, {"E2000US", {"13", 4}},
    {"86000US", {"14", 5}}};

// Looks up the 7-character prefix, then requires the matching type and a total length of 7 plus
// that level's digits. For example, "05000US" with 5 digits is 12 characters of type "03";
// "04000IA" has no level and gives false.
bool isAreaOfType(const QString& geoId, const QString& geoType) {
    const auto level = kLevels.constFind(geoId.left(7));
    return level != kLevels.cend() && level->first == geoType && geoId.size() == 7 + level->second;
}

TEST(SampleDisc, DataRowsAreOfAreasOnly) {
    int files = 0;
    for (const CatalogueRow& r : catalogue()) {
        if (!r.onThisDisc())
            continue;
        ++files;
        const QString sql = "select distinct GEO_ID, GEOTYPE from " + r.name;
        for (const QVariantList& v : query(r.path(), sql)) {
            EXPECT_TRUE(isAreaOfType(v[0].toString(), v[1].toString()))
                << qPrintable(r.name + ": " + v[0].toString() + " of type " + v[1].toString());
        }
    }
    // More than ten data files must be on this disc, so the check covers real data.
    EXPECT_GT(files, 10);
}

TEST(SampleDisc, GeoIdsFollowTheirLevelsPrefix) {
    const QSet<QString> documents = column(auxil("HelpFile"), "select idxname from HTMLfile");
    int count = 0;
    for (const QVariantList& r : query(auxil("DD_GEOREF"),
                                       "select GEO_ID, GEOTYPE, ST, TITLE1, MAPDEF, TEXTDEF from "
                                       "DD_GEOREF")) {
        const QString id = r[0].toString();
        if (id == "04000IA")  // the island areas' group record
            continue;
        ASSERT_TRUE(kLevels.contains(id.left(7))) << qPrintable(id);
        const auto [type, digits] = kLevels.value(id.left(7));
        EXPECT_EQ(r[1].toString(), type) << qPrintable(id);
        EXPECT_EQ(id.size(), 7 + digits) << qPrintable(id);
        if (type == "02" || type == "03" || type == "05") {
            // For state, county and one other level the two characters after the prefix must equal
            // the ST column.
            EXPECT_EQ(id.mid(7, 2), r[2].toString()) << qPrintable(id);
        }
        EXPECT_FALSE(r[3].toString().isEmpty()) << qPrintable(id);
        // One map and one description are missing on purpose, for the viewers' fallbacks.
        if (!r[4].toString().isEmpty()) {
            // Each named map must exist as a PDF, except ST56, which must be absent.
            EXPECT_EQ(QFile::exists(kDisc + "/Help/Maps/" + r[4].toString() + ".pdf"),
                      r[4].toString() != "ST56")
                << qPrintable(id);
        }
        if (!r[5].toString().isEmpty()) {
            // The description key is upper-cased because the documents set was built by column().
            EXPECT_EQ(documents.contains(r[5].toString().toUpper()), r[5].toString() != "GEO_ST50")
                << qPrintable(id);
        }
        ++count;
    }
    EXPECT_GT(count, 1000);
}

TEST(SampleDisc, SymbolsDocumentsAndHelpTopicsAreComplete) {
    // Exactly 53 distinct symbol and name pairs are expected.
    EXPECT_EQ(query(auxil("DD_SYMBOLS"), "select distinct symbol, lscname from DD_SYMBOLS").size(),
              53u);

    // The caller names the base folder (Help\\Html or Help\\Program); the page is in one of them.
    for (const QVariantList& r :
         query(auxil("HelpFile"), "select idxname, dirname, filename from HTMLfile")) {
        // Directory names are stored with backslashes and are turned into forward slashes to build
        // the path.
        const QString dir = r[1].toString().replace('\\', '/');
        const QString rel = (dir.isEmpty() ? "" : dir + "/") + r[2].toString();
        EXPECT_TRUE(QFile::exists(kDisc + "/Help/Html/" + rel) ||
                    QFile::exists(kDisc + "/Help/Program/" + rel))
            << qPrintable(r[0].toString());
    }
    // Each of these keys must name exactly one page.
    for (const char* key : {"About2002", "Tarvo97Frequently_Asked_Questions"})
        EXPECT_EQ(
            query(auxil("HelpFile"),
                  QStringLiteral("select filename from HTMLfile where idxname = '%1'").arg(key))
                .size(),
            1u)
            << key;

    // The help topics file under the build directory is opened through the same database layer,
    // and its mapid values are read.
    const QSet<QString> topics = column(kBuild + "/Help/Tarvo97.hlp", "select mapid from topics");
    const auto ids = query(auxil("HelpFile"), "select distinct formname, MapId from helpfile");
    QSet<QString> groups;
    for (const QVariantList& r : ids) {
        groups.insert(r[0].toString());
        EXPECT_TRUE(topics.contains(r[1].toString())) << r[1].toInt();
    }
    // The help rows must use exactly these six form groups.
    EXPECT_EQ(groups, (QSet<QString>{"CSH_DATA_TABLE_WINDOW", "CSH_BROWSE_VIEW", "CSH_SELECT_ROWS",
                                     "CSH_CREATE_COLUMN", "CSH_SORT", "CSH_COLUMNS"}));
}

TEST(SampleDisc, PageLinksLeadToExistingPages) {
    const QRegularExpression href(QStringLiteral("href=\"([^\"]+)\""));
    int links = 0;
    for (const char* folder : {"/Help/Html", "/Help/Program"}) {
        QDirIterator it(kDisc + folder, {"*.htm"}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString page = it.next();
            QFile f(page);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            const QString text = QString::fromUtf8(f.readAll());
            for (auto m = href.globalMatch(text); m.hasNext(); ++links) {
                // Each href is resolved against the folder of the page that holds it; links is
                // increased after each match is checked.
                const QString target = QFileInfo(page).dir().filePath(m.next().captured(1));
                EXPECT_TRUE(QFile::exists(target)) << qPrintable(page + " -> " + target);
            }
        }
    }
    EXPECT_GT(links, 100);
}

// Runs the generator with the given arguments; true when it succeeded.
bool runGenerator(const QStringList& args) {
    QProcess p;
    p.start(kBuild + QStringLiteral("/tarvo02-sample"), args);
    // The generator has two minutes (120000 ms). A timeout, a crash or a nonzero exit code gives
    // false.
    return p.waitForFinished(120000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

TEST(SampleDisc, SecondDiscHoldsTheFilesOfCdTwoWithTheSameCatalogue) {
    QTemporaryDir dir;
    ASSERT_TRUE(runGenerator({"--second-disc", dir.path()}));
    const QString root = dir.path();
    EXPECT_TRUE(QFile::exists(root + "/Tarvo02.txt"));
    const QString sql =
        "select cshrtname, cdnum, dbdir, progress from DD_CDQPXFILE order by cshrtname";
    const auto rows = query(root + "/Auxil/DD_CDQPXFILE.mdb", sql);
    // The second disc's catalogue rows must equal the build's, field for field.
    EXPECT_EQ(rows, query(auxil("DD_CDQPXFILE"), sql));
    int onCdTwo = 0;
    for (const QVariantList& r : rows) {
        const QString file = root + "/Data/" + r[2].toString() + "/" + r[0].toString() + ".mdb";
        // A file must exist on the second disc exactly when its cdnum is "2" and its progress is
        // not "3".
        const bool cdTwo = r[1].toString() == "2" && r[3].toString() != "3";
        EXPECT_EQ(QFile::exists(file), cdTwo) << qPrintable(r[0].toString());
        onCdTwo += cdTwo;
    }
    EXPECT_GE(onCdTwo, 1);

    // The generator writes the same bytes on every run: the second disc's dictionary equals
    // the build's. (QuickRpt is left out: the program rewrites it when it starts.)
    auto bytes = [](const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    // The 18 DD_ databases and HelpFile named in the first test make 19; FileDesc and QuickRpt
    // fall outside these patterns.
    const QStringList dictionary = QDir(kAuxil).entryList({"DD_*.mdb", "HelpFile.mdb"});
    EXPECT_GE(dictionary.size(), 19);
    for (const QString& name : dictionary)
        EXPECT_EQ(bytes(kAuxil + "/" + name), bytes(root + "/Auxil/" + name)) << qPrintable(name);
}

TEST(SampleDisc, LargeFileHasTheRowCountAsked) {
    QTemporaryDir dir;
    ASSERT_TRUE(runGenerator({"--large", "5000", dir.path()}));
    // With --large the generator writes VL0200B1.mdb straight into the given directory, holding
    // the requested 5000 rows.
    const QString path = dir.filePath("VL0200B1.mdb");
    EXPECT_EQ(query(path, "select count(*) from VL0200B1").at(0).at(0).toLongLong(), 5000);
    const QSet<QString> known = column(auxil("DD_FIELD"), "select fldname from DD_FIELD");
    // Every column of the large file must be a field DD_FIELD knows; both sides are upper-cased.
    for (const QString& name : fieldNames(path, "VL0200B1"))
        EXPECT_TRUE(known.contains(name)) << qPrintable(name);
}

}  // namespace
