/*
 * Builds the field dictionary from a pipe-separated table kept in a string literal. Each table row
 * becomes one Field, and each data item ("D") also gets a generated flag field. The list is built
 * once on first use, sorted by name and held in a function-local static, so fields() returns the
 * same vector on every call. field() looks names up in that vector and ends the program on a name
 * it cannot find.
 */
#include "Fields.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "Table.h"

namespace sample {
namespace {

// name|heading|long heading|stub heading|type|stub table|decimals|row,col,stub|declared type
// (L long, R double, S 16-bit integer, C currency, N decimal, Tn text of n characters)
const char* const kFields =
    R"(GEO_ID|Geographic area|Geographic identifier code|Geographic area name|G|DD_GEOREF|0|101|T20
GEOTYPE|Geo type|Geographic type code|Meaning of geographic type|G|DD_VALIDVAL|0|101|T2
ST|State|State FIPS code||G||0|110|T2
COUNTY|County|County FIPS code||G||0|000|T3
MSA|Metro area|Metropolitan or micropolitan statistical area code||G||0|000|T5
CSA|Combined area|Combined statistical area code||G||0|000|T3
NAICS2002|NAICS code|2002 NAICS code|Meaning of 2002 NAICS code|I|DD_NAICS2002|0|111|T8
NAICS1997|1997 NAICS code|1997 NAICS code|Meaning of 1997 NAICS code|I|DD_NAICS1997|0|111|T8
PSCODE|Product code|Product or service code|Meaning of product code|I|DD_PRODSERV|0|110|T10
CONKB|Kind of business|Construction kind of business code|Meaning of kind of business code|I|DD_VALIDVAL|0|111|T4
REVLINE|Revenue line|Revenue line code|Meaning of revenue line code|C|DD_PRODSERV|0|111|T10
OPTAX|Tax status|Tax status code|Meaning of tax status code|C|DD_VALIDVAL|0|111|T2
RACE_GROUP|Owner group|Gender, ethnicity and race group code|Meaning of owner group code|C|DD_VALIDVAL|0|111|T2
EMPSZES|Size class|Employment size of establishments code|Meaning of employment size code|C|DD_VALIDVAL|0|111|T3
CONTYPE|Type of construction|Type of construction code|Meaning of type of construction code|C|DD_VALIDVAL|0|111|T2
FOOTID|Footnote|Footnote identifier||O|DD_FOOTNOTES|0|110|T2
NPC|Product note|Product footnote reference||O||0|010|T10
UOM|Unit|Unit of measure code|Meaning of unit code|O|DD_UNITS|0|011|T4
ESTAB|Establishments|Number of establishments||D||0|010|L
EMP|Employees|Number of paid employees for pay period including March 12||D||0|010|L
PAYANN|Annual payroll ($1,000)|Annual payroll ($1,000)||D||0|010|L
PAYANT|Payroll ($1,000)|Annual payroll, all establishments ($1,000)||D||0|010|L
RCPTOT|Sales ($1,000)|Sales, shipments, receipts, or revenue ($1,000)||D||0|010|L
VALSHP|Shipments ($1,000)|Value of shipments ($1,000)||D||0|010|L
VALCON|Construction work ($1,000)|Value of construction work ($1,000)||D||0|010|L
FIRMS|All firms|Number of firms, all firms||D||0|010|L
FIRMSE|Employer firms|Number of firms with paid employees||D||0|010|L
RCPTOTE|Employer sales ($1,000)|Sales, receipts, or value of shipments of firms with paid employees ($1,000)||D||0|010|L
ESTAB97|Establishments 1997|Number of establishments, 1997||D||0|010|L
RCPTOT97|Sales 1997 ($1,000)|Sales, shipments, receipts, or revenue, 1997 ($1,000)||D||0|010|L
COMPANY|Companies|Number of companies||D||0|010|L
PRODQSHP|Quantity shipped|Product quantity shipped||D||0|010|L
PRODVAL|Product value ($1,000)|Product value of shipments ($1,000)||D||0|010|L
PCTRCPT|Percent of sales|Line sales as percent of total sales of establishments||D||1|010|R
ESTCHG|Change in establishments|Change in the number of establishments, 1997 to 2002||D||0|010|S
RCPPEST|Sales per establishment ($)|Sales per establishment ($)||D||2|010|C
PCTCHG|Sales change (%)|Percent change in sales, 1997 to 2002||D||1|010|N)";

// Reads each row of kFields by position, so the column order given in the table comment above must
// match the indexes used here.
std::vector<Field> build() {
    std::vector<Field> out;
    for (const QStringList& f : tableLines(kFields)) {
        Field d;
        d.name = f[0];
        d.colhead = f[1];
        d.longname = f[2];
        d.stubcolhead = f[3];
        d.type = f[4];
        d.stubfile = f[5];
        d.decimals = f[6];
        // The row,col,stub column holds three 0/1 digits, read by position: "110" on ST gives
        // showRow and showCol true and showStub false.
        d.showRow = f[7][0] == QLatin1Char('1');
        d.showCol = f[7][1] == QLatin1Char('1');
        d.showStub = f[7][2] == QLatin1Char('1');
        // Single letters map to fixed declared types. Anything else is read as "T" plus a length,
        // so "T20" becomes textType(20) and "T2" becomes textType(2).
        if (f[8] == QLatin1String("L"))
            d.sqlType = kLong;
        else if (f[8] == QLatin1String("R"))
            d.sqlType = kDouble;
        else if (f[8] == QLatin1String("S"))
            d.sqlType = kShort;
        else if (f[8] == QLatin1String("C"))
            d.sqlType = kCurrency;
        else if (f[8] == QLatin1String("N"))
            d.sqlType = kDecimal;
        else
            d.sqlType = textType(f[8].mid(1).toInt());
        out.push_back(d);
        // Each data item is followed in the unsorted list by a flag field. ESTAB yields ESTAB_F
        // with the heading "Establishments flag" and the long name "Flag for number of
        // establishments", with the first letter lowered. The flag keeps the default stub table,
        // decimals and row and stub visibility, is hidden as a column and is declared as
        // one-character text.
        if (d.type == QLatin1String("D")) {
            Field flag;
            flag.name = d.flagField();
            flag.colhead = d.colhead + QStringLiteral(" flag");
            flag.longname =
                QStringLiteral("Flag for ") + d.longname.left(1).toLower() + d.longname.mid(1);
            flag.type = QStringLiteral("F");
            flag.showCol = false;
            flag.sqlType = textType(1);
            out.push_back(flag);
        }
    }
    // Names sort in QString code-unit order, so a flag does not always sit next to its data item:
    // EMP, EMPSZES and EMP_F sort in that order because 'S' comes before '_'.
    std::sort(out.begin(), out.end(),
              [](const Field& a, const Field& b) { return a.name < b.name; });
    return out;
}

}  // namespace

// Only data items have a flag field; flag fields and every other type return an empty string.
QString Field::flagField() const {
    return type == QLatin1String("D") ? name + QStringLiteral("_F") : QString();
}

// Built on the first call. C++ initialises a function-local static once, and references into the
// vector stay valid because it is never changed afterwards.
const std::vector<Field>& fields() {
    static const std::vector<Field> list = build();
    return list;
}

// Linear, case-insensitive scan that returns the first match, so "geo_id" finds GEO_ID. A miss
// prints the name to stderr and aborts, so this never returns without a field.
const Field& field(const QString& name) {
    for (const Field& f : fields())
        if (f.name.compare(name, Qt::CaseInsensitive) == 0)
            return f;
    std::fprintf(stderr, "sample: unknown field %s\n", qPrintable(name));
    std::abort();
}

}  // namespace sample
