/*
 * Keeps the sample's code tables as pipe-separated text and parses them with tableLines into
 * vectors on first use. validValues, symbols, units, footnoteIds and productFootnotes keep their
 * parsed list in a function-local static, so each is built once and returned by reference.
 * validValuesOf and shortTexts build a fresh vector from those lists on every call.
 * employmentSizeLetter needs no table: it maps a count to a letter by fixed thresholds.
 */
#include "Codes.h"

#include "Geography.h"
#include "Table.h"

namespace sample {
namespace {

// field|code|text|sectors (blank separated; empty for every sector)
const char* const kValidValues = R"(RACE_GROUP|00|All firms|
RACE_GROUP|10|Female-owned firms|
RACE_GROUP|20|Male-owned firms|
RACE_GROUP|30|Equally male-/female-owned firms|
RACE_GROUP|40|Hispanic-owned firms|
RACE_GROUP|50|Black-owned firms|
RACE_GROUP|60|American Indian- and Alaska Native-owned firms|
RACE_GROUP|70|Asian-owned firms|
RACE_GROUP|80|Native Hawaiian- and Other Pacific Islander-owned firms|
RACE_GROUP|96|Publicly held and other firms not classifiable by owner|
OPTAX|00|All establishments|
OPTAX|A|Establishments subject to federal income tax|54 81
OPTAX|B|Establishments exempt from federal income tax|54 81
EMPSZES|001|All establishments|
EMPSZES|210|Establishments with less than 5 employees|
EMPSZES|220|Establishments with 5 to 9 employees|
EMPSZES|230|Establishments with 10 to 19 employees|
EMPSZES|241|Establishments with 20 to 49 employees|
EMPSZES|242|Establishments with 50 to 99 employees|
EMPSZES|251|Establishments with 100 to 249 employees|
EMPSZES|252|Establishments with 250 to 499 employees|
EMPSZES|253|Establishments with 500 to 999 employees|
EMPSZES|254|Establishments with 1,000 employees or more|
CONKB|Title|Construction kind of business|23
CONKB|0000|All kinds of business|23
CONKB|1100|Single-family houses, detached|23
CONKB|1200|Single-family houses, attached|23
CONKB|1300|Apartment buildings|23
CONKB|2100|Manufacturing and light industrial buildings|23
CONKB|2200|Commercial and office buildings|23
CONKB|3100|Highways, streets, and related work|23
CONKB|3200|Sewer and water lines|23
CONKB|4100|Electrical work|23
CONKB|4200|Plumbing, heating, and air-conditioning work|23
CONTYPE|TITLE|Type of construction|23
CONTYPE|00|All types of construction|23
CONTYPE|10|New construction|23
CONTYPE|20|Additions, alterations, or reconstruction|23
CONTYPE|30|Maintenance and repair|23)";

// The 53 symbols of the published tables.
const char* const kSymbols = R"(a|0 to 19 employees
b|20 to 99 employees
c|100 to 249 employees
e|250 to 499 employees
f|500 to 999 employees
g|1,000 to 2,499 employees
h|2,500 to 4,999 employees
i|5,000 to 9,999 employees
j|10,000 to 24,999 employees
k|25,000 to 49,999 employees
l|50,000 to 99,999 employees
m|100,000 employees or more
p|10 to 19 percent of this figure is estimated
q|20 to 29 percent of this figure is estimated
r|Revised figure
s|Relative standard error of 40 percent or more
A|Firms with 0 to 19 employees
B|Firms with 20 to 99 employees
C|Firms with 100 to 249 employees
D|Withheld to avoid disclosing data of individual companies; data are included in higher level totals
E|Firms with 250 to 499 employees
F|Exceeds 100 percent because data include establishments with payroll exceeding revenue
G|Firms with 1,000 to 2,499 employees
H|Firms with 2,500 to 4,999 employees
I|Firms with 5,000 to 9,999 employees
J|Firms with 10,000 to 24,999 employees
K|Firms with 25,000 to 49,999 employees
L|Firms with 50,000 to 99,999 employees
M|Firms with 100,000 employees or more
N|Not available or not comparable
O|Data for firms without paid employees are included
P|Preliminary figure
Q|Revised quarterly figure
R|Revised in a later release
S|Withheld because the estimate did not meet publication standards
T|Represents less than 0.05 percent
U|Unavailable for this area
V|Data for this industry are not published for this area
W|Withheld: fewer than three establishments
X|Not applicable
Y|Sampling error not computed
Z|Less than half the unit shown
-|Represents zero
*|Figure based on a sample of fewer than 25 reports
(|Figure includes data of an earlier period
d|Withheld at the request of the respondent
n|Not shown at this level of detail
o|Data include establishments outside the area
t|Total includes industries not shown separately
u|Unit of measure differs from the one shown
v|Value includes excise taxes
x|Excludes establishments without a fixed location
z|Fewer than 0.5 establishments on average)";

// Unit codes with their names, one code|text line each, read by pairs().
const char* const kUnits = R"(BBL|Barrels
DOL|Dollars
GAL|Gallons
K$|Thousands of dollars
KWH|Kilowatt-hours
LBS|Pounds
NO|Number
SQFT|Square feet
TON|Short tons
UNT|Units)";

// Footnote ids and texts; RowMaker::make in DataFiles.cpp picks one of these codes at random for
// the FOOTID column.
const char* const kFootnoteIds =
    R"(1|Data include establishments that also produce related products.
2|Figures exclude shipments between establishments of the same company.
3|Quantity is reported in thousands of units.
4|Data are based on a sample of establishments.
5|Figures include excise taxes collected from customers.)";

// Keyed by product code, and the codes differ in length. keysOf in DataFiles.cpp matches these
// codes against products to fill the NPC column.
const char* const kProductFootnotes =
    R"(3111111|Canned dog and cat food includes products packed in metal, glass and plastic containers.
3341113|Personal computers include desktop, deskside and tower models as well as workstations.
3341113101|Laptop and notebook computers include portable computers weighing less than 10 pounds.
3361111|Passenger cars include vehicles shipped to other plants for completion.
3231103|Magazine printing includes periodicals printed on contract for publishers.)";

// The first field is the code, and every remaining field is joined again with '|', so a text that
// holds a pipe survives. For example, "a|b|c" gives code "a" and text "b|c".
std::vector<CodeText> pairs(const char* text) {
    std::vector<CodeText> out;
    for (const QStringList& f : tableLines(text))
        out.push_back({f[0], f.mid(1).join(QLatin1Char('|'))});
    return out;
}

}  // namespace

// The geography-type titles come first, each with no sectors, meaning every sector. The
// coded-field rows follow. Sectors are split on blanks with empty parts skipped, so "54 81" gives
// two sectors and an empty field gives the empty list.
const std::vector<ValidValue>& validValues() {
    static const std::vector<ValidValue> list = [] {
        std::vector<ValidValue> l;
        for (const auto& [code, text] : geoTypeTitles())
            l.push_back({QStringLiteral("geotype"), code, text, {}});
        for (const QStringList& f : tableLines(kValidValues))
            l.push_back({f[0], f[1], f[2], f[3].split(QLatin1Char(' '), Qt::SkipEmptyParts)});
        return l;
    }();
    return list;
}

// Field and title checks both ignore case. This matters because CONKB's title row is coded "Title"
// and CONTYPE's "TITLE", and both are dropped. Results keep table order, and a field with no rows
// gives an empty vector.
std::vector<CodeText> validValuesOf(const QString& field) {
    std::vector<CodeText> out;
    for (const ValidValue& v : validValues())
        // A field's title row names the list and is no value.
        if (v.field.compare(field, Qt::CaseInsensitive) == 0 &&
            v.code.compare(QLatin1String("TITLE"), Qt::CaseInsensitive) != 0)
            out.push_back({v.code, v.text});
    return out;
}

const std::vector<CodeText>& symbols() {
    static const std::vector<CodeText> list = pairs(kSymbols);
    return list;
}

// Each threshold is an exclusive upper bound, and the first one the count falls below wins. For
// example, 19 gives a, 20 gives b and 99 gives b. Counts of 100,000 or more give m, and zero or
// negative counts give a. Letter d is never produced.
QString employmentSizeLetter(qint64 employees) {
    static const std::pair<qint64, char> classes[] = {
        {20, 'a'},   {100, 'b'},   {250, 'c'},   {500, 'e'},   {1000, 'f'},  {2500, 'g'},
        {5000, 'h'}, {10000, 'i'}, {25000, 'j'}, {50000, 'k'}, {100000, 'l'}};
    for (const auto& [below, letter] : classes)
        if (employees < below)
            return QString(QLatin1Char(letter));
    return QStringLiteral("m");
}

const std::vector<CodeText>& units() {
    static const std::vector<CodeText> list = pairs(kUnits);
    return list;
}

const std::vector<CodeText>& footnoteIds() {
    static const std::vector<CodeText> list = pairs(kFootnoteIds);
    return list;
}

const std::vector<CodeText>& productFootnotes() {
    static const std::vector<CodeText> list = pairs(kProductFootnotes);
    return list;
}

// Symbol texts longer than 40 characters are cut to 37 characters plus "...", so every tip is at
// most 40 long. All symbols are filed under TARVF, and the two tax-status tips are appended after
// them.
std::vector<ShortText> shortTexts() {
    std::vector<ShortText> out;
    for (const CodeText& s : symbols()) {
        QString text = s.text;
        if (text.size() > 40)
            text = text.left(37) + QStringLiteral("...");
        out.push_back({QStringLiteral("TARVF"), s.code, text});
    }
    out.push_back({QStringLiteral("OPTAX"), QStringLiteral("A"), QStringLiteral("Taxable")});
    out.push_back({QStringLiteral("OPTAX"), QStringLiteral("B"), QStringLiteral("Tax-exempt")});
    return out;
}

}  // namespace sample
