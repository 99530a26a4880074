/*
 * Turns the pipe-separated product table below into Product records, built once on the first call
 * to products() and then returned sorted by code. Each line carries nine fields in the order its
 * header comment gives. Child lines name their parent code, and the broad-line flag marks top
 * entries. The sector column is not stored in the table; it comes from the first industry a line
 * lists, folded to a sector by sectorOf.
 */
#include "Products.h"

#include "Table.h"

#include <algorithm>

namespace sample {
namespace {

// code|title|kind|level|broad line|parent|industries|island areas|unit
const char* const kProducts = R"(311111|Dog and cat food|COMMLINE|6|0||311111||
3111111|Dog and cat food, canned|COMMLINE|7|0|311111|311111||LBS
3111111101|Dog food, canned, in metal containers|COMMLINE|10|0|3111111|311111||LBS
3111113|Dog and cat food, dry|COMMLINE|7|0|311111|311111||LBS
31111131|Dog and cat food, dry, in bags of 20 pounds or more|COMMLINE|8|0|3111113|311111||LBS
3118|Bakery products, all kinds|COMMLINE|4|0||311811||
311811|Retail bakery products|COMMLINE|6|0||311811||
3118111|Bread, made in retail bakeries|COMMLINE|7|0|311811|311811||LBS
3118113|Cakes and pastries, made in retail bakeries|COMMLINE|7|0|311811|311811||LBS
323110|Commercial lithographic printing|COMMLINE|6|0||323110||
3231101|Advertising printing, lithographic|COMMLINE|7|0|323110|323110||
3231103|Magazine and periodical printing, lithographic|COMMLINE|7|0|323110|323110||
332710|Machine shop services|COMMLINE|6|0||332710||
3327101|Machine shop jobbing and repair work|COMMLINE|7|0|332710|332710||
334111|Electronic computers|COMMLINE|6|0||334111||
3341111|Host computers, multiuser|COMMLINE|7|0|334111|334111||NO
3341113|Personal computers and workstations|COMMLINE|7|0|334111|334111||NO
3341113101|Laptop and notebook computers|COMMLINE|10|0|3341113|334111||NO
336111|Automobiles|COMMLINE|6|0||336111||
3361111|Passenger cars, complete|COMMLINE|7|0|336111|336111||NO
30100|Automotive vehicles, parts, and supplies|COMMLINE|5|1||423110 423120||
3010010|New automobiles and light trucks|COMMLINE|7|0|30100|423110||
3010030|Automotive parts and supplies|COMMLINE|7|0|30100|423120||
30200|Computers, peripherals, and software|COMMLINE|5|1||423430||
30300|Construction and mining machinery|COMMLINE|5|1||423810||
30400|Groceries and related products|COMMLINE|5|1||424410 424470||
3040010|Fresh and frozen meat|COMMLINE|7|0|30400|424470||
3040020|Canned and packaged foods|COMMLINE|7|0|30400|424410||
30500|Petroleum and petroleum products|COMMLINE|5|1||424710||
3050010|Gasoline|COMMLINE|7|0|30500|424710||
30600|Commissions on sales arranged for others|COMMLINE|5|1||425110 425120||
20100|Groceries and other foods for human consumption off the premises|MRCHLINE|5|1||445110 445120 452910|1|
2010010|Packaged groceries|MRCHLINE|7|0|20100|445110 445120||
2010020|Fresh meats, poultry, and seafood|MRCHLINE|7|0|20100|445110||
20300|Packaged liquor, wine, and beer|MRCHLINE|5|1||445120 445310||
20400|Men's wear|MRCHLINE|5|1||448110 448140 452111||
20500|Women's, juniors', and misses' wear|MRCHLINE|5|1||448120 448140 452111||
20700|Cars, trucks, and other powered transportation vehicles|MRCHLINE|5|1||441110 441120|1|
2070010|New cars|MRCHLINE|7|0|20700|441110||
2070020|Used cars|MRCHLINE|7|0|20700|441120||
20800|Automotive tires, batteries, parts, and accessories|MRCHLINE|5|1||441310 441320||
20900|Computer hardware, software, and supplies|MRCHLINE|5|1||452112 454111 454113||
40100|Legal services|REVLINE|5|1||541110 541191 541199||
4010010|Criminal law services|REVLINE|7|0|40100|541110||
4010020|Real estate law services|REVLINE|7|0|40100|541110 541191||
40200|Accounting and auditing services|REVLINE|5|1||541211 541219||
40300|Tax preparation services|REVLINE|5|1||541211 541213||
40400|Payroll services|REVLINE|5|1||541214||
40500|Architectural services|REVLINE|5|1||541310||
40600|Engineering services|REVLINE|5|1||541330||
40700|Custom computer programming services|REVLINE|5|1||541511||
40800|Computer systems design services|REVLINE|5|1||541512 541519||
40900|Advertising services|REVLINE|5|1||541810||
41000|Room or unit accommodations|REVLINE|5|1||721110 721120 721191|1|
41100|Meals and nonalcoholic beverages|REVLINE|5|1||722110 722211 722320|1|
4110010|Meals served at full-service restaurants|REVLINE|7|0|41100|722110||
41200|Alcoholic beverages served for consumption on the premises|REVLINE|5|1||722110 722410||
41300|Automotive repair and maintenance services|REVLINE|5|1||811111 811112 811118 811121||
41400|Hair care services|REVLINE|5|1||812111 812112||
41500|Drycleaning and laundry services|REVLINE|5|1||812310 812320||
41600|Membership dues|REVLINE|5|1||813910||)";

// Folds the first two digits of an industry code: "334111" gives "31", "452112" gives "44", and
// "541110" stays "54". An empty code gives an empty sector.
QString sectorOf(const QString& industry) {
    const QString two = industry.left(2);
    if (two == QLatin1String("32") || two == QLatin1String("33"))
        return QStringLiteral("31");
    if (two == QLatin1String("45"))
        return QStringLiteral("44");
    return two;
}

}  // namespace

const std::vector<Product>& products() {
    // The lambda runs once, at the first call; the function-local static keeps that result, and
    // every later call returns the same vector.
    static const std::vector<Product> list = [] {
        std::vector<Product> l;
        // Each line must have nine fields (eight bars) because the indexing below does no bounds
        // check; empty fields between bars still count, as in "311111|Dog and cat
        // food|COMMLINE|6|0||311111||".
        for (const QStringList& f : tableLines(kProducts)) {
            Product p;
            p.code = f[0];
            p.title = f[1];
            p.kind = f[2];
            p.level = f[3];
            p.blFlag = f[4];
            p.parent = f[5];
            // Industries are separated by single spaces; SkipEmptyParts turns an empty field into
            // an empty list and ignores doubled spaces.
            p.industries = f[6].split(QLatin1Char(' '), Qt::SkipEmptyParts);
            // Only the first industry decides the sector: "20900" lists 452112 first, so it lands
            // in "44".
            p.sector = sectorOf(p.industries.value(0));
            // Only the exact text "1" sets the flag; an empty field gives false.
            p.islandAreas = f[7] == QLatin1String("1");
            p.unit = f[8];
            l.push_back(p);
        }
        // Codes compare as strings, so a parent sorts just before its longer children: "30100" <
        // "3010010" < "3010030" < "30200", and "3118" comes before "311811".
        std::sort(l.begin(), l.end(),
                  [](const Product& a, const Product& b) { return a.code < b.code; });
        return l;
    }();
    return list;
}

}  // namespace sample
