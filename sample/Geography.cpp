/*
 * Builds every geographic area from embedded pipe-separated tables plus synthesised ZIP Code
 * areas. States come first and give the regional and national totals. Counties follow, and their
 * populations roll up into metro areas, combined areas and metropolitan divisions. Places,
 * consolidated cities, commercial regions and ZIP codes come last. A fixed-seed Mersenne Twister
 * draws the ZIP codes, their populations and all 1997 populations, so each run gives the same
 * data. The list is sorted by GEO_ID and cached in a function-local static, areasOfType() returns
 * pointers into it, and stateInfo() serves both build() and stateAbbrev().
 */
#include "Geography.h"

#include "Table.h"

#include <QMap>
#include <QStringList>
#include <algorithm>
#include <random>

namespace sample {
namespace {

// code|name|postal|2002 population in thousands|region
const char* const kStates = R"(01|Alabama|AL|4487|3
02|Alaska|AK|641|4
04|Arizona|AZ|5456|4
05|Arkansas|AR|2710|3
06|California|CA|35116|4
08|Colorado|CO|4507|4
09|Connecticut|CT|3461|1
10|Delaware|DE|807|3
11|District of Columbia|DC|571|3
12|Florida|FL|16713|3
13|Georgia|GA|8560|3
15|Hawaii|HI|1245|4
16|Idaho|ID|1341|4
17|Illinois|IL|12601|2
18|Indiana|IN|6159|2
19|Iowa|IA|2937|2
20|Kansas|KS|2716|2
21|Kentucky|KY|4093|3
22|Louisiana|LA|4483|3
23|Maine|ME|1294|1
24|Maryland|MD|5458|3
25|Massachusetts|MA|6427|1
26|Michigan|MI|10050|2
27|Minnesota|MN|5020|2
28|Mississippi|MS|2872|3
29|Missouri|MO|5672|2
30|Montana|MT|909|4
31|Nebraska|NE|1729|2
32|Nevada|NV|2173|4
33|New Hampshire|NH|1275|1
34|New Jersey|NJ|8590|1
35|New Mexico|NM|1855|4
36|New York|NY|19157|1
37|North Carolina|NC|8320|3
38|North Dakota|ND|634|2
39|Ohio|OH|11421|2
40|Oklahoma|OK|3494|3
41|Oregon|OR|3522|4
42|Pennsylvania|PA|12335|1
44|Rhode Island|RI|1069|1
45|South Carolina|SC|4107|3
46|South Dakota|SD|761|2
47|Tennessee|TN|5797|3
48|Texas|TX|21780|3
49|Utah|UT|2316|4
50|Vermont|VT|616|1
51|Virginia|VA|7294|3
53|Washington|WA|6068|4
54|West Virginia|WV|1802|3
55|Wisconsin|WI|5441|2
56|Wyoming|WY|499|4
60|American Samoa|AS|57|
66|Guam|GU|155|
69|Northern Mariana Islands|NMI|69|
72|Puerto Rico|PR|3859|
78|Virgin Islands of the United States|VI|109|
81|Atlantic Offshore Areas|Atl OA|0|
82|Gulf of Mexico Offshore Areas|Mexico OA|0|
83|Pacific Offshore Areas|Pacific OA|0|)";

const char* const kRegions = R"(1|Northeast
2|Midwest
3|South
4|West)";

// state|county|name|2002 population in thousands|metro or micro area
const char* const kCounties = R"(06|001|Alameda County|1466|41860
06|013|Contra Costa County|982|41860
06|019|Fresno County|837|23420
06|037|Los Angeles County|9807|31100
06|059|Orange County|2925|31100
06|065|Riverside County|1700|40140
06|067|Sacramento County|1305|40900
06|071|San Bernardino County|1817|40140
06|073|San Diego County|2906|41740
06|075|San Francisco County|764|41860
06|085|Santa Clara County|1683|41940
10|001|Kent County|131|20100
10|003|New Castle County|512|37980
10|005|Sussex County|163|42580
24|033|Prince George's County|836|
36|001|Albany County|295|10580
36|005|Bronx County|1365|35620
36|029|Erie County|946|15380
36|047|Kings County|2488|35620
36|055|Monroe County|737|40380
36|061|New York County|1546|35620
36|081|Queens County|2237|35620
36|085|Richmond County|452|35620
48|029|Bexar County|1447|41700
48|085|Collin County|556|19100
48|113|Dallas County|2284|19100
48|141|El Paso County|697|21340
48|201|Harris County|3557|26420
48|249|Jim Wells County|40|10860
48|439|Tarrant County|1527|19100
48|453|Travis County|851|12420
50|001|Addison County|36|
50|007|Chittenden County|149|15540
50|021|Rutland County|63|40860
50|023|Washington County|58|12740
60|010|Eastern District|23|
60|050|Western District|32|
66|010|Agana Heights Election District|4|
66|020|Dededo Election District|43|
69|100|Rota Municipality|3|
69|110|Saipan Municipality|63|
69|120|Tinian Municipality|4|
72|043|Coamo Municipio|38|17620
72|061|Guaynabo Municipio|101|41980
72|097|Mayagüez Municipio|98|
72|123|Salinas Municipio|32|41900
72|021|Bayamon Municipio|224|41980
72|031|Carolina Municipio|187|41980
72|113|Ponce Municipio|186|38660
72|127|San Juan Municipio|433|41980
78|010|St. Croix Island|53|
78|020|St. John Island|4|
78|030|St. Thomas Island|51|)";

// metro or micro area|type|title|combined area
const char* const kCbsas = R"(10580|08|Albany-Schenectady-Troy, NY|104
10860|09|Alice, TX|
12420|08|Austin-Round Rock, TX|
12740|09|Barre, VT|
15380|08|Buffalo-Niagara Falls, NY|160
15540|08|Burlington-South Burlington, VT|
17620|09|Coamo, PR|434
19100|08|Dallas-Fort Worth-Arlington, TX|206
20100|08|Dover, DE|428
21340|08|El Paso, TX|
23420|08|Fresno, CA|
26420|08|Houston-Sugar Land-Baytown, TX|288
31100|08|Los Angeles-Long Beach-Santa Ana, CA|348
35620|08|New York-Northern New Jersey-Long Island, NY-NJ-PA|408
37980|08|Philadelphia-Camden-Wilmington, PA-NJ-DE-MD|428
38660|08|Ponce, PR|434
40140|08|Riverside-San Bernardino-Ontario, CA|348
40380|08|Rochester, NY|464
40860|09|Rutland, VT|
41900|09|Santa Isabel, PR|
40900|08|Sacramento--Arden-Arcade--Roseville, CA|472
41700|08|San Antonio, TX|
41740|08|San Diego-Carlsbad-San Marcos, CA|
41860|08|San Francisco-Oakland-Fremont, CA|488
41940|08|San Jose-Sunnyvale-Santa Clara, CA|488
41980|08|San Juan-Caguas-Guaynabo, PR|490
42580|09|Seaford, DE|)";

// combined area|title
const char* const kCsas = R"(104|Albany-Schenectady-Amsterdam, NY
160|Buffalo-Niagara-Cattaraugus, NY
206|Dallas-Fort Worth, TX
288|Houston-Baytown-Huntsville, TX
348|Los Angeles-Long Beach-Riverside, CA
408|New York-Newark-Bridgeport, NY-NJ-CT-PA
428|Philadelphia-Camden-Vineland, PA-NJ-DE-MD
434|Ponce-Yauco-Coamo, PR
464|Rochester-Batavia-Seneca Falls, NY
472|Sacramento--Arden-Arcade--Truckee, CA-NV
488|San Jose-San Francisco-Oakland, CA
490|San Juan-Caguas-Fajardo, PR)";

// division|metro area|title|counties (state+county, blank separated)
const char* const kDivisions = R"(19124|19100|Dallas-Plano-Irving, TX|48113 48085
23104|19100|Fort Worth-Arlington, TX|48439
31084|31100|Los Angeles-Long Beach-Glendale, CA|06037
35644|35620|New York-White Plains-Wayne, NY-NJ|36005 36047 36061 36081 36085
36084|41860|Oakland-Fremont-Hayward, CA|06001 06013
41884|41860|San Francisco-San Mateo-Redwood City, CA|06075
42044|31100|Santa Ana-Anaheim-Irvine, CA|06059
48864|37980|Wilmington, DE-MD-NJ|10003
41984|41980|Guaynabo-San Juan, PR|72061 72127)";

// state|place|county|name|2002 population in thousands
const char* const kPlaces = R"(06|02000|059|Anaheim city|333
06|27000|019|Fresno city|440
06|44000|037|Los Angeles city|3798
06|53000|001|Oakland city|400
06|62000|065|Riverside city|274
06|64000|067|Sacramento city|435
06|66000|073|San Diego city|1259
06|67000|075|San Francisco city|764
06|68000|085|San Jose city|900
10|21200|001|Dover city|33
10|50670|003|Newark city|29
10|77580|003|Wilmington city|72
36|01000|001|Albany city|94
36|11000|029|Buffalo city|287
36|51000|061|New York city|8084
36|63000|055|Rochester city|217
48|05000|453|Austin city|672
48|19000|113|Dallas city|1200
48|24000|141|El Paso city|577
48|27000|439|Fort Worth city|567
48|35000|201|Houston city|2010
48|58016|085|Plano city|241
48|65000|029|San Antonio city|1200
50|03175|023|Barre city|9
50|10675|007|Burlington city|39
50|61225|021|Rutland city|17
60|01900|010|Aunu'u County|1
60|40500|050|Leasina County|3
72|52431|097|Mayagüez zona urbana|78
72|76770|127|San Juan zona urbana|434
78|10600|010|Christiansted town|3
78|12400|030|Charlotte Amalie town|11)";

// state|code|name|2002 population in thousands
const char* const kConsCities = R"(09|47515|Milford city (balance), Connecticut|52
13|03436|Athens-Clarke County (balance), Georgia|102
13|04204|Augusta-Richmond County (balance), Georgia|195
18|36003|Indianapolis city (balance), Indiana|783
21|48006|Louisville/Jefferson County (balance), Kentucky|556
30|11397|Butte-Silver Bow (balance), Montana|33
47|52006|Nashville-Davidson (balance), Tennessee|546)";

// Commercial regions of Puerto Rico: code|name
const char* const kCommRegions = R"(01|San Juan Commercial Region
02|Ponce Commercial Region
03|Mayaguez Commercial Region)";

// ZIP code ranges: state|first|last|how many
const char* const kZipRanges = R"(06|90001|96162|900
10|19701|19980|60
36|10001|14925|550
48|75001|79999|700
50|05001|05907|90
72|00601|00988|120)";

// Table populations are in thousands, so "4487" gives 4,487,000. An empty or non-numeric cell
// gives 0, because QString::toLongLong returns 0 when it fails.
qint64 thousands(const QString& k) {
    return k.toLongLong() * 1000;
}

struct StateInfo {
    QString name, abbrev;
};

// Maps the two-digit state code to the state's name and postal abbreviation, built once from
// kStates. value() on an unknown code returns empty strings, which would leave a title ending in
// ", " with no state name.
QMap<QString, StateInfo>& stateInfo() {
    static QMap<QString, StateInfo> map = [] {
        QMap<QString, StateInfo> m;
        for (const QStringList& f : tableLines(kStates))
            m.insert(f[0], {f[1], f[2]});
        return m;
    }();
    return map;
}

std::vector<Area> build() {
    // The seed fixes the drawn values only together with the order of the draws. ZIP codes are
    // drawn before the 1997 populations, so adding a ZIP range, or any area with a population,
    // shifts every later value.
    std::mt19937 rng(20021997u);
    // Scales a 2002 population by a per-mille factor from 900 to 995, using truncating integer
    // division. For example, 4,487,000 with a factor of 950 gives 4,262,650.
    auto pop1997 = [&rng](qint64 p2002) {
        std::uniform_int_distribution<int> pct(900, 995);
        return p2002 * pct(rng) / 1000;
    };
    std::vector<Area> out;
    // Running population totals keyed by region, metro-area, combined-area and division code. Each
    // is filled as the rows that feed it are read.
    QMap<QString, qint64> regionPop, cbsaPop, csaPop, divisionPop;
    // Maps a county key (state code plus county code) to its metro area code, which may be empty.
    // Places take their metro area from this map.
    QMap<QString, QString> countyMsa;
    qint64 nationPop = 0;

    for (const QStringList& f : tableLines(kStates)) {
        Area a;
        a.geoId = QStringLiteral("04000US") + f[0];
        a.geoType = QStringLiteral("02");
        a.st = f[0];
        a.title1 = a.title2 = a.title3 = f[1];
        a.pop2002 = thousands(f[3]);
        // The keys follow the state code, so state 50 gets GEO_ST50 and state 56 gets map ST56.
        // These are the two keys that Documents.h names as missing on purpose.
        a.textDef = QStringLiteral("GEO_ST") + f[0];
        a.mapDef = QStringLiteral("ST") + f[0];
        // Island areas and offshore areas have no region, so they are left out of both the region
        // totals and the national total. Only the 51 rows with a region, the states and DC, add to
        // nationPop.
        if (!f[4].isEmpty()) {
            regionPop[f[4]] += a.pop2002;
            nationPop += a.pop2002;
        }
        out.push_back(a);
    }
    {
        // Pushed after the state loop because its population is the sum just accumulated there.
        // Its position in the output is set by the final sort, not by this order.
        Area us;
        us.geoId = QStringLiteral("01000US");
        us.geoType = QStringLiteral("01");
        us.title1 = us.title2 = us.title3 = QStringLiteral("United States");
        us.pop2002 = nationPop;
        us.textDef = QStringLiteral("GEO_US");
        us.mapDef = QStringLiteral("US");
        out.push_back(us);
    }
    {
        // The island areas' group in the trees is titled from this record.
        Area ia;
        // Has no state code, population, text or map. pop2002 stays 0, so pop1997 is 0 too, and
        // the IA suffix keeps this GEO_ID apart from the numeric state ones.
        ia.geoId = QStringLiteral("04000IA");
        ia.geoType = QStringLiteral("02");
        ia.title1 = ia.title2 = ia.title3 = QStringLiteral("Island Areas");
        ia.treeGroup = true;
        out.push_back(ia);
    }
    for (const QStringList& f : tableLines(kRegions)) {
        Area a;
        a.geoId = QStringLiteral("02000US") + f[0];
        a.geoType = QStringLiteral("12");
        // Region 1 becomes "Northeast Region", with the full title "Northeast Region, United
        // States". Its population comes from regionPop, which is keyed by the same one-digit code.
        a.title2 = a.title3 = f[1] + QStringLiteral(" Region");
        a.title1 = a.title2 + QStringLiteral(", United States");
        a.pop2002 = regionPop.value(f[0]);
        a.mapDef = QStringLiteral("REG") + f[0];
        a.textDef = QStringLiteral("GEO_REG") + f[0];
        out.push_back(a);
    }
    for (const QStringList& f : tableLines(kCounties)) {
        Area a;
        // The GEO_ID is 05000US plus the state and county codes, e.g. 05000US06001. Only counties
        // with a metro area add to cbsaPop: metro 31100 gets 9,807,000 + 2,925,000 = 12,732,000
        // from Los Angeles and Orange counties.
        a.geoId = QStringLiteral("05000US") + f[0] + f[1];
        a.geoType = QStringLiteral("03");
        a.st = f[0];
        a.county = f[1];
        a.msa = f[4];
        a.title2 = a.title3 = f[2];
        a.title1 = f[2] + QStringLiteral(", ") + stateInfo().value(f[0]).name;
        a.pop2002 = thousands(f[3]);
        a.mapDef = QStringLiteral("CO") + f[0] + f[1];
        a.textDef = QStringLiteral("GEO_CO") + f[0] + f[1];
        countyMsa.insert(f[0] + f[1], f[4]);
        if (!a.msa.isEmpty())
            cbsaPop[a.msa] += a.pop2002;
        out.push_back(a);
    }
    // Maps each metro area code to its combined area code, which is empty for metro areas outside
    // any combined area.
    QMap<QString, QString> cbsaCsa;
    for (const QStringList& f : tableLines(kCbsas))
        cbsaCsa.insert(f[0], f[3]);
    // Combined-area totals are summed from the metro totals, not from the counties. Area 348 gets
    // 12,732,000 from 31100 plus 3,517,000 from 40140, which is 16,249,000.
    for (auto it = cbsaPop.cbegin(); it != cbsaPop.cend(); ++it)
        if (!cbsaCsa.value(it.key()).isEmpty())
            csaPop[cbsaCsa.value(it.key())] += it.value();
    // Counties carry the combined area of their metro area.
    for (Area& a : out)
        if (a.geoType == QLatin1String("03"))
            a.csa = cbsaCsa.value(a.msa);
    for (const QStringList& f : tableLines(kCbsas)) {
        Area a;
        // Type 08 is a metropolitan area with the prefix 32000US; any other type is micropolitan
        // with 31000US. Only titles ending in ", PR" get a state code (72), so other metro areas
        // keep st empty.
        a.geoId =
            (f[1] == QLatin1String("08") ? QStringLiteral("32000US") : QStringLiteral("31000US")) +
            f[0];
        a.geoType = f[1];
        a.msa = f[0];
        a.csa = f[3];
        a.st = f[2].endsWith(QLatin1String(", PR")) ? QStringLiteral("72") : QString();
        a.title2 = a.title3 = f[2];
        a.title1 =
            f[2] + (f[1] == QLatin1String("08") ? QStringLiteral(" Metropolitan Statistical Area")
                                                : QStringLiteral(" Micropolitan Statistical Area"));
        // A metro area's population is the sum of its counties in kCounties. For example, 41860 is
        // Alameda plus Contra Costa plus San Francisco, which is 3,212,000.
        a.pop2002 = cbsaPop.value(f[0]);
        a.textDef = QStringLiteral("GEO_CBSA") + f[0];
        a.mapDef = QStringLiteral("CBSA") + f[0];
        out.push_back(a);
    }
    // Combined areas get type 07 and take their population from csaPop. As with metro areas, only
    // Puerto Rico titles set st.
    for (const QStringList& f : tableLines(kCsas)) {
        Area a;
        a.geoId = QStringLiteral("33000US") + f[0];
        a.geoType = QStringLiteral("07");
        a.csa = f[0];
        a.st = f[1].endsWith(QLatin1String(", PR")) ? QStringLiteral("72") : QString();
        a.title2 = a.title3 = f[1];
        a.title1 = f[1] + QStringLiteral(" Combined Statistical Area");
        a.pop2002 = csaPop.value(f[0]);
        a.mapDef = QStringLiteral("CSA") + f[0];
        a.textDef = QStringLiteral("GEO_CSA") + f[0];
        out.push_back(a);
    }
    // County populations keyed by state code plus county code, e.g. "48113", so the divisions'
    // county lists can be summed.
    QMap<QString, qint64> countyPop;
    for (const Area& a : out)
        if (a.geoType == QLatin1String("03"))
            countyPop.insert(a.st + a.county, a.pop2002);
    for (const QStringList& f : tableLines(kDivisions)) {
        Area a;
        a.geoId = QStringLiteral("31400US") + f[0];
        a.geoType = QStringLiteral("10");
        a.msa = f[1];
        // A division takes the combined area of its parent metro area.
        a.csa = cbsaCsa.value(f[1]);
        a.st = f[2].endsWith(QLatin1String(", PR")) ? QStringLiteral("72") : QString();
        a.title2 = a.title3 = f[2];
        a.title1 = f[2] + QStringLiteral(" Metropolitan Division");
        // A division's population is the sum of its listed counties, split on single blanks.
        // Division 19124 gets Dallas 2,284,000 + Collin 556,000 = 2,840,000. A code not found in
        // countyPop adds 0.
        for (const QString& c : f[3].split(QLatin1Char(' ')))
            a.pop2002 += countyPop.value(c);
        a.mapDef = QStringLiteral("MD") + f[0];
        a.textDef = QStringLiteral("GEO_MD") + f[0];
        out.push_back(a);
    }
    for (const QStringList& f : tableLines(kPlaces)) {
        const QString state = stateInfo().value(f[0]).name;
        Area a;
        // Each place gives two areas with the same titles and population: the place itself
        // (E6000US + state + place) and the place within its county (E6500US + state + county +
        // place). Anaheim gives E6000US0602000 and E6500US0605902000.
        a.geoId = QStringLiteral("E6000US") + f[0] + f[1];
        a.geoType = QStringLiteral("05");
        a.st = f[0];
        a.county = f[2];
        // The place takes its county's metro area, so Anaheim in county 059 gets 31100. Places
        // never get a combined area.
        a.msa = countyMsa.value(f[0] + f[2]);
        a.title2 = a.title3 = f[3];
        a.title1 = f[3] + QStringLiteral(", ") + state;
        a.pop2002 = thousands(f[4]);
        out.push_back(a);
        // Copied after the push so the second record repeats every field; only the GEO_ID and type
        // are changed.
        Area inCounty = a;
        inCounty.geoId = QStringLiteral("E6500US") + f[0] + f[2] + f[1];
        inCounty.geoType = QStringLiteral("06");
        out.push_back(inCounty);
    }
    for (const QStringList& f : tableLines(kConsCities)) {
        Area a;
        a.geoId = QStringLiteral("17000US") + f[0] + f[1];
        a.geoType = QStringLiteral("04");
        a.st = f[0];
        a.title1 = f[2];
        // title1 keeps the state. The shorter titles are cut at the first ", ", so "Milford city
        // (balance), Connecticut" becomes "Milford city (balance)".
        a.title2 = a.title3 = f[2].section(QStringLiteral(", "), 0, 0);
        a.pop2002 = thousands(f[3]);
        out.push_back(a);
    }
    for (const QStringList& f : tableLines(kCommRegions)) {
        Area a;
        // The GEO_ID is E2000US72 plus the region's two-digit code. Commercial regions have no
        // population, so their 1997 population is also 0.
        a.geoId = QStringLiteral("E2000US72") + f[0];
        a.geoType = QStringLiteral("13");
        a.st = QStringLiteral("72");
        a.title2 = a.title3 = f[1];
        a.title1 = f[1] + QStringLiteral(", Puerto Rico");
        out.push_back(a);
    }
    for (const QStringList& f : tableLines(kZipRanges)) {
        // Spreads count codes over the range first..last. The step is (last - first) / count, and
        // code i is drawn from [first + i*step, first + (i + 0.999)*step) and then truncated. For
        // Delaware, 19701..19980 with 60 codes gives a step of 4.65, so the first code falls in
        // 19701..19705.
        const int first = f[1].toInt(), last = f[2].toInt(), count = f[3].toInt();
        const double step = double(last - first) / count;
        std::uniform_real_distribution<double> within(0.0, 0.999);
        std::uniform_int_distribution<int> people(300, 62000);
        int previous = first - 1;
        for (int i = 0; i < count; ++i) {
            int zip = first + int((i + within(rng)) * step);
            // Truncation can repeat or fall below the previous code. Raising the code to previous
            // + 1 keeps each state's codes strictly increasing and so distinct.
            if (zip <= previous)
                zip = previous + 1;
            previous = zip;
            // Codes are zero-padded to five digits, so 5001 in Vermont becomes "05001".
            const QString code = QStringLiteral("%1").arg(zip, 5, 10, QLatin1Char('0'));
            Area a;
            a.geoId = QStringLiteral("86000US") + code;
            a.geoType = QStringLiteral("14");
            a.st = f[0];
            a.title2 = a.title3 = QStringLiteral("ZIP Code ") + code;
            a.title1 = a.title3 + QStringLiteral(", ") + stateInfo().value(f[0]).name;
            // Each ZIP population is drawn on its own, from 300 to 62,000, and is not tied to the
            // state's total.
            a.pop2002 = people(rng);
            out.push_back(a);
        }
    }
    // Draws a 1997 population for each area that has a 2002 population, in output order. Areas
    // with zero population draw nothing and stay at 0.
    for (Area& a : out)
        a.pop1997 = a.pop2002 ? pop1997(a.pop2002) : 0;
    // Plain string order on GEO_ID. "04000IA" sorts before "04000US01" because 'I' comes before
    // 'U', and the E-prefixed place and commercial-region IDs sort after all IDs that start with a
    // digit.
    std::sort(out.begin(), out.end(),
              [](const Area& x, const Area& y) { return x.geoId < y.geoId; });
    return out;
}

}  // namespace

// Built on the first call. The vector is never changed afterwards, so pointers and references into
// it stay valid for the life of the program.
const std::vector<Area>& areas() {
    static const std::vector<Area> list = build();
    return list;
}

// Linear scan with an exact string match, so "03" matches but "3" does not. The pointers point
// into the cached vector and keep its GEO_ID order. An unknown type gives an empty vector.
std::vector<const Area*> areasOfType(const QString& geoType) {
    std::vector<const Area*> out;
    for (const Area& a : areas())
        if (a.geoType == geoType)
            out.push_back(&a);
    return out;
}

// Thirteen types in code order; "11" has no entry, and build() never assigns it. Types 08 and 09
// come from the metro-area table's type column; build() sets all the others itself.
const std::vector<std::pair<QString, QString>>& geoTypeTitles() {
    static const std::vector<std::pair<QString, QString>> list{
        {"01", "United States"},
        {"02", "States"},
        {"03", "Counties"},
        {"04", "Consolidated Cities"},
        {"05", "Places"},
        {"06", "Places within Counties"},
        {"07", "Combined Statistical Areas"},
        {"08", "Metropolitan Statistical Areas"},
        {"09", "Micropolitan Statistical Areas"},
        {"10", "Metropolitan Divisions"},
        {"12", "Regions"},
        {"13", "Commercial Regions"},
        {"14", "ZIP Code Areas"}};
    return list;
}

// An unknown or empty code gives "XX". The abbreviation is the table column as written, so "69"
// gives "NMI" and "81" gives "Atl OA", not always two letters.
QString stateAbbrev(const QString& st) {
    const auto it = stateInfo().constFind(st);
    return it == stateInfo().cend() ? QStringLiteral("XX") : it->abbrev;
}

}  // namespace sample
