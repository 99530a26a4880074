/*
 * Builds the 2002 and 1997 NAICS code lists from embedded "code|title" tables. makeIndustry()
 * turns each line into an Industry and works out its level, parent and sector from the code alone.
 * The 2002 list is the sector table plus all 2002 detail rows. The 1997 list reuses the sector
 * table, keeps only the 2002 detail rows not marked "*", and adds the rows that exist only in
 * 1997. Both lists are built once into function-local statics and sorted by code, alongside fixed
 * lists of covered sectors and sector flag columns.
 */
#include "Naics.h"

#include "Table.h"

#include <algorithm>
#include <functional>

namespace sample {
namespace {

// Sector titles of the 2002 edition.
const char* const kSectors = R"(00|Total for all sectors
11|Agriculture, Forestry, Fishing and Hunting
21|Mining
22|Utilities
23|Construction
31-33|Manufacturing
42|Wholesale Trade
44-45|Retail Trade
48-49|Transportation and Warehousing
51|Information
52|Finance and Insurance
53|Real Estate and Rental and Leasing
54|Professional, Scientific, and Technical Services
55|Management of Companies and Enterprises
56|Administrative and Support and Waste Management and Remediation Services
61|Educational Services
62|Health Care and Social Assistance
71|Arts, Entertainment, and Recreation
72|Accommodation and Food Services
81|Other Services (except Public Administration))";

// Detail of the covered sectors, 2002 edition, with seven- and eight-digit detail for one
// industry. Codes marked "*" are not in the 1997 edition.
const char* const kDetail2002 = R"(236|Construction of Buildings*
2361|Residential Building Construction*
23611|Residential Building Construction*
236115|New Single-Family Housing Construction (except Operative Builders)*
236116|New Multifamily Housing Construction (except Operative Builders)*
236117|New Housing Operative Builders*
236118|Residential Remodelers*
2362|Nonresidential Building Construction*
23621|Industrial Building Construction*
236210|Industrial Building Construction*
23622|Commercial and Institutional Building Construction*
236220|Commercial and Institutional Building Construction*
237|Heavy and Civil Engineering Construction*
2371|Utility System Construction*
23711|Water and Sewer Line and Related Structures Construction*
237110|Water and Sewer Line and Related Structures Construction*
23712|Oil and Gas Pipeline and Related Structures Construction*
237120|Oil and Gas Pipeline and Related Structures Construction*
23713|Power and Communication Line and Related Structures Construction*
237130|Power and Communication Line and Related Structures Construction*
2373|Highway, Street, and Bridge Construction*
23731|Highway, Street, and Bridge Construction*
237310|Highway, Street, and Bridge Construction*
238|Specialty Trade Contractors*
2381|Foundation, Structure, and Building Exterior Contractors*
23811|Poured Concrete Foundation and Structure Contractors*
238110|Poured Concrete Foundation and Structure Contractors*
23816|Roofing Contractors*
238160|Roofing Contractors*
2382|Building Equipment Contractors*
23821|Electrical Contractors*
238210|Electrical Contractors*
23822|Plumbing, Heating, and Air-Conditioning Contractors*
238220|Plumbing, Heating, and Air-Conditioning Contractors*
2383|Building Finishing Contractors*
23831|Drywall and Insulation Contractors*
238310|Drywall and Insulation Contractors*
23832|Painting and Wall Covering Contractors*
238320|Painting and Wall Covering Contractors*
311|Food Manufacturing
3111|Animal Food Manufacturing
31111|Animal Food Manufacturing
311111|Dog and Cat Food Manufacturing
311119|Other Animal Food Manufacturing
3118|Bakeries and Tortilla Manufacturing
31181|Bread and Bakery Product Manufacturing
311811|Retail Bakeries
3118111|Retail Bakeries, Bread and Rolls*
31181111|Retail Bakeries, White Pan Bread*
31181112|Retail Bakeries, Specialty Breads and Rolls*
3118112|Retail Bakeries, Cakes and Pastries*
311812|Commercial Bakeries
311813|Frozen Cakes, Pies, and Other Pastries Manufacturing
31183|Tortilla Manufacturing
311830|Tortilla Manufacturing
323|Printing and Related Support Activities
3231|Printing and Related Support Activities
32311|Printing
323110|Commercial Lithographic Printing
323111|Commercial Gravure Printing
32312|Support Activities for Printing
323121|Tradebinding and Related Work
323122|Prepress Services
332|Fabricated Metal Product Manufacturing
3327|Machine Shops; Turned Product; and Screw, Nut, and Bolt Manufacturing
33271|Machine Shops
332710|Machine Shops
33272|Turned Product and Screw, Nut, and Bolt Manufacturing
332721|Precision Turned Product Manufacturing
332722|Bolt, Nut, Screw, Rivet, and Washer Manufacturing
334|Computer and Electronic Product Manufacturing
3341|Computer and Peripheral Equipment Manufacturing
33411|Computer and Peripheral Equipment Manufacturing
334111|Electronic Computer Manufacturing
334112|Computer Storage Device Manufacturing
3344|Semiconductor and Other Electronic Component Manufacturing
33441|Semiconductor and Other Electronic Component Manufacturing
334412|Bare Printed Circuit Board Manufacturing
334413|Semiconductor and Related Device Manufacturing
336|Transportation Equipment Manufacturing
3361|Motor Vehicle Manufacturing
33611|Automobile and Light Duty Motor Vehicle Manufacturing
336111|Automobile Manufacturing
336112|Light Truck and Utility Vehicle Manufacturing
423|Merchant Wholesalers, Durable Goods*
4231|Motor Vehicle and Motor Vehicle Parts and Supplies Merchant Wholesalers*
42311|Automobile and Other Motor Vehicle Merchant Wholesalers*
423110|Automobile and Other Motor Vehicle Merchant Wholesalers*
42312|Motor Vehicle Supplies and New Parts Merchant Wholesalers*
423120|Motor Vehicle Supplies and New Parts Merchant Wholesalers*
4234|Professional and Commercial Equipment and Supplies Merchant Wholesalers*
42343|Computer and Computer Peripheral Equipment and Software Merchant Wholesalers*
423430|Computer and Computer Peripheral Equipment and Software Merchant Wholesalers*
4238|Machinery, Equipment, and Supplies Merchant Wholesalers*
42381|Construction and Mining (except Oil Well) Machinery and Equipment Merchant Wholesalers*
423810|Construction and Mining (except Oil Well) Machinery and Equipment Merchant Wholesalers*
424|Merchant Wholesalers, Nondurable Goods*
4244|Grocery and Related Product Merchant Wholesalers*
42441|General Line Grocery Merchant Wholesalers*
424410|General Line Grocery Merchant Wholesalers*
42447|Meat and Meat Product Merchant Wholesalers*
424470|Meat and Meat Product Merchant Wholesalers*
4247|Petroleum and Petroleum Products Merchant Wholesalers*
42471|Petroleum Bulk Stations and Terminals*
424710|Petroleum Bulk Stations and Terminals*
425|Wholesale Electronic Markets and Agents and Brokers*
4251|Wholesale Electronic Markets and Agents and Brokers*
42511|Business to Business Electronic Markets*
425110|Business to Business Electronic Markets*
42512|Wholesale Trade Agents and Brokers*
425120|Wholesale Trade Agents and Brokers*
441|Motor Vehicle and Parts Dealers
4411|Automobile Dealers
44111|New Car Dealers
441110|New Car Dealers
44112|Used Car Dealers
441120|Used Car Dealers
4413|Automotive Parts, Accessories, and Tire Stores
44131|Automotive Parts and Accessories Stores
441310|Automotive Parts and Accessories Stores
44132|Tire Dealers
441320|Tire Dealers
445|Food and Beverage Stores
4451|Grocery Stores
44511|Supermarkets and Other Grocery (except Convenience) Stores
445110|Supermarkets and Other Grocery (except Convenience) Stores
44512|Convenience Stores
445120|Convenience Stores
4453|Beer, Wine, and Liquor Stores
44531|Beer, Wine, and Liquor Stores
445310|Beer, Wine, and Liquor Stores
448|Clothing and Clothing Accessories Stores
4481|Clothing Stores
44811|Men's Clothing Stores
448110|Men's Clothing Stores
44812|Women's Clothing Stores
448120|Women's Clothing Stores
44814|Family Clothing Stores
448140|Family Clothing Stores
452|General Merchandise Stores
4521|Department Stores
45211|Department Stores
452111|Department Stores (except Discount Department Stores)*
452112|Discount Department Stores*
4529|Other General Merchandise Stores
45291|Warehouse Clubs and Supercenters
452910|Warehouse Clubs and Supercenters
454|Nonstore Retailers
4541|Electronic Shopping and Mail-Order Houses
45411|Electronic Shopping and Mail-Order Houses
454111|Electronic Shopping*
454112|Electronic Auctions*
454113|Mail-Order Houses*
541|Professional, Scientific, and Technical Services
5411|Legal Services
54111|Offices of Lawyers
541110|Offices of Lawyers
54119|Other Legal Services
541191|Title Abstract and Settlement Offices
541199|All Other Legal Services
5412|Accounting, Tax Preparation, Bookkeeping, and Payroll Services
54121|Accounting, Tax Preparation, Bookkeeping, and Payroll Services
541211|Offices of Certified Public Accountants
541213|Tax Preparation Services
541214|Payroll Services
541219|Other Accounting Services
5413|Architectural, Engineering, and Related Services
54131|Architectural Services
541310|Architectural Services
54133|Engineering Services
541330|Engineering Services
5415|Computer Systems Design and Related Services
54151|Computer Systems Design and Related Services
541511|Custom Computer Programming Services
541512|Computer Systems Design Services
541513|Computer Facilities Management Services
541519|Other Computer Related Services
5418|Advertising and Related Services
54181|Advertising Agencies
541810|Advertising Agencies
721|Accommodation
7211|Traveler Accommodation
72111|Hotels (except Casino Hotels) and Motels
721110|Hotels (except Casino Hotels) and Motels
72112|Casino Hotels
721120|Casino Hotels
72119|Other Traveler Accommodation
721191|Bed-and-Breakfast Inns
721199|All Other Traveler Accommodation
7212|RV (Recreational Vehicle) Parks and Recreational Camps
72121|RV (Recreational Vehicle) Parks and Recreational Camps
721211|RV (Recreational Vehicle) Parks and Campgrounds
721214|Recreational and Vacation Camps (except Campgrounds)
722|Food Services and Drinking Places
7221|Full-Service Restaurants
72211|Full-Service Restaurants
722110|Full-Service Restaurants
7222|Limited-Service Eating Places
72221|Limited-Service Eating Places
722211|Limited-Service Restaurants
722212|Cafeterias
722213|Snack and Nonalcoholic Beverage Bars
7223|Special Food Services
72231|Food Service Contractors
722310|Food Service Contractors
72232|Caterers
722320|Caterers
7224|Drinking Places (Alcoholic Beverages)
72241|Drinking Places (Alcoholic Beverages)
722410|Drinking Places (Alcoholic Beverages)
811|Repair and Maintenance
8111|Automotive Repair and Maintenance
81111|Automotive Mechanical and Electrical Repair and Maintenance
811111|General Automotive Repair
811112|Automotive Exhaust System Repair
811118|Other Automotive Mechanical and Electrical Repair and Maintenance
81112|Automotive Body, Paint, Interior, and Glass Repair
811121|Automotive Body, Paint, and Interior Repair and Maintenance
811122|Automotive Glass Replacement Shops
812|Personal and Laundry Services
8121|Personal Care Services
81211|Hair, Nail, and Skin Care Services
812111|Barber Shops
812112|Beauty Salons
812113|Nail Salons
8123|Drycleaning and Laundry Services
81231|Coin-Operated Laundries and Drycleaners
812310|Coin-Operated Laundries and Drycleaners
81232|Drycleaning and Laundry Services (except Coin-Operated)
812320|Drycleaning and Laundry Services (except Coin-Operated)
813|Religious, Grantmaking, Civic, Professional, and Similar Organizations
8139|Business, Professional, Labor, Political, and Similar Organizations
81391|Business Associations
813910|Business Associations)";

// Codes of the 1997 edition that the 2002 edition replaced.
const char* const kDetail1997Only = R"(233|Building, Developing, and General Contracting
2332|Residential Building Construction
23321|Single Family Housing Construction
233210|Single Family Housing Construction
23322|Multifamily Housing Construction
233220|Multifamily Housing Construction
234|Heavy Construction
2341|Highway, Street, Bridge, and Tunnel Construction
23411|Highway and Street Construction
234110|Highway and Street Construction
23412|Bridge and Tunnel Construction
234120|Bridge and Tunnel Construction
235|Special Trade Contractors
2351|Plumbing, Heating, and Air-Conditioning Contractors
23511|Plumbing, Heating, and Air-Conditioning Contractors
235110|Plumbing, Heating, and Air-Conditioning Contractors
2353|Electrical Contractors
23531|Electrical Contractors
235310|Electrical Contractors
421|Wholesale Trade, Durable Goods
4211|Motor Vehicle and Motor Vehicle Parts and Supplies Wholesalers
42111|Automobile and Other Motor Vehicle Wholesalers
421110|Automobile and Other Motor Vehicle Wholesalers
42112|Motor Vehicle Supplies and New Parts Wholesalers
421120|Motor Vehicle Supplies and New Parts Wholesalers
422|Wholesale Trade, Nondurable Goods
4224|Grocery and Related Products Wholesalers
42241|General Line Grocery Wholesalers
422410|General Line Grocery Wholesalers
452110|Department Stores
454110|Electronic Shopping and Mail-Order Houses)";

// Maps a two-digit prefix to the sector code as kSectors writes it, so a three-digit code's parent
// matches a sector row. "32" and "33" give "31-33", "45" gives "44-45", "49" gives "48-49", and
// "23" stays "23".
QString sectorRange(const QString& twoDigits) {
    if (twoDigits == QLatin1String("31") || twoDigits == QLatin1String("32") ||
        twoDigits == QLatin1String("33"))
        return QStringLiteral("31-33");
    if (twoDigits == QLatin1String("44") || twoDigits == QLatin1String("45"))
        return QStringLiteral("44-45");
    if (twoDigits == QLatin1String("48") || twoDigits == QLatin1String("49"))
        return QStringLiteral("48-49");
    return twoDigits;
}

// The hierarchy comes from the code's text alone. A parent exists in a list only if one of the
// tables feeding that list has a row for it.
Industry makeIndustry(const QString& code, const QString& title) {
    Industry ind;
    ind.code = code;
    ind.title = title;
    // Sector rows such as "00", "11" and "31-33" get level 2 and no parent. Any longer code takes
    // its length as its level, so "3118111" is level 7 and "31181111" is level 8.
    if (code.size() <= 2 || code.contains(QLatin1Char('-'))) {
        ind.level = 2;
    } else {
        ind.level = int(code.size());
        // A parent normally drops the last digit, so "31181111" sits under "3118111". Three-digit
        // codes go under their sector row instead: "311" under "31-33" and "423" under "42".
        ind.parent = ind.level == 3 ? sectorRange(code.left(2)) : code.left(code.size() - 1);
    }
    // The sector is always the single two-digit form: "452111" gives "44", and the range "31-33"
    // gives "31".
    ind.sector = code == QLatin1String("00") ? QStringLiteral("00") : sectorOfCode(code);
    return ind;
}

// Parses "code|title" lines; `marked` receives whether the title ended in "*".
void parse(const char* text, const std::function<void(Industry, bool)>& take) {
    for (const QStringList& f : tableLines(text)) {
        QString title = f[1];
        // A trailing "*" is only a marker and is removed from the title. "Residential Remodelers*"
        // is passed on as "Residential Remodelers" with marked set to true.
        const bool marked = title.endsWith(QLatin1Char('*'));
        if (marked)
            title.chop(1);
        // Lines are handed to the callback in table order. The callback decides what to keep, and
        // the lists are sorted afterwards.
        take(makeIndustry(f[0], title), marked);
    }
}

// Sorted by code, which is the order the dictionary lists them in.
void sortByCode(std::vector<Industry>& list) {
    // Code-unit order puts a prefix before its extensions and '-' before digits, so parents come
    // before their children, depth first. For example, "31-33" precedes "311", "3111", "31111" and
    // "311111", and "3118111" precedes "31181111", which precedes "3118112".
    std::sort(list.begin(), list.end(),
              [](const Industry& a, const Industry& b) { return a.code < b.code; });
}

}  // namespace

QString sectorOfCode(const QString& code) {
    // Folds the second and third prefixes of ranged sectors onto the first. "336111" gives "31",
    // "45" codes give "44" and "49" codes give "48". Any other prefix is returned unchanged,
    // including "00".
    const QString two = code.left(2);
    if (two == QLatin1String("32") || two == QLatin1String("33"))
        return QStringLiteral("31");
    if (two == QLatin1String("45"))
        return QStringLiteral("44");
    if (two == QLatin1String("49"))
        return QStringLiteral("48");
    return two;
}

const QStringList& coveredSectors() {
    // Sectors in the single-code form that sectorOfCode() returns. Every detail row of both tables
    // falls in one of these seven sectors.
    static const QStringList s{"23", "31", "42", "44", "54", "72", "81"};
    return s;
}

const QStringList& sectorFlagColumns() {
    // Eighteen names, one for each sector row of kSectors except "00" and "11". A ranged sector is
    // named after its first code, e.g. SECTOR31 for 31-33.
    static const QStringList s{"SECTOR21", "SECTOR22", "SECTOR23", "SECTOR31", "SECTOR42",
                               "SECTOR44", "SECTOR48", "SECTOR51", "SECTOR52", "SECTOR53",
                               "SECTOR54", "SECTOR55", "SECTOR56", "SECTOR61", "SECTOR62",
                               "SECTOR71", "SECTOR72", "SECTOR81"};
    return s;
}

const std::vector<Industry>& naics2002() {
    static const std::vector<Industry> list = [] {
        std::vector<Industry> l;
        // The marker flag is ignored here, so every 2002 code is kept. Both tables are appended
        // before a single sort.
        auto add = [&l](Industry i, bool) { l.push_back(std::move(i)); };
        parse(kSectors, add);
        parse(kDetail2002, add);
        sortByCode(l);
        return l;
    }();
    return list;
}

const std::vector<Industry>& naics1997() {
    static const std::vector<Industry> list = [] {
        std::vector<Industry> l;
        auto add = [&l](Industry i, bool) { l.push_back(std::move(i)); };
        parse(kSectors, add);
        // Starred rows are new in 2002 and are left out; unstarred rows belong to both editions.
        // So 236 is dropped and 233 comes from kDetail1997Only. The starred 452111 and 452112 give
        // way to 452110, whose parent is the shared 45211.
        parse(kDetail2002, [&l](Industry i, bool new2002) {
            if (!new2002)
                l.push_back(std::move(i));
        });
        // None of the 1997-only codes repeats an unstarred 2002 code, so the merge adds no
        // duplicates. Their parents, such as "23", "42", "45211" and "45411", are all in the
        // merged list.
        parse(kDetail1997Only, add);
        // The one sort interleaves the 1997-only rows with the shared ones, so "233" and its
        // children land between "23" and "311".
        sortByCode(l);
        return l;
    }();
    return list;
}

}  // namespace sample
