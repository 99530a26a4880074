/*
 * Turns a pipe-separated catalogue of sample data files into DataFile records and fills each file
 * with pseudo-random rows. dataFiles parses the catalogue once, and dataTable derives the columns
 * from fieldNames with each column's SQL type from field(). generateRows pairs every area chosen
 * by areasOf with every key from keysOf and hands each pair to one RowMaker. The maker expands the
 * file's dimensions, scales figures by population, level and shares, sets flag columns, passes
 * rows to the caller's sink and tallies FileContents. Its generator is seeded from the file name,
 * so with the same library and inputs a file's rows repeat exactly.
 */
#include "DataFiles.h"

#include <algorithm>
#include <cmath>
#include <random>

#include "Codes.h"
#include "Fields.h"
#include "Geography.h"
#include "Naics.h"
#include "Products.h"

namespace sample {
namespace {

// The catalogue, one file a line:
// name|folder|programme|sector|series|progress|cdnum|disc|geography types|keys (Industry,
// Product lines, Revenue lines, construction Kinds, N 1997 industries)|industry sectors ("all": the
// total and every covered sector)|deepest level|dimensions|data items|share published|rtype|xtab1
// and xtab2 (blank separated)|options (E every sector, I island areas only, A the island areas
// too, O offshore areas only, H history)|long name (group: series: file)
const char* const kCatalogue =
    R"(VL0200A1|Sector00|VL|00|GA|1|1|1|01 02|I|all|6|OPTAX|ESTAB EMP PAYANT RCPTOT|1|OPTAX||A|All sectors: Geographic Area Series: Summary Statistics for the United States and States
VL0200A2|Sector00|VL|00|GA|1|1|1|01 02 03|I|all|3||ESTAB EMP PAYANN RCPTOT|1||||All sectors: Geographic Area Series: Summary Statistics for Counties
VL0200Z1|Sector00|VL|00|ZC|1|1|1|14|I|all|6||ESTAB EMP PAYANN|0.6||||All sectors: ZIP Code Statistics: Establishments, Employment and Payroll by ZIP Code
VL0200SL1|Sector00|PL|00|SL|1|1|1|01 02|P|all|6||ESTAB RCPTOT COMPANY PRODQSHP PRODVAL|0.8|PSCODE|||All sectors: Subject Series: Product Lines by Industry for the United States and States
VL0223A1|Sector23|VL|23|GA|1|1|1|01 02|I|23|6||ESTAB EMP PAYANN VALCON|1||||Construction: Geographic Area Series: Industry Statistics for the United States and States
VL0223K1|Sector23|VL|23|SS|1|1|1|01 02|K|23|6|CONTYPE|ESTAB VALCON|1|CONKB|CONTYPE||Construction: Subject Series: Value of Construction Work by Kind of Business and Type of Construction
VL0223R1|Sector23|VL|23|GA|2|1|1|01 12|I|23|4||ESTAB EMP VALCON|1||||Construction: Geographic Area Series: Industry Statistics for Regions
VL0231A1|Sector31|VL|31|GA|1|1|1|01 02 03 07 08 09 10|I|31|6||ESTAB EMP PAYANN VALSHP|0.9||||Manufacturing: Geographic Area Series: Industry Statistics for States, Metropolitan Areas and Counties
VL0231I1|Sector31|VL|31|IS|1|1|1|01|I|31|6|EMPSZES|ESTAB EMP PAYANN VALSHP|1|EMPSZES|||Manufacturing: Industry Series: Industry Statistics by Employment Size of Establishment
VL0231X1|Sector31|VL|31|GA|1|2|2|01 05|I|31|4||ESTAB EMP PAYANN RCPTOT|1||||Manufacturing: Geographic Area Series: Industry Statistics for Places
VL0242A1|Sector42|VL|42|GA|1|1|1|01 02 08|I|42|6||ESTAB EMP PAYANN RCPTOT|1||||Wholesale Trade: Geographic Area Series: Industry Statistics for States and Metropolitan Areas
VL0244A1|Sector44|VL|44|GA|1|1|1|01 02 03 04 05 08|I|44|6||ESTAB EMP PAYANN RCPTOT|0.9||||Retail Trade: Geographic Area Series: Industry Statistics for States, Counties, Places and Consolidated Cities
VL0244H1|Sector44|VL|44|CS|1|1|1|01 02|I|44|4||ESTAB ESTAB97 RCPTOT RCPTOT97 ESTCHG RCPPEST PCTCHG|1|||H|Retail Trade: Comparative Statistics: 2002 and 1997 for the United States and States
VL0254A1|Sector54|VL|54|GA|1|1|1|01 02 03|I|54|6|OPTAX|ESTAB EMP PAYANN RCPTOT|0.9|OPTAX|||Professional, Scientific, and Technical Services: Geographic Area Series: Statistics by Tax Status
VL0254L1|Sector54|VL|54|SL|2|1|1|01 02|R|54|6||ESTAB RCPTOT PCTRCPT|1|REVLINE|||Professional, Scientific, and Technical Services: Subject Series: Revenue Lines
VL0272A1|Sector72|VL|72|GA|1|1|1|01 02 03 05|I|72|6||ESTAB EMP PAYANN RCPTOT|0.9||||Accommodation and Food Services: Geographic Area Series: Statistics for States, Counties and Places
VL0272P1|Sector72|VL|72|GA|1|2|2|04 06|I|72|4||ESTAB EMP PAYANN RCPTOT|1||||Accommodation and Food Services: Geographic Area Series: Places within Counties and Consolidated Cities
VL0281A1|Sector81|VL|81|GA|1|1|1|01 02|I|81|6|OPTAX|ESTAB EMP PAYANN RCPTOT|1|OPTAX|||Other Services: Geographic Area Series: Statistics by Tax Status for the United States and States
VL0200W1|Sector00|VL|00|GA|1| WEB|0|10|I|all|2||ESTAB EMP PAYANN RCPTOT|1||||All sectors: Geographic Area Series: Summary Statistics for Metropolitan Divisions (Internet release)
KS0200A1|KSM|KS|00|OS|1|1|1|01 02|I|all|3|OPTAX RACE_GROUP|FIRMS RCPTOT FIRMSE RCPTOTE EMP PAYANN|1|RACE_GROUP|X|EA|Kestrum: Company Summary: Owner Groups for the United States and States
KS0200M1|KSM|KS|00|OS|2|1|1|01 07 08|I|00|6|RACE_GROUP|FIRMS RCPTOT FIRMSE RCPTOTE|1|RACE_GROUP|||Kestrum: Metropolitan Areas: Owner Groups for Metropolitan and Combined Statistical Areas
ZQ0200A1|Nonemp|ZQ|00|NE|1|1|1|01 02 03|I|all|4||ESTAB RCPTOT|1||||Zenquist: Geographic Area Series: Establishments and Receipts for the United States, States and Counties
ZQ0200Z1|Nonemp|ZQ|00|NE|3||0|14|I|00|6||ESTAB RCPTOT|1||||Zenquist: ZIP Code Statistics: Establishments and Receipts by ZIP Code
IA0200A1|IA|IA|00|IA|1|1|1|02 03 05 08 13|I|all|3||ESTAB EMP PAYANN RCPTOT|1|||I|Island Areas: Geographic Area Series: Statistics for Island Areas, Municipios and Commercial Regions
IA0200P1|IA|IA|00|IA|3||0|02|P|00|6||ESTAB RCPTOT|1|||I|Island Areas: Subject Series: Product Lines for Puerto Rico
VL0231P1|Sector31|VL|31|SS|1|1|1|01 02|P|31|6||ESTAB PRODVAL|1|PSCODE|||Manufacturing: Subject Series: Product Lines of Manufacturing Industries
VL0231N1|Sector31|VL|31|GA|1|1|1|01 02|N|31|6||ESTAB EMP PAYANN VALSHP|1||||Manufacturing: Geographic Area Series: Industry Statistics on the 1997 NAICS Basis
IA0200N1|IA|IA|00||3||0|02|I|00|3||ESTAB|1|||I|
VL0200F1|Sector00|VL|00|GA|1|1|1|02|I|all|2||ESTAB EMP PAYANN RCPTOT|1|||O|All sectors: Geographic Area Series: Summary Statistics for Offshore Areas
VL0231D1|Sector31|VL|31|IS|1|1|1|01|I|31|8||ESTAB VALSHP|1||||Manufacturing: Industry Series: Detailed Industry Statistics to the Eight-Digit Level
VL0223E1|Sector23|VL|23|SS|1|1|1|01|K|23|4|CONTYPE EMPSZES|ESTAB VALCON|1|CONKB|CONTYPE EMPSZES||Construction: Subject Series: Value of Construction Work by Type of Construction and Employment Size)";

// Headings of a field that differ in one file: file|field|heading|long heading (none: Null)
const char* const kFileHeadings =
    R"(VL0200Z1|EMP|Employees (or size class)|Paid employees; a size class where the figure is withheld
VL0254L1|RCPTOT|Line sales ($1,000)|Sales of the revenue line ($1,000)
KS0200A1|RCPTOT|Sales, all firms ($1,000)|Sales, receipts, or value of shipments of all firms ($1,000)
VL0244H1|RCPPEST|Sales per store ($)|)";

// Each catalogue line is read by position, as the header above lists its 19 fields. The keys
// letter N, P, R or K picks the key kind, and any other letter falls back to Industry. Headings
// are found by scanning the whole headings table for each file; if one field appears twice for a
// file, the later line wins.
std::vector<DataFile> buildCatalogue() {
    // Empty parts are skipped, so an empty column gives an empty list.
    auto words = [](const QString& s) { return s.split(QLatin1Char(' '), Qt::SkipEmptyParts); };
    std::vector<DataFile> l;
    for (const QStringList& c : tableLines(kCatalogue)) {
        DataFile f;
        f.shortName = c[0];
        f.dbdir = c[1];
        f.program = c[2];
        f.sector = c[3];
        f.series = c[4];
        f.progress = c[5];
        f.cdnum = c[6];
        f.disc = c[7].toInt();
        f.geoTypes = words(c[8]);
        f.keys = c[9] == "N"   ? Keys::Industry1997
                 : c[9] == "P" ? Keys::ProductLine
                 : c[9] == "R" ? Keys::RevenueLine
                 : c[9] == "K" ? Keys::ConstructionKind
                               : Keys::Industry;
        // "all" becomes the total code "00" followed by every covered sector, so inSectors and the
        // product-line filter see "00" as listed.
        f.keySectors = c[10] == "all" ? QStringList{"00"} + coveredSectors() : words(c[10]);
        f.maxLevel = c[11].toInt();
        f.dims = words(c[12]);
        f.values = words(c[13]);
        // This is the share of detail rows kept. make drops each non-total key above level 2 with
        // probability 1 − keep, so 0.6 keeps about six in ten.
        f.keep = c[14].toDouble();
        f.rtype = c[15];
        const QStringList crossTabs = words(c[16]);
        // value() yields an empty string past the end. So a file with one cross-tab leaves xtab2
        // empty, and a file with none leaves both empty.
        f.xtab1 = crossTabs.value(0);
        f.xtab2 = crossTabs.value(1);
        // Each letter is tested on its own, so "EA" sets both everySector and withIslandAreas.
        f.everySector = c[17].contains('E');
        f.islandAreas = c[17].contains('I');
        f.withIslandAreas = c[17].contains('A');
        f.offshoreAreas = c[17].contains('O');
        f.history = c[17].contains('H');
        f.longName = c[18];
        for (const QStringList& h : tableLines(kFileHeadings))
            if (h[0] == f.shortName)
                f.headings[h[1]] = {h[2], h[3]};
        l.push_back(f);
    }
    return l;
}

// FNV-1a: a seed that does not depend on the standard library's hash.
quint32 seedOf(const QString& name) {
    quint32 h = 2166136261u;
    for (QChar c : name) {
        // Each whole UTF-16 code unit is folded in at once, not byte by byte.
        h ^= c.unicode();
        h *= 16777619u;
    }
    return h;
}

// Totals take the full figure. Other keys are weighted by their level clamped to 2..6, so levels 7
// and 8 share level 6's 0.004 and the first two entries are never read. For example, level 4 gives
// 0.015.
double levelWeight(int level, bool total) {
    if (total)
        return 1.0;
    static const double w[] = {0, 0, 0.12, 0.04, 0.015, 0.007, 0.004};
    return w[std::clamp(level, 2, 6)];
}

struct SectorProfile {
    double size, wage, productivity;  // employees per establishment, $1,000 per employee
};

// A sector missing from the map, including an empty one, gets the fallback profile. In addValues,
// employees times productivity gives sales in $1,000.
SectorProfile profile(const QString& sector) {
    static const QMap<QString, SectorProfile> p{
        {"00", {16, 35, 200}}, {"23", {9, 40, 150}}, {"31", {40, 42, 300}}, {"42", {14, 48, 1100}},
        {"44", {13, 22, 200}}, {"54", {8, 58, 120}}, {"72", {16, 13, 50}},  {"81", {6, 24, 70}}};
    return p.value(sector, {12, 32, 150});
}

// One row key: the code columns it fills and what scales its figures.
struct Key {
    std::vector<std::pair<QString, QString>> codes;  // column, value
    int level = 2;
    bool total = false;
    QString sector;
    QString productLevel;
    // Multiplies the establishment base in make, and the PRODVAL and receipts-type items in
    // addValues. Only product and revenue-line keys set it below 1.
    double share = 1.0;
    QString unit, footnote;
};

// The total "00" passes only when the file lists "00". A level-2 industry passes in an
// every-sector file whatever its sector. Any other industry needs a listed sector and a level no
// deeper than maxLevel; for example, VL0231I1 leaves out level-8 codes of sector 31.
bool inSectors(const Industry& i, const DataFile& f) {
    if (i.code == QLatin1String("00"))
        return f.keySectors.contains(QStringLiteral("00"));
    if (i.level == 2 && f.everySector)
        return true;
    return f.keySectors.contains(i.sector) && i.level <= f.maxLevel;
}

// Builds one key for each industry, industry–product pair, industry–revenue-line pair or
// construction kind, in source-list order. make draws random numbers in this order, so reordering
// keys changes every generated figure.
std::vector<Key> keysOf(const DataFile& f) {
    std::vector<Key> out;
    switch (f.keys) {
        case Keys::Industry:
        case Keys::Industry1997:
            for (const Industry& i : f.keys == Keys::Industry ? naics2002() : naics1997()) {
                if (!inSectors(i, f))
                    continue;
                Key k;
                k.codes = {{f.keys == Keys::Industry ? "NAICS2002" : "NAICS1997", i.code}};
                k.level = i.level;
                k.total = i.code == QLatin1String("00");
                k.sector = i.sector;
                out.push_back(k);
            }
            break;
        case Keys::ProductLine: {
            // Each footnoted product code maps to itself, so NPC receives the product's own code
            // when it has a footnote. Otherwise value() gives an empty string and NPC stays unset.
            QMap<QString, QString> notes;
            for (const CodeText& n : productFootnotes())
                notes.insert(n.code, n.code);
            // A file of one sector holds that sector's lines only.
            const bool allSectors = f.keySectors.contains(QStringLiteral("00"));
            for (const Product& p : products()) {
                if (f.islandAreas && !p.islandAreas)
                    continue;
                if (!allSectors && !f.keySectors.contains(p.sector))
                    continue;
                for (const QString& ind : p.industries) {
                    Key k;
                    k.codes = {{"NAICS2002", ind}, {"PSCODE", p.code}};
                    k.level = 6;
                    k.sector = p.sector;
                    k.productLevel = p.level;
                    // Each industry listed for a product yields its own key. Lines flagged "1" or
                    // at level "6" take 0.6 of the figures, and other lines take 0.25.
                    k.share = p.blFlag == QLatin1String("1") || p.level == QLatin1String("6")
                                  ? 0.6
                                  : 0.25;
                    k.unit = p.unit;
                    k.footnote = notes.value(p.code);
                    out.push_back(k);
                }
            }
            break;
        }
        case Keys::RevenueLine:
            for (const Product& p : products()) {
                // Unlike product lines, there is no all-sectors case here: the product's own
                // sector must be listed. Level "5" lines take 0.7, and others take 0.3.
                if (p.kind != QLatin1String("REVLINE") || !f.keySectors.contains(p.sector))
                    continue;
                for (const QString& ind : p.industries) {
                    Key k;
                    k.codes = {{"NAICS2002", ind}, {"REVLINE", p.code}};
                    k.level = 6;
                    k.sector = p.sector;
                    k.share = p.level == QLatin1String("5") ? 0.7 : 0.3;
                    out.push_back(k);
                }
            }
            break;
        case Keys::ConstructionKind:
            // validValuesOf drops the Title row, leaving 0000 and nine kinds. 0000 gets level 2
            // and the kinds get level 4, so a keep below 1 would thin only the kinds.
            for (const CodeText& c : validValuesOf(QStringLiteral("CONKB"))) {
                Key k;
                k.codes = {{"CONKB", c.code}};
                k.level = c.code == QLatin1String("0000") ? 2 : 4;
                k.sector = QStringLiteral("23");
                out.push_back(k);
            }
            break;
    }
    return out;
}

// Share of a dimension value in the whole.
double dimShare(const QString& dim, const QString& code) {
    static const QMap<QString, double> shares{
        {"RACE_GROUP00", 1},    {"RACE_GROUP10", .28},  {"RACE_GROUP20", .52},
        {"RACE_GROUP30", .13},  {"RACE_GROUP40", .068}, {"RACE_GROUP50", .052},
        {"RACE_GROUP60", .009}, {"RACE_GROUP70", .048}, {"RACE_GROUP80", .002},
        {"RACE_GROUP96", .07},  {"OPTAX00", 1},         {"OPTAXA", .7},
        {"OPTAXB", .3},         {"OPTAX", .05},         {"EMPSZES001", 1},
        {"EMPSZES210", .55},    {"EMPSZES220", .2},     {"EMPSZES230", .12},
        {"EMPSZES241", .08},    {"EMPSZES242", .025},   {"EMPSZES251", .015},
        {"EMPSZES252", .004},   {"EMPSZES253", .002},   {"EMPSZES254", .001},
        {"CONTYPE00", 1},       {"CONTYPE10", .55},     {"CONTYPE20", .3},
        {"CONTYPE30", .15}};
    return shares.value(dim + code, 0.1);
}

// Values of a dimension for one key: tax status is split only where it applies.
QStringList dimCodes(const QString& dim, const Key& key, const DataFile& f) {
    if (dim == QLatin1String("OPTAX")) {
        if (f.program == QLatin1String("KS"))
            return {"00"};
        // Sector 54 also publishes establishments whose tax status was not reported (Null).
        if (key.sector == QLatin1String("54"))
            return {"00", "A", "B", ""};
        if (key.sector == QLatin1String("81"))
            return {"00", "A", "B"};
        return {"00"};
    }
    QStringList out;
    for (const CodeText& c : validValuesOf(dim))
        out << c.code;
    return out;
}

// State-level codes 80 to 90 are the offshore areas.
bool isOffshore(const Area& a) {
    return a.geoType == QLatin1String("02") && a.st >= QLatin1String("80") &&
           a.st <= QLatin1String("90");
}

// Skips tree-group entries and geography types the file does not list. Offshore files hold only
// offshore areas, and other files none. An area is an island area when its state code is "60" or
// above and it is not offshore. It must match the file's island option unless withIslandAreas
// admits both kinds. An empty state code never counts as island.
std::vector<const Area*> areasOf(const DataFile& f) {
    std::vector<const Area*> out;
    for (const Area& a : areas()) {
        if (a.treeGroup || !f.geoTypes.contains(a.geoType))
            continue;
        if (isOffshore(a) != f.offshoreAreas)
            continue;
        const bool island = !a.st.isEmpty() && a.st >= QLatin1String("60") && !isOffshore(a);
        if (island != f.islandAreas && !f.withIslandAreas)
            continue;
        out.push_back(&a);
    }
    return out;
}

// One industry of the national summary file whose state rows withhold employment, cycling
// through every size class, with the figure itself left Null: the reports show each class.
const char* const kEveryClassFile = "VL0200A1";
const char* const kEveryClassIndustry = "42";
// These are fourteen letters: make cycles by sizeof minus one, which leaves out the terminating
// null.
const char kSizeClasses[] = "abcdefghijklmn";

// Generates rows of one file with its own random stream.
class RowMaker {
  public:
    // Keeps references to the file and table, so both must outlive the maker. m_classRows survives
    // across make calls, so the size-class cycle runs on from area to area.
    RowMaker(const DataFile& file, const Table& table)
        : m_file(file), m_table(table), m_rng(seedOf(file.shortName)) {}

    // Adds the rows of one area and key; returns the number added.
    int make(const Area& area, const Key& key, const std::function<void(const Row&)>& sink,
             FileContents& contents);

  private:
    // This is a log-normal multiplier with median 1. With a sigma of 0.35, about two thirds of
    // draws fall between roughly 0.70 and 1.42.
    double noise(double sigma) {
        return std::exp(std::normal_distribution<double>(0, sigma)(m_rng));
    }
    bool chance(double p) { return std::uniform_real_distribution<double>(0, 1)(m_rng) < p; }
    void addValues(RowBuilder& b, double estab, const Key& key, bool withheld);

    const DataFile& m_file;
    const Table& m_table;
    // This is a single stream, and chance() draws only in some branches. So adding, removing or
    // reordering any draw shifts every figure made after it.
    std::mt19937 m_rng;
    int m_classRows = 0;
};

// Derives the base figures once per row, then writes each value item with its _F flag. There is at
// least one establishment, and at least one employee per establishment. For example, sector 31
// with estab 10 gives about 400 employees, payroll near 16,800 and sales near 120,000 before
// noise. ZQ sales come from establishments alone.
void RowMaker::addValues(RowBuilder& b, double estab, const Key& key, bool withheld) {
    const SectorProfile p = profile(key.sector.isEmpty() ? m_file.sector : key.sector);
    const qint64 est = std::max<qint64>(1, qint64(std::llround(estab)));
    const qint64 emp = std::max<qint64>(est, qint64(std::llround(est * p.size * noise(0.35))));
    const double payroll = emp * p.wage * std::uniform_real_distribution<double>(0.85, 1.15)(m_rng);
    // Firms without paid employees are one-person businesses with small receipts.
    const double sales = m_file.program == QLatin1String("ZQ") ? est * 45.0 * noise(0.4)
                                                               : emp * p.productivity * noise(0.25);
    for (const QString& name : m_file.values) {
        double value = 0;
        // Marks items that can be withheld or flagged N or S. Counts, ratios and percent changes
        // clear it; EMP and PCTRCPT keep it.
        bool money = true;
        if (name == QLatin1String("ESTAB") || name == QLatin1String("FIRMS")) {
            value = double(est);
            money = false;
        } else if (name == QLatin1String("ESTAB97")) {
            value = std::round(est * std::uniform_real_distribution<double>(0.8, 1.05)(m_rng));
            money = false;
        } else if (name == QLatin1String("FIRMSE")) {  // about a quarter of firms employ
            value = std::max(
                1.0, std::round(est * std::uniform_real_distribution<double>(0.2, 0.35)(m_rng)));
            money = false;
        } else if (name == QLatin1String("COMPANY")) {
            value = std::max(1.0, std::round(est * 0.85));
            money = false;
        } else if (name == QLatin1String("EMP")) {
            value = double(emp);
        } else if (name == QLatin1String("PAYANN") || name == QLatin1String("PAYANT")) {
            value = std::round(payroll);
        } else if (name == QLatin1String("RCPTOT97")) {
            value = std::round(sales * std::uniform_real_distribution<double>(0.7, 0.95)(m_rng));
        } else if (name == QLatin1String("RCPTOTE")) {
            value = std::round(sales * 0.9);
        } else if (name == QLatin1String("PRODQSHP")) {
            value =
                key.unit.isEmpty()
                    ? 0
                    : std::round(sales * std::uniform_real_distribution<double>(0.5, 4.0)(m_rng));
        } else if (name == QLatin1String("PRODVAL")) {
            value = std::round(sales * key.share);
        } else if (name == QLatin1String("ESTCHG")) {
            value = std::round(est * std::uniform_real_distribution<double>(-0.12, 0.2)(m_rng));
            value = std::clamp(value, -32768.0, 32767.0);
            money = false;
        } else if (name == QLatin1String("RCPPEST")) {
            // Sales in $1,000 are scaled to dollars before dividing, then rounded to cents. For
            // example, 120,000 over 10 establishments gives 12,000,000.00.
            value = std::round(sales * 1000.0 / double(est) * 100) / 100;
            money = false;
        } else if (name == QLatin1String("PCTCHG")) {
            value = std::round(std::uniform_real_distribution<double>(-15, 40)(m_rng) * 10) / 10;
            money = false;
        } else if (name == QLatin1String("PCTRCPT")) {
            value = std::round(std::uniform_real_distribution<double>(1, 95)(m_rng) * 10) / 10;
        } else {  // receipts, shipments, construction work
            value = std::round(sales * key.share);
        }
        QString flag;
        // Precedence runs from X for a quantity without a unit, to withholding, to a 4% chance of
        // p–s, to a 1.2% chance of N or S. A withheld EMP takes the size letter of its true count
        // before being zeroed, so 37 gives b; other withheld items become D.
        if (name == QLatin1String("PRODQSHP") && key.unit.isEmpty()) {
            flag = QStringLiteral("X");
        } else if (withheld && money) {
            // A withheld employment figure is published as its size class.
            flag = name == QLatin1String("EMP") ? employmentSizeLetter(qint64(value))
                                                : QStringLiteral("D");
            value = 0;
        } else if (chance(0.04)) {
            flag = QString(QLatin1Char("pqrs"[std::uniform_int_distribution<int>(0, 3)(m_rng)]));
        } else if (money && chance(0.012)) {
            flag = chance(0.6) ? QStringLiteral("N") : QStringLiteral("S");
            value = 0;
        }
        // Double, currency and decimal columns get the value as it is. Other types get it as an
        // integer, with any fraction dropped. The flag column is Null when no flag was chosen.
        const QString& type = m_table.columns[size_t(m_table.columnIndex(name))].type;
        if (type == kDouble || type == kCurrency || type == kDecimal)
            b.set(name, value);
        else
            b.set(name, qint64(value));
        b.set(name + QStringLiteral("_F"), flag.isEmpty() ? QVariant() : QVariant(flag));
    }
}

// Returns the rows added, which is 0 for a thinned key or a base under 0.6. The base is pop / 1000
// × 25 × level weight × share × noise, and 2.5 times that in ZQ files. For example, 1,000,000
// people with a level-4 key of share 1 give 375 before noise. Areas without a population count as
// 40,000.
int RowMaker::make(const Area& area, const Key& key, const std::function<void(const Row&)>& sink,
                   FileContents& contents) {
    if (m_file.keep < 1.0 && !key.total && key.level > 2 && !chance(m_file.keep))
        return 0;
    const double pop = area.pop2002 > 0 ? double(area.pop2002) : 40000.0;
    const double base = pop / 1000.0 * 25.0 * levelWeight(key.level, key.total) * key.share *
                        noise(0.5) * (m_file.program == QLatin1String("ZQ") ? 2.5 : 1.0);
    if (base < 0.6)
        return 0;

    // Cartesian product of the dimensions.
    std::vector<std::vector<std::pair<QString, QString>>> combos{{}};
    // Starting from one empty combination means a file without dimensions still makes one row per
    // key. Three codes followed by four give twelve combinations.
    for (const QString& dim : m_file.dims) {
        std::vector<std::vector<std::pair<QString, QString>>> next;
        for (const auto& c : combos)
            for (const QString& code : dimCodes(dim, key, m_file)) {
                auto extended = c;
                extended.emplace_back(dim, code);
                next.push_back(extended);
            }
        combos = std::move(next);
    }
    int added = 0;
    for (const auto& combo : combos) {
        double share = 1.0;
        for (const auto& [dim, code] : combo)
            share *= dimShare(dim, code);
        // Only combinations below the whole get extra noise, so an all-total combination keeps the
        // base exactly.
        const double estab = base * share * (share < 1.0 ? noise(0.2) : 1.0);
        if (estab < 0.5)
            continue;
        RowBuilder b(m_table);
        b.set("GEO_ID", area.geoId);
        b.set("GEOTYPE", area.geoType);
        b.set("ST", area.st.isEmpty() ? QStringLiteral("00") : area.st);
        // The schema has these columns only when fieldNames found a sub-state geography type;
        // empty codes become Null.
        if (m_table.columnIndex("COUNTY") >= 0) {
            auto orNull = [](const QString& v) { return v.isEmpty() ? QVariant() : QVariant(v); };
            b.set("COUNTY", orNull(area.county))
                .set("MSA", orNull(area.msa))
                .set("CSA", orNull(area.csa));
        }
        for (const auto& [column, value] : key.codes)
            b.set(column, value);
        for (const auto& [dim, code] : combo)
            b.set(dim, code.isEmpty() ? QVariant() : QVariant(code));
        if (m_table.columnIndex("UOM") >= 0 && !key.unit.isEmpty())
            b.set("UOM", key.unit);
        if (m_table.columnIndex("NPC") >= 0 && !key.footnote.isEmpty())
            b.set("NPC", key.footnote);
        if (m_table.columnIndex("FOOTID") >= 0 && chance(0.15))
            b.set("FOOTID", footnoteIds()[size_t(std::uniform_int_distribution<int>(
                                              0, int(footnoteIds().size()) - 1)(m_rng))]
                                .code);
        // Cells under 2.5 establishments are always withheld, and 3% of the others are withheld at
        // random.
        const bool withheld = estab < 2.5 || chance(0.03);
        addValues(b, estab, key, withheld);
        // For the named file and industry, state rows have EMP set to Null and its flag set to the
        // next cycle letter, after addValues. Every key fills at least one code, so front() has an
        // element.
        if (m_file.shortName == QLatin1String(kEveryClassFile) &&
            area.geoType == QLatin1String("02") &&
            key.codes.front().second == kEveryClassIndustry) {
            const int k = m_classRows++ % int(sizeof kSizeClasses - 1);
            b.set("EMP", QVariant()).set("EMP_F", QString(QLatin1Char(kSizeClasses[k])));
        }
        sink(b.row());
        ++added;
        // Offshore areas have a flag of their own, not the states'.
        if (isOffshore(area))
            contents.offshore = true;
        else
            contents.geoTypes.insert(area.geoType);
        // A code with a dash counts as 2; any other code counts by its length, so "5412" counts as
        // 4.
        for (const auto& [column, value] : key.codes)
            if (column == QLatin1String("NAICS2002") || column == QLatin1String("NAICS1997") ||
                column == QLatin1String("CONKB"))
                contents.industryLengths.insert(
                    value.contains(QLatin1Char('-')) ? 2 : int(value.size()));
        if (!key.productLevel.isEmpty())
            contents.productLevels.insert(key.productLevel);
    }
    contents.rows += added;
    return added;
}

}  // namespace

// Product and revenue-line files take the default, matching the NAICS2002 column their keys fill.
QString naicsVersion(const DataFile& f) {
    switch (f.keys) {
        case Keys::ConstructionKind:
            return QStringLiteral("VALIDVAL");
        case Keys::Industry1997:
            return QStringLiteral("NAICS1997");
        default:
            return QStringLiteral("NAICS2002");
    }
}

const std::vector<DataFile>& dataFiles() {
    static const std::vector<DataFile> list = buildCatalogue();
    return list;
}

// Columns run in this order: geography, then COUNTY, MSA and CSA once if any listed sub-state type
// is present, then key columns, dimensions, and each value item with its _F flag. For example,
// VL0223K1 gives GEO_ID, GEOTYPE, ST, CONKB, CONTYPE, ESTAB, ESTAB_F, VALCON, VALCON_F.
QStringList fieldNames(const DataFile& f) {
    QStringList names{"GEO_ID", "GEOTYPE", "ST"};
    // Below the states, the grid's geography tree selects areas by these codes.
    for (const char* type : {"03", "05", "06", "07", "08", "09", "10"})
        if (f.geoTypes.contains(QLatin1String(type))) {
            names << "COUNTY"
                  << "MSA"
                  << "CSA";
            break;
        }
    switch (f.keys) {
        case Keys::Industry:
            names << "NAICS2002";
            break;
        case Keys::Industry1997:
            names << "NAICS1997";
            break;
        case Keys::ProductLine:
            names << "NAICS2002"
                  << "PSCODE"
                  << "UOM"
                  << "FOOTID"
                  << "NPC";
            break;
        case Keys::RevenueLine:
            names << "NAICS2002"
                  << "REVLINE";
            break;
        case Keys::ConstructionKind:
            names << "CONKB";
            break;
    }
    names << f.dims;
    for (const QString& v : f.values)
        names << v << v + QStringLiteral("_F");
    return names;
}

// Indexes cover the three geography columns and whichever code columns the file has.
Table dataTable(const DataFile& f) {
    Table t;
    t.name = f.shortName;
    for (const QString& name : fieldNames(f))
        t.columns.push_back({name, field(name).sqlType});
    t.indexes = {"GEO_ID", "GEOTYPE", "ST"};
    for (const char* code : {"NAICS2002", "NAICS1997", "CONKB", "PSCODE", "REVLINE"})
        if (t.columnIndex(code) >= 0)
            t.indexes << code;
    return t;
}

// Areas are the outer loop and keys the inner one. Because make draws from one stream, this order
// fixes the figures.
FileContents generateRows(const DataFile& f, const std::function<void(const Row&)>& sink) {
    const Table table = dataTable(f);
    RowMaker maker(f, table);
    FileContents contents;
    const std::vector<Key> keys = keysOf(f);
    for (const Area* area : areasOf(f))
        for (const Key& key : keys)
            maker.make(*area, key, sink, contents);
    return contents;
}

// Built in code rather than from the catalogue: ZIP-code geography, all sectors, the size-class
// dimension and three value items. Fields not set keep DataFile's defaults.
DataFile largeFile(const QString& name) {
    DataFile f;
    f.shortName = name;
    f.dbdir = "Sector00";
    f.program = "VL";
    f.sector = "00";
    f.geoTypes = {"14"};
    f.keySectors = QStringList{"00"} + coveredSectors();
    f.dims = {"EMPSZES"};
    f.values = {"ESTAB", "EMP", "PAYANN"};
    return f;
}

// The wrapped sink drops rows past the limit, and the call returns once the count is reached, even
// mid-pass. Unlike generateRows, keys form the outer loop. The maker's stream carries over between
// passes, so repeated keys get fresh figures. A pass that adds nothing, such as one with no areas,
// ends the call, and the collected contents are discarded.
void generateLargeRows(const DataFile& f, qint64 rows,
                       const std::function<void(const Row&)>& sink) {
    const Table table = dataTable(f);
    RowMaker maker(f, table);
    FileContents contents;
    const std::vector<Key> keys = keysOf(f);
    const std::vector<const Area*> zips = areasOf(f);
    qint64 written = 0;
    auto limited = [&](const Row& r) {
        if (written < rows) {
            sink(r);
            ++written;
        }
    };
    // Whole passes over every area and industry until the count is reached; later passes
    // repeat earlier keys, which a benchmark table may do.
    while (written < rows) {
        const qint64 before = written;
        for (const Key& key : keys)
            for (const Area* area : zips) {
                maker.make(*area, key, limited, contents);
                if (written >= rows)
                    return;
            }
        if (written == before)
            return;
    }
}

}  // namespace sample
