#include "DataFiles.h"

#include <cmath>
#include <random>

#include "Codes.h"
#include "Fields.h"
#include "Geography.h"
#include "Naics.h"
#include "Products.h"

namespace sample {
namespace {

const QStringList kStateLevels{"01", "02"};

std::vector<DataFile> buildCatalogue() {
    const QStringList all = QStringList{"00"} + coveredSectors();
    std::vector<DataFile> l;
    auto add = [&l](DataFile f) { l.push_back(std::move(f)); };
    const QStringList basic{"ESTAB", "EMP", "PAYANN", "RCPTOT"};

    DataFile f;
    f = {};
    f.shortName = "VL0200A1";
    f.dbdir = "Sector00";
    f.program = "VL";
    f.sector = "00";
    f.series = "GA";
    f.longName =
        "All sectors: Geographic Area Series: Summary Statistics for the United States and States";
    f.geoTypes = kStateLevels;
    f.keySectors = all;
    f.dims = {"OPTAX"};
    f.values = {"ESTAB", "EMP", "PAYANT", "RCPTOT"};
    f.rtype = "OPTAX";
    add(f);

    f = {};
    f.shortName = "VL0200A2";
    f.dbdir = "Sector00";
    f.program = "VL";
    f.sector = "00";
    f.series = "GA";
    f.longName = "All sectors: Geographic Area Series: Summary Statistics for Counties";
    f.geoTypes = {"01", "02", "03"};
    f.keySectors = all;
    f.maxLevel = 3;
    f.values = basic;
    add(f);

    f = {};
    f.shortName = "VL0200Z1";
    f.dbdir = "Sector00";
    f.program = "VL";
    f.sector = "00";
    f.series = "ZC";
    f.longName =
        "All sectors: ZIP Code Statistics: Establishments, Employment and Payroll by ZIP Code";
    f.geoTypes = {"14"};
    f.keySectors = all;
    f.values = {"ESTAB", "EMP", "PAYANN"};
    f.keep = 0.6;
    f.headings["EMP"] = {"Employees (or size class)",
                         "Paid employees; a size class where the figure is withheld"};
    add(f);

    f = {};
    f.shortName = "VL0200SL1";
    f.dbdir = "Sector00";
    f.program = "PL";
    f.sector = "00";
    f.series = "SL";
    f.longName =
        "All sectors: Subject Series: Product Lines by Industry for the United States and States";
    f.geoTypes = kStateLevels;
    f.keys = Keys::ProductLine;
    f.keySectors = all;
    f.values = {"ESTAB", "RCPTOT", "COMPANY", "PRODQSHP", "PRODVAL"};
    f.rtype = "PSCODE";
    f.keep = 0.8;
    add(f);

    f = {};
    f.shortName = "VL0223A1";
    f.dbdir = "Sector23";
    f.program = "VL";
    f.sector = "23";
    f.series = "GA";
    f.longName =
        "Construction: Geographic Area Series: Industry Statistics for the United States and "
        "States";
    f.geoTypes = kStateLevels;
    f.keySectors = {"23"};
    f.values = {"ESTAB", "EMP", "PAYANN", "VALCON"};
    add(f);

    f = {};
    f.shortName = "VL0223K1";
    f.dbdir = "Sector23";
    f.program = "VL";
    f.sector = "23";
    f.series = "SS";
    f.longName =
        "Construction: Subject Series: Value of Construction Work by Kind of Business and Type of "
        "Construction";
    f.geoTypes = kStateLevels;
    f.keys = Keys::ConstructionKind;
    f.keySectors = {"23"};
    f.dims = {"CONTYPE"};
    f.values = {"ESTAB", "VALCON"};
    f.rtype = "CONKB";
    f.xtab1 = "CONTYPE";
    add(f);

    f = {};
    f.shortName = "VL0223R1";
    f.dbdir = "Sector23";
    f.program = "VL";
    f.sector = "23";
    f.series = "GA";
    f.longName = "Construction: Geographic Area Series: Industry Statistics for Census Regions";
    f.geoTypes = {"01", "12"};
    f.keySectors = {"23"};
    f.maxLevel = 4;
    f.values = {"ESTAB", "EMP", "VALCON"};
    f.progress = "2";
    add(f);

    f = {};
    f.shortName = "VL0231A1";
    f.dbdir = "Sector31";
    f.program = "VL";
    f.sector = "31";
    f.series = "GA";
    f.longName =
        "Manufacturing: Geographic Area Series: Industry Statistics for States, Metropolitan Areas "
        "and Counties";
    f.geoTypes = {"01", "02", "03", "07", "08", "09", "10"};
    f.keySectors = {"31"};
    f.values = {"ESTAB", "EMP", "PAYANN", "VALSHP"};
    f.keep = 0.9;
    add(f);

    f = {};
    f.shortName = "VL0231I1";
    f.dbdir = "Sector31";
    f.program = "VL";
    f.sector = "31";
    f.series = "IS";
    f.longName =
        "Manufacturing: Industry Series: Industry Statistics by Employment Size of Establishment";
    f.geoTypes = {"01"};
    f.keySectors = {"31"};
    f.dims = {"EMPSZES"};
    f.values = {"ESTAB", "EMP", "PAYANN", "VALSHP"};
    f.rtype = "EMPSZES";
    add(f);

    f = {};
    f.shortName = "VL0231X1";
    f.dbdir = "Sector31";
    f.program = "VL";
    f.sector = "31";
    f.series = "GA";
    f.longName = "Manufacturing: Geographic Area Series: Industry Statistics for Places";
    f.geoTypes = {"01", "05"};
    f.keySectors = {"31"};
    f.maxLevel = 4;
    f.values = basic;
    f.cdnum = "2";
    f.disc = 2;
    add(f);

    f = {};
    f.shortName = "VL0242A1";
    f.dbdir = "Sector42";
    f.program = "VL";
    f.sector = "42";
    f.series = "GA";
    f.longName =
        "Wholesale Trade: Geographic Area Series: Industry Statistics for States and Metropolitan "
        "Areas";
    f.geoTypes = {"01", "02", "08"};
    f.keySectors = {"42"};
    f.values = basic;
    add(f);

    f = {};
    f.shortName = "VL0244A1";
    f.dbdir = "Sector44";
    f.program = "VL";
    f.sector = "44";
    f.series = "GA";
    f.longName =
        "Retail Trade: Geographic Area Series: Industry Statistics for States, Counties, Places "
        "and Consolidated Cities";
    f.geoTypes = {"01", "02", "03", "04", "05", "08"};
    f.keySectors = {"44"};
    f.values = basic;
    f.keep = 0.9;
    add(f);

    f = {};
    f.shortName = "VL0244H1";
    f.dbdir = "Sector44";
    f.program = "VL";
    f.sector = "44";
    f.series = "CS";
    f.longName =
        "Retail Trade: Comparative Statistics: 2002 and 1997 for the United States and States";
    f.geoTypes = kStateLevels;
    f.keySectors = {"44"};
    f.maxLevel = 4;
    f.history = true;
    f.values = {"ESTAB", "ESTAB97", "RCPTOT", "RCPTOT97"};
    add(f);

    f = {};
    f.shortName = "VL0254A1";
    f.dbdir = "Sector54";
    f.program = "VL";
    f.sector = "54";
    f.series = "GA";
    f.longName =
        "Professional, Scientific, and Technical Services: Geographic Area Series: Statistics by "
        "Tax Status";
    f.geoTypes = {"01", "02", "03"};
    f.keySectors = {"54"};
    f.dims = {"OPTAX"};
    f.values = basic;
    f.rtype = "OPTAX";
    f.keep = 0.9;
    add(f);

    f = {};
    f.shortName = "VL0254L1";
    f.dbdir = "Sector54";
    f.program = "VL";
    f.sector = "54";
    f.series = "SL";
    f.longName = "Professional, Scientific, and Technical Services: Subject Series: Revenue Lines";
    f.geoTypes = kStateLevels;
    f.keys = Keys::RevenueLine;
    f.keySectors = {"54"};
    f.values = {"ESTAB", "RCPTOT", "PCTRCPT"};
    f.rtype = "REVLINE";
    f.progress = "2";
    f.headings["RCPTOT"] = {"Line sales ($1,000)", "Sales of the revenue line ($1,000)"};
    add(f);

    f = {};
    f.shortName = "VL0272A1";
    f.dbdir = "Sector72";
    f.program = "VL";
    f.sector = "72";
    f.series = "GA";
    f.longName =
        "Accommodation and Food Services: Geographic Area Series: Statistics for States, Counties "
        "and Places";
    f.geoTypes = {"01", "02", "03", "05"};
    f.keySectors = {"72"};
    f.values = basic;
    f.keep = 0.9;
    add(f);

    f = {};
    f.shortName = "VL0272P1";
    f.dbdir = "Sector72";
    f.program = "VL";
    f.sector = "72";
    f.series = "GA";
    f.longName =
        "Accommodation and Food Services: Geographic Area Series: Places within Counties and "
        "Consolidated Cities";
    f.geoTypes = {"04", "06"};
    f.keySectors = {"72"};
    f.maxLevel = 4;
    f.values = basic;
    f.cdnum = "2";
    f.disc = 2;
    add(f);

    f = {};
    f.shortName = "VL0281A1";
    f.dbdir = "Sector81";
    f.program = "VL";
    f.sector = "81";
    f.series = "GA";
    f.longName =
        "Other Services: Geographic Area Series: Statistics by Tax Status for the United States "
        "and States";
    f.geoTypes = kStateLevels;
    f.keySectors = {"81"};
    f.dims = {"OPTAX"};
    f.values = basic;
    f.rtype = "OPTAX";
    add(f);

    f = {};
    f.shortName = "VL0200W1";
    f.dbdir = "Sector00";
    f.program = "VL";
    f.sector = "00";
    f.series = "GA";
    f.longName =
        "All sectors: Geographic Area Series: Summary Statistics for Metropolitan Divisions "
        "(Internet release)";
    f.geoTypes = {"10"};
    f.keySectors = all;
    f.maxLevel = 2;
    f.values = basic;
    f.cdnum = " WEB";
    f.disc = 0;
    add(f);

    f = {};
    f.shortName = "KS0200A1";
    f.dbdir = "KSM";
    f.program = "KS";
    f.sector = "00";
    f.series = "OS";
    f.longName =
        "Survey of Business Owners: Company Summary: Owner Groups for the United States and States";
    f.geoTypes = kStateLevels;
    f.keySectors = all;
    f.everySector = true;
    f.maxLevel = 3;
    f.dims = {"OPTAX", "RACE_GROUP"};
    f.values = {"FIRMS", "RCPTOT", "FIRMSE", "RCPTOTE", "EMP", "PAYANN"};
    f.rtype = "RACE_GROUP";
    f.xtab1 = "X";
    f.headings["RCPTOT"] = {"Sales, all firms ($1,000)",
                            "Sales, receipts, or value of shipments of all firms ($1,000)"};
    add(f);

    f = {};
    f.shortName = "KS0200M1";
    f.dbdir = "KSM";
    f.program = "KS";
    f.sector = "00";
    f.series = "OS";
    f.longName =
        "Survey of Business Owners: Metropolitan Areas: Owner Groups for Metropolitan and Combined "
        "Statistical Areas";
    f.geoTypes = {"01", "07", "08"};
    f.keySectors = {"00"};
    f.dims = {"RACE_GROUP"};
    f.values = {"FIRMS", "RCPTOT", "FIRMSE", "RCPTOTE"};
    f.rtype = "RACE_GROUP";
    f.progress = "2";
    add(f);

    f = {};
    f.shortName = "ZQ0200A1";
    f.dbdir = "Nonemp";
    f.program = "ZQ";
    f.sector = "00";
    f.series = "NE";
    f.longName =
        "Nonemployer Statistics: Geographic Area Series: Establishments and Receipts for the "
        "United States, States and Counties";
    f.geoTypes = {"01", "02", "03"};
    f.keySectors = all;
    f.maxLevel = 4;
    f.values = {"ESTAB", "RCPTOT"};
    add(f);

    f = {};
    f.shortName = "ZQ0200Z1";
    f.dbdir = "Nonemp";
    f.program = "ZQ";
    f.sector = "00";
    f.series = "NE";
    f.longName =
        "Nonemployer Statistics: ZIP Code Statistics: Establishments and Receipts by ZIP Code";
    f.geoTypes = {"14"};
    f.keySectors = {"00"};
    f.values = {"ESTAB", "RCPTOT"};
    f.progress = "3";
    f.cdnum = "";
    f.disc = 0;
    add(f);

    f = {};
    f.shortName = "IA0200A1";
    f.dbdir = "IA";
    f.program = "IA";
    f.sector = "00";
    f.series = "IA";
    f.longName =
        "Island Areas: Geographic Area Series: Statistics for Island Areas, Municipios and "
        "Commercial Regions";
    f.geoTypes = {"02", "03", "05", "08", "13"};
    f.islandAreas = true;
    f.keySectors = all;
    f.maxLevel = 3;
    f.values = basic;
    add(f);

    f = {};
    f.shortName = "IA0200P1";
    f.dbdir = "IA";
    f.program = "IA";
    f.sector = "00";
    f.series = "IA";
    f.longName = "Island Areas: Subject Series: Product Lines for Puerto Rico";
    f.geoTypes = {"02"};
    f.islandAreas = true;
    f.keys = Keys::ProductLine;
    f.keySectors = {"00"};
    f.values = {"ESTAB", "RCPTOT"};
    f.progress = "3";
    f.cdnum = "";
    f.disc = 0;
    add(f);
    return l;
}

// FNV-1a: a seed that does not depend on the standard library's hash.
quint32 seedOf(const QString& name) {
    quint32 h = 2166136261u;
    for (QChar c : name) {
        h ^= c.unicode();
        h *= 16777619u;
    }
    return h;
}

double levelWeight(int level, bool total) {
    if (total)
        return 1.0;
    static const double w[] = {0, 0, 0.12, 0.04, 0.015, 0.007, 0.004};
    return w[std::clamp(level, 2, 6)];
}

struct SectorProfile {
    double size, wage, productivity;  // employees per establishment, $1,000 per employee
};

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
    double share = 1.0;
    QString unit, footnote;
};

bool inSectors(const Industry& i, const DataFile& f) {
    if (i.code == QLatin1String("00"))
        return f.keySectors.contains(QStringLiteral("00"));
    if (i.level == 2 && f.everySector)
        return true;
    return f.keySectors.contains(i.sector) && i.level <= f.maxLevel;
}

std::vector<Key> keysOf(const DataFile& f) {
    std::vector<Key> out;
    switch (f.keys) {
        case Keys::Industry:
            for (const Industry& i : naics2002()) {
                if (!inSectors(i, f))
                    continue;
                Key k;
                k.codes = {{"NAICS2002", i.code}};
                k.level = i.level;
                k.total = i.code == QLatin1String("00");
                k.sector = i.sector;
                out.push_back(k);
            }
            break;
        case Keys::ProductLine: {
            QMap<QString, QString> notes;
            for (const CodeText& n : productFootnotes())
                notes.insert(n.code, n.code);
            for (const Product& p : products()) {
                if (f.islandAreas && !p.islandAreas)
                    continue;
                for (const QString& ind : p.industries) {
                    Key k;
                    k.codes = {{"NAICS2002", ind}, {"PSCODE", p.code}};
                    k.level = 6;
                    k.sector = p.sector;
                    k.productLevel = p.level;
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
        {"OPTAXB", .3},         {"EMPSZES001", 1},      {"EMPSZES210", .55},
        {"EMPSZES220", .2},     {"EMPSZES230", .12},    {"EMPSZES241", .08},
        {"EMPSZES242", .025},   {"EMPSZES251", .015},   {"EMPSZES252", .004},
        {"EMPSZES253", .002},   {"EMPSZES254", .001},   {"CONTYPE00", 1},
        {"CONTYPE10", .55},     {"CONTYPE20", .3},      {"CONTYPE30", .15}};
    return shares.value(dim + code, 0.1);
}

// Values of a dimension for one key: tax status is split only where it applies.
QStringList dimCodes(const QString& dim, const Key& key, const DataFile& f) {
    if (dim == QLatin1String("OPTAX")) {
        if (f.program == QLatin1String("KS"))
            return {"00"};
        if (key.sector == QLatin1String("54") || key.sector == QLatin1String("81"))
            return {"00", "A", "B"};
        return {"00"};
    }
    QStringList out;
    for (const CodeText& c : validValuesOf(dim))
        out << c.code;
    return out;
}

std::vector<const Area*> areasOf(const DataFile& f) {
    std::vector<const Area*> out;
    for (const Area& a : areas()) {
        if (!f.geoTypes.contains(a.geoType))
            continue;
        const bool island = !a.st.isEmpty() && a.st >= QLatin1String("60");
        if (island != f.islandAreas)
            continue;
        out.push_back(&a);
    }
    return out;
}

// Generates rows of one file with its own random stream.
class RowMaker {
  public:
    RowMaker(const DataFile& file, const Table& table)
        : m_file(file), m_table(table), m_rng(seedOf(file.shortName)) {}

    // Adds the rows of one area and key; returns the number added.
    int make(const Area& area, const Key& key, const std::function<void(const Row&)>& sink,
             FileContents& contents);

  private:
    double noise(double sigma) {
        return std::exp(std::normal_distribution<double>(0, sigma)(m_rng));
    }
    bool chance(double p) { return std::uniform_real_distribution<double>(0, 1)(m_rng) < p; }
    void addValues(RowBuilder& b, double estab, const Key& key, bool withheld);

    const DataFile& m_file;
    const Table& m_table;
    std::mt19937 m_rng;
};

void RowMaker::addValues(RowBuilder& b, double estab, const Key& key, bool withheld) {
    const SectorProfile p = profile(key.sector.isEmpty() ? m_file.sector : key.sector);
    const qint64 est = std::max<qint64>(1, qint64(std::llround(estab)));
    const qint64 emp = std::max<qint64>(est, qint64(std::llround(est * p.size * noise(0.35))));
    const double payroll = emp * p.wage * std::uniform_real_distribution<double>(0.85, 1.15)(m_rng);
    const double sales = emp * p.productivity * noise(0.25);
    for (const QString& name : m_file.values) {
        double value = 0;
        bool money = true;
        if (name == QLatin1String("ESTAB") || name == QLatin1String("FIRMS")) {
            value = double(est);
            money = false;
        } else if (name == QLatin1String("ESTAB97")) {
            value = std::round(est * std::uniform_real_distribution<double>(0.8, 1.05)(m_rng));
            money = false;
        } else if (name == QLatin1String("FIRMSE") || name == QLatin1String("COMPANY")) {
            value = std::max(
                1.0, std::round(est * std::uniform_real_distribution<double>(0.2, 0.35)(m_rng)));
            if (name == QLatin1String("COMPANY"))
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
        } else if (name == QLatin1String("PCTRCPT")) {
            value = std::round(std::uniform_real_distribution<double>(1, 95)(m_rng) * 10) / 10;
        } else {  // receipts, shipments, construction work
            value = std::round(sales * key.share);
        }
        QString flag;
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
        if (m_table.columns[size_t(m_table.columnIndex(name))].type == kDouble)
            b.set(name, value);
        else
            b.set(name, qint64(value));
        b.set(name + QStringLiteral("_F"), flag.isEmpty() ? QVariant() : QVariant(flag));
    }
}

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
        const double estab = base * share * (share < 1.0 ? noise(0.2) : 1.0);
        if (estab < 0.5)
            continue;
        RowBuilder b(m_table);
        b.set("GEO_ID", area.geoId);
        b.set("GEOTYPE", area.geoType);
        b.set("ST", area.st.isEmpty() ? QStringLiteral("00") : area.st);
        for (const auto& [column, value] : key.codes)
            b.set(column, value);
        for (const auto& [dim, code] : combo)
            b.set(dim, code);
        if (m_table.columnIndex("UOM") >= 0 && !key.unit.isEmpty())
            b.set("UOM", key.unit);
        if (m_table.columnIndex("NPC") >= 0 && !key.footnote.isEmpty())
            b.set("NPC", key.footnote);
        if (m_table.columnIndex("FOOTID") >= 0 && chance(0.15))
            b.set("FOOTID", footnoteIds()[size_t(std::uniform_int_distribution<int>(
                                              0, int(footnoteIds().size()) - 1)(m_rng))]
                                .code);
        const bool withheld = estab < 2.5 || chance(0.03);
        addValues(b, estab, key, withheld);
        sink(b.row());
        ++added;
        contents.geoTypes.insert(area.geoType);
        if (area.st >= QLatin1String("80") && area.st <= QLatin1String("90"))
            contents.offshore = true;
        for (const auto& [column, value] : key.codes)
            if (column == QLatin1String("NAICS2002"))
                contents.industryLengths.insert(
                    value.contains(QLatin1Char('-')) ? 2 : int(value.size()));
        if (!key.productLevel.isEmpty())
            contents.productLevels.insert(key.productLevel);
    }
    contents.rows += added;
    return added;
}

}  // namespace

const std::vector<DataFile>& dataFiles() {
    static const std::vector<DataFile> list = buildCatalogue();
    return list;
}

QStringList fieldNames(const DataFile& f) {
    QStringList names{"GEO_ID", "GEOTYPE", "ST"};
    switch (f.keys) {
        case Keys::Industry:
            names << "NAICS2002";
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

Table dataTable(const DataFile& f) {
    Table t;
    t.name = f.shortName;
    for (const QString& name : fieldNames(f))
        t.columns.push_back({name, field(name).sqlType});
    t.indexes = {"GEO_ID", "GEOTYPE", "ST"};
    for (const char* code : {"NAICS2002", "CONKB", "PSCODE", "REVLINE"})
        if (t.columnIndex(code) >= 0)
            t.indexes << code;
    return t;
}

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
