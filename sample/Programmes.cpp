/*
 * Holds the fixed reference lists of the disc: programmes, sector instruments, publication series
 * and contacts. Each list is a function-local static built once and returned by reference.
 * programmeName and sectorTitle search their list in order and return the code they were given
 * when nothing matches.
 */
#include "Programmes.h"

namespace sample {

// Entries are listed in code order; programmeName scans this vector.
const std::vector<Programme>& programmes() {
    static const std::vector<Programme> list{
        {"IA", "Orvane",
         "Statistics for the island areas: establishments, sales and payroll by industry for "
         "each island area, its municipios and commercial regions."},
        {"KS", "Kestrum",
         "Counts and sales of firms by the gender, ethnicity and race of their owners."},
        {"PL", "Velmar Product Lines",
         "Sales of establishments by product line, for manufactured products, wholesale "
         "commodities, retail merchandise and service revenue."},
        {"VL", "Velmar",
         "The five-yearly profile of the economy: establishments, employment, payroll and "
         "sales by industry for the nation, states, metropolitan areas, counties, places and "
         "ZIP codes."},
        {"ZQ", "Zenquist",
         "Businesses without paid employees: establishments and receipts by industry and "
         "area."}};
    return list;
}

// Linear search; the first matching code wins. An unknown code comes back unchanged, so
// programmeName("XX") returns "XX", which can't be told apart from a real name.
QString programmeName(const QString& code) {
    for (const Programme& p : programmes())
        if (p.code == code)
            return p.name;
    return code;
}

// "00" for all sectors comes first, then the sector columns in ascending order, 19 pairs in all;
// the range sectors appear under their folded columns, so "31" stands for 31-33, "44" for 44-45
// and "48" for 48-49.
const std::vector<std::pair<QString, QString>>& sectorInstruments() {
    static const std::vector<std::pair<QString, QString>> list{
        {"00", "All Sectors"},
        {"21", "Mining"},
        {"22", "Utilities"},
        {"23", "Construction"},
        {"31", "Manufacturing"},
        {"42", "Wholesale Trade"},
        {"44", "Retail Trade"},
        {"48", "Transportation and Warehousing"},
        {"51", "Information"},
        {"52", "Finance and Insurance"},
        {"53", "Real Estate and Rental and Leasing"},
        {"54", "Professional, Scientific, and Technical Services"},
        {"55", "Management of Companies and Enterprises"},
        {"56", "Administrative and Support and Waste Management and Remediation Services"},
        {"61", "Educational Services"},
        {"62", "Health Care and Social Assistance"},
        {"71", "Arts, Entertainment, and Recreation"},
        {"72", "Accommodation and Food Services"},
        {"81", "Other Services (except Public Administration)"}};
    return list;
}

// Same fallback as programmeName: a sector not in the list returns its own code.
QString sectorTitle(const QString& sector) {
    for (const auto& [code, name] : sectorInstruments())
        if (code == sector)
            return name;
    return sector;
}

// Two-letter series codes in alphabetical order, each paired with its long title.
const std::vector<std::pair<QString, QString>>& publicationSeries() {
    static const std::vector<std::pair<QString, QString>> list{
        {"CS", "Comparative Statistics"},
        {"GA", "Geographic Area Series"},
        {"IA", "Island Areas Series"},
        {"IS", "Industry Series"},
        {"NE", "Zenquist Series"},
        {"OS", "Kestrum Series"},
        {"SL", "Subject Series: Product Lines"},
        {"SS", "Subject Series"},
        {"ZC", "ZIP Code Statistics"}};
    return list;
}

// Aggregate initialisation fills Contact in declaration order (program, instname, orgname, email,
// faxnum, phonenum), so the first number in each entry goes to faxnum and the second to phonenum.
const std::vector<Contact>& contacts() {
    static const std::vector<Contact> list{
        {"VL", "Velmar", "Velmar Staff, Harnwick Statistical Office", "velmar@harnwick.example",
         "555-0100", "555-0101"},
        {"KS", "Kestrum", "Kestrum Branch", "kestrum.owners@harnwick.example", "555-0110",
         "555-0111"},
        {"PL", "Velmar Product Lines", "Products and Services Branch",
         "product.lines@harnwick.example", "555-0120", "555-0121"},
        {"ZQ", "Zenquist", "Zenquist Branch", "zenquist@harnwick.example", "555-0130", "555-0131"},
        {"IA", "Orvane", "Orvane Branch", "orvane@harnwick.example", "555-0140", "555-0141"}};
    return list;
}

}  // namespace sample
