/*
 * Builds the HTML reference and help pages as Document records and writes them to disk, together
 * with state description texts, one-page PDF maps, the two help-topic databases and the error page
 * fragments. referencePages gathers the index, programme, file, industry, geography and
 * reference-root pages in that order, and writePages wraps each body with page() and stores it
 * under base, dir and file. Links between pages are relative paths such as "../index.htm" and
 * "../Files/", so they work only when the pages keep the folder layout given by their dir fields.
 */
#include "Documents.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QMap>
#include <QSet>
#include <QTextStream>
#include <stdexcept>
#include <tuple>

#include "DataFiles.h"
#include "DatabaseWriter.h"
#include "Geography.h"
#include "Naics.h"
#include "Programmes.h"

namespace sample {
namespace {

QString esc(const QString& s) {
    return s.toHtmlEscaped();
}

// Only the visible text is escaped; href is inserted as given, so callers pass plain relative
// paths.
QString link(const QString& href, const QString& text) {
    return QStringLiteral("<a href=\"%1\">%2</a>").arg(href, esc(text));
}

// The escaped title fills both the <title> and the <h1>; the body goes in raw, so each caller
// escapes its own text.
QString page(const QString& title, const QString& body) {
    return QStringLiteral(
               "<html>\n<head>\n<meta http-equiv=\"Content-Type\" content=\"text/html; "
               "charset=utf-8\">\n<title>%1</title>\n</head>\n<body>\n<h1>%1</h1>\n%2\n"
               "</body>\n</html>\n")
        .arg(esc(title), body);
}

// Parent folders are created first so a page can be written into any nested dir; an open failure
// throws with the path.
void writeText(const QString& path, const QString& text) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw std::runtime_error(("cannot write " + path).toStdString());
    f.write(text.toUtf8());
}

QString industryFile(const QString& code) {
    return code + QStringLiteral(".htm");
}

// Sector "00" always gets a page; otherwise only levels up to 4 qualify, every level-2 sector and
// deeper levels only in covered sectors. A level-3 code in an uncovered sector, or any level-5 or
// level-6 code, gets none.
bool hasIndustryPage(const Industry& i) {
    return i.code == QLatin1String("00") ||
           (i.level <= 4 && (i.level == 2 || coveredSectors().contains(i.sector)));
}

// The first pass collects every code that will have a page, so the second pass links only to pages
// that exist.
void addIndustryPages(std::vector<Document>& out) {
    QSet<QString> withPage;
    for (const Industry& i : naics2002())
        if (hasIndustryPage(i))
            withPage.insert(i.code);
    for (const Industry& i : naics2002()) {
        if (!withPage.contains(i.code))
            continue;
        QString body = QStringLiteral(
                           "<p>NAICS %1 (2002 edition) comprises establishments "
                           "primarily engaged in the activities named in its title: "
                           "%2.</p>\n")
                           .arg(esc(i.code), esc(i.title));
        // A parent without a page, or a top code with an empty parent, gets no "Part of" line.
        if (!i.parent.isEmpty() && withPage.contains(i.parent))
            body +=
                QStringLiteral("<p>Part of: %1</p>\n").arg(link(industryFile(i.parent), i.parent));
        // Children are found by scanning the whole list for each industry; a child without its own
        // page appears as escaped plain text instead of a link.
        QStringList children;
        for (const Industry& c : naics2002())
            if (c.parent == i.code)
                children << (withPage.contains(c.code)
                                 ? link(industryFile(c.code), c.code + QLatin1Char(' ') + c.title)
                                 : esc(c.code + QLatin1Char(' ') + c.title));
        if (!children.isEmpty())
            body += QStringLiteral("<ul>\n<li>%1</li>\n</ul>\n")
                        .arg(children.join(QStringLiteral("</li>\n<li>")));
        // Industry pages sit one folder below the reference root, hence the "../" prefix.
        body += QStringLiteral("<p>%1</p>").arg(link("../index.htm", "Reference pages"));
        out.push_back({i.code, "Industries", industryFile(i.code), i.code + ": " + i.title, body});
    }
}

void addGeographyPages(std::vector<Document>& out) {
    for (const Area& a : areas()) {
        // Areas with an empty textDef, or with the kTextWithoutPage marker, get no page.
        if (a.textDef.isEmpty() || a.textDef == kTextWithoutPage)
            continue;
        QString body = QStringLiteral("<p>%1 had an estimated population of %2 in 2002.</p>\n")
                           .arg(esc(a.title1), QLocale(QLocale::English).toString(a.pop2002));
        // Only geo types "01" and "02" get the code line; an empty state code is shown as "00"
        // with abbreviation "US".
        if (a.geoType == QLatin1String("02") || a.geoType == QLatin1String("01"))
            body += QStringLiteral("<p>State code %1, abbreviation %2.</p>\n")
                        .arg(a.st.isEmpty() ? QStringLiteral("00") : a.st,
                             a.st.isEmpty() ? QStringLiteral("US") : stateAbbrev(a.st));
        body +=
            QStringLiteral("<p>%1 | %2</p>")
                .arg(link("GEO_US.htm", "United States"), link("../index.htm", "Reference pages"));
        out.push_back({a.textDef, "Geography", a.textDef + ".htm", a.title1, body});
    }
}

void addProgrammePages(std::vector<Document>& out) {
    // Sectors are kept in first-seen order per programme with no repeats; operator[] creates the
    // entry the first time a programme is met.
    QMap<QString, QStringList> sectorsOf;
    for (const DataFile& f : dataFiles())
        if (!sectorsOf[f.program].contains(f.sector))
            sectorsOf[f.program] << f.sector;
    for (const Programme& p : programmes()) {
        QStringList items;
        // A programme with no data files gets an empty list and no sector pages.
        for (const QString& s : sectorsOf.value(p.code)) {
            if (p.code == QLatin1String("VL") && s == QLatin1String("00"))
                continue;  // the programme's own node shows the blank page
            items << link(p.code + s + ".htm", sectorTitle(s));
        }
        QString body = QStringLiteral("<p>%1</p>\n").arg(esc(p.description));
        if (!items.isEmpty())
            body += QStringLiteral("<ul>\n<li>%1</li>\n</ul>\n").arg(items.join("</li>\n<li>"));
        body += QStringLiteral("<p>%1</p>").arg(link("../index.htm", "Reference pages"));
        out.push_back({p.code, "Programs", p.code + ".htm", p.name, body});
        // Each listed sector also gets its own page named by programme and sector code, for
        // example programme VL with sector 23 gives VL23.htm, listing the files of that pair with
        // links into ../Files.
        for (const QString& s : sectorsOf.value(p.code)) {
            if (p.code == QLatin1String("VL") && s == QLatin1String("00"))
                continue;
            QStringList files;
            for (const DataFile& f : dataFiles())
                if (f.program == p.code && f.sector == s)
                    files << link("../Files/" + f.shortName + ".htm", f.shortName);
            out.push_back({p.code + s, "Programs", p.code + s + ".htm",
                           p.name + ": " + sectorTitle(s),
                           QStringLiteral("<p>Files of the %1 for %2:</p>\n<ul>\n<li>%3</li>\n"
                                          "</ul>\n<p>%4</p>")
                               .arg(esc(p.name), esc(sectorTitle(s)), files.join("</li>\n<li>"),
                                    link(p.code + ".htm", p.name))});
        }
    }
}

void addFilePages(std::vector<Document>& out) {
    for (const DataFile& f : dataFiles()) {
        // Progress "1" reads published, "2" in progress, and any other value, including empty,
        // planned.
        const QString status = f.progress == QLatin1String("1")   ? QStringLiteral("published")
                               : f.progress == QLatin1String("2") ? QStringLiteral("in progress")
                                                                  : QStringLiteral("planned");
        // A cdnum that is blank or starts with a space counts as not on CD.
        QString where = f.cdnum.trimmed().isEmpty() || f.cdnum.startsWith(QLatin1Char(' '))
                            ? QStringLiteral("This file is not published on CD.")
                            : QStringLiteral("This file is on CD number %1.").arg(f.cdnum);
        const QString body =
            QStringLiteral("<p>%1</p>\n<p>Status: %2. %3</p>\n<p>Fields: %4</p>\n<p>%5</p>")
                .arg(esc(f.longName), status, where, esc(fieldNames(f).join(", ")),
                     link("../Programs/" + f.program + ".htm", programmeName(f.program)));
        out.push_back({f.shortName, "Files", f.shortName + ".htm", f.shortName, body});
    }
}

// Minimal one-page PDF: a frame and the area's name in a standard font.
QByteArray pdfMap(const QString& title, const QString& caption) {
    // Text becomes Latin-1, then backslash and both parentheses are escaped for a PDF literal
    // string; backslash goes first so the added escapes are not doubled.
    auto pdfText = [](const QString& s) {
        QByteArray b = s.toLatin1();
        b.replace('\\', "\\\\").replace('(', "\\(").replace(')', "\\)");
        return b;
    };
    // Fills a light blue rectangle, strokes a 2-point frame on the same box, then draws the title
    // at 24 points and the caption at 12 points near the top of the page.
    const QByteArray content =
        "q 0.85 0.9 1 rg 40 40 532 712 re f Q\n"
        "2 w 40 40 532 712 re S\n"
        "BT /F1 24 Tf 60 700 Td (" +
        pdfText(title) +
        ") Tj ET\n"
        "BT /F1 12 Tf 60 670 Td (" +
        pdfText(caption) + ") Tj ET\n";
    // Objects are numbered from 1 in vector order, so the "2 0 R", "3 0 R", "4 0 R" and "5 0 R"
    // references depend on this order. The stream's /Length is the byte count of the content.
    std::vector<QByteArray> objects{
        "<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 4 0 R "
        "/Resources << /Font << /F1 5 0 R >> >> >>",
        "<< /Length " + QByteArray::number(content.size()) + " >>\nstream\n" + content +
            "endstream",
        "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>"};
    QByteArray pdf = "%PDF-1.4\n";
    std::vector<qsizetype> offsets;
    // Each object's byte offset is recorded before it is appended, which is what the
    // cross-reference table must list.
    for (size_t i = 0; i < objects.size(); ++i) {
        offsets.push_back(pdf.size());
        pdf += QByteArray::number(qlonglong(i + 1)) + " 0 obj\n" + objects[i] + "\nendobj\n";
    }
    const qsizetype xref = pdf.size();
    // The count includes entry 0, the free-list head, so 5 objects give "0 6". Every entry is
    // exactly 20 bytes: 10 digits, space, 5 digits, space, flag, space, newline.
    pdf +=
        "xref\n0 " + QByteArray::number(qlonglong(objects.size() + 1)) + "\n0000000000 65535 f \n";
    for (qsizetype off : offsets)
        pdf += QByteArray::number(qlonglong(off)).rightJustified(10, '0') + " 00000 n \n";
    // startxref gives the byte offset of the "xref" keyword, taken before the table was appended.
    pdf += "trailer\n<< /Size " + QByteArray::number(qlonglong(objects.size() + 1)) +
           " /Root 1 0 R >>\nstartxref\n" + QByteArray::number(qlonglong(xref)) + "\n%%EOF\n";
    return pdf;
}

}  // namespace

namespace {

// The folders the reference menus open, reached through the browser's tree, not the index.
void addReferenceRoots(std::vector<Document>& out) {
    // These pages have an empty first field, and their dirs use backslashes, which writePages
    // turns into slashes.
    const QString geo = QStringLiteral("geographic_reference_files");
    out.push_back({"", geo, "geo_levels.htm", "Geographic levels",
                   "<p>Tables show the nation, states, counties, places, metropolitan and "
                   "micropolitan areas and ZIP codes.</p>"});
    out.push_back({"", geo, "geo_codes.htm", "Geographic codes",
                   "<p>Each area is named by its GEO_ID: a level prefix, \"US\" and the "
                   "area's codes.</p>"});
    out.push_back({"", geo + "\\States", "state_codes.htm", "State codes",
                   "<p>States are coded by their two-digit state code.</p>"});
    out.push_back({"", geo + "\\Counties", "county_codes.htm", "County codes",
                   "<p>Counties are coded by state and three-digit county code.</p>"});
    const QString naics = QStringLiteral("NAICS");
    out.push_back({"", naics, "naics_intro.htm", "Introduction to NAICS",
                   "<p>The industry classification groups establishments by their primary "
                   "activity, from two-digit sectors to six-digit industries.</p>"});
    // One page per listed sector code, seven in all, under NAICS/Sectors.
    for (const char* sector : {"23", "31", "42", "44", "54", "72", "81"})
        out.push_back({"", naics + "\\Sectors", QStringLiteral("sector%1.htm").arg(sector),
                       QStringLiteral("Sector %1").arg(sector),
                       QStringLiteral("<p>Industries of sector %1.</p>").arg(sector)});
    const QString terms = QStringLiteral("generic_fields");
    for (const auto& [file, title, text] :
         {std::tuple{"estab.htm", "Establishments",
                     "A single physical location at which business is conducted."},
          std::tuple{"rcptot.htm", "Sales, receipts, or value of shipments",
                     "The total of sales, receipts and shipments of the establishments."},
          std::tuple{"payann.htm", "Annual payroll",
                     "All forms of compensation paid to employees during the year."},
          std::tuple{"emp.htm", "Paid employees",
                     "Full- and part-time employees on the payroll in the pay period "
                     "including March 12."}})
        out.push_back({"", terms, file, title, QStringLiteral("<p>%1</p>").arg(esc(text))});
}

}  // namespace

std::vector<Document> referencePages() {
    std::vector<Document> out;
    // The index links to four fixed pages; each exists only if the tables behind the later helpers
    // produce that programme, industry, area and file.
    out.push_back({"Index", "", "index.htm", "Reference pages",
                   "<ul>\n<li>" + link("Programs/VL.htm", "Programmes") + "</li>\n<li>" +
                       link("Industries/00.htm", "Industries") + "</li>\n<li>" +
                       link("Geography/GEO_US.htm", "Geography") + "</li>\n<li>" +
                       link("Files/VL0200A1.htm", "Data files") + "</li>\n</ul>"});
    addProgrammePages(out);
    addFilePages(out);
    addIndustryPages(out);
    addGeographyPages(out);
    addReferenceRoots(out);
    return out;
}

std::vector<Document> programPages() {
    // All three pages go straight into the base folder because their dir fields are empty.
    return {{"", "", "tarvo02.htm", "Tarvo02 help",
             "<p>Tarvo02 finds, shows and reports the published tables of the 2002 Velmar "
             "programmes.</p>\n<ul>\n<li>" +
                 link("about2002.htm", "About the 2002 Velmar") + "</li>\n<li>" +
                 link("faq.htm", "Frequently asked questions") + "</li>\n</ul>"},
            {"About2002", "", "about2002.htm", "About the 2002 Velmar",
             "<p>The 2002 Velmar profiles the nation's economy every five years, "
             "from the national to the local level.</p>\n<p>" +
                 link("tarvo02.htm", "Back to the help start page") + "</p>"},
            {"Tarvo97Frequently_Asked_Questions", "", "faq.htm", "Frequently Asked Questions",
             "<h2>How do I find a table?</h2>\n<p>Use the data set finder and narrow the list by "
             "geography, industry or data item.</p>\n<h2>Why is a figure replaced by a "
             "letter?</h2>\n<p>Figures that would disclose a company's data are withheld; the "
             "letter names the reason or an employment-size class.</p>\n<p>" +
                 link("tarvo02.htm", "Back to the help start page") + "</p>"}};
}

const std::vector<HelpId>& helpIds() {
    // The list is built once, on first call; function-local static initialisation is thread-safe
    // in C++11.
    static const std::vector<HelpId> list = [] {
        const std::vector<std::pair<QString, QStringList>> groups{
            {"CSH_DATA_TABLE_WINDOW",
             {"Select_Filter_Type", "Select_Filter", "Current_Filters", "Filter_Value", "Reset"}},
            {"CSH_BROWSE_VIEW", {"Select_Filter_Type", "Select_Filter", "Column_List", "Close"}},
            {"CSH_SELECT_ROWS",
             {"Column_Name_1", "Comparison_Operator", "Filter_Value", "Operator", "Column_Name_2",
              "OK", "Cancel", "Clear"}},
            {"CSH_CREATE_COLUMN",
             {"Column_Name_1", "Operator", "Column_Name_2", "Multiplier", "Decimals", "OK",
              "Cancel", "Help"}},
            {"CSH_SORT",
             {"Sort_By", "Sort_By_Ascending", "Sort_By_Descending", "Then_By_1",
              "Then_By_Ascending_1", "Then_By_Descending_1", "Then_By_2", "Then_By_Ascending_2",
              "Then_By_Descending_2", "OK", "Cancel"}},
            {"CSH_COLUMNS", {"Column_List", "Reorder_Column", "OK", "Cancel"}}};
        std::vector<HelpId> l;
        int block = 1000;
        for (const auto& [group, stems] : groups) {
            // Each group owns a block of 100 ids, and the pre-increment makes its first stem
            // block+1. CSH_DATA_TABLE_WINDOW gets 1001 to 1005, CSH_BROWSE_VIEW 1101 to 1104, and
            // CSH_SORT, the fifth group, 1401 to 1411.
            int id = block;
            for (const QString& stem : stems) {
                QString title = stem;
                title.replace(QLatin1Char('_'), QLatin1Char(' '));
                // The name joins group and stem with an underscore; the title is the stem with
                // underscores turned into spaces.
                l.push_back({group, group + QLatin1Char('_') + stem, ++id, title});
            }
            block += 100;
        }
        // 1399 stays in CSH_CREATE_COLUMN's block, 1300, above that group's 1301 to 1308.
        l.push_back(
            {"CSH_CREATE_COLUMN", "Create_Column_Dialog_Box", 1399, "Create Column dialog box"});
        return l;
    }();
    return list;
}

void writePages(const QString& base, const std::vector<Document>& pages) {
    for (const Document& d : pages) {
        QString dir = d.dir;
        // Document dirs may use backslashes; they become slashes so nested folders are created,
        // and an empty dir puts the file directly in base.
        dir.replace(QLatin1Char('\\'), QLatin1Char('/'));
        writeText(
            base + QLatin1Char('/') + (dir.isEmpty() ? QString() : dir + QLatin1Char('/')) + d.file,
            page(d.title, d.body));
    }
}

void writeAreaTexts(const QString& folder) {
    QDir().mkpath(folder);
    // Only areas of geo type "02" that have a textDef get a text; lines end in CRLF and the file
    // is written as Latin-1.
    for (const Area* a : areasOfType(QStringLiteral("02"))) {
        if (a->textDef.isEmpty())
            continue;
        const QString text =
            QStringLiteral(
                "%1\r\n\r\nState code %2, abbreviation %3.\r\nEstimated population "
                "in 2002: %4.\r\n")
                .arg(a->title1, a->st, stateAbbrev(a->st),
                     QLocale(QLocale::English).toString(a->pop2002));
        QFile f(folder + QLatin1Char('/') + a->textDef + QStringLiteral(".txt"));
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            throw std::runtime_error(("cannot write " + f.fileName()).toStdString());
        if (a->st == QLatin1String("01")) {
            // One description as rich text, as some discs carry them.
            QString rtf = text;
            // After the replace, the title is followed by the 6-character "\par" plus CRLF.
            // mid(title size + 6) skips exactly that, leaving the blank-line \par and the rest of
            // the text behind the bold title.
            rtf.replace(QStringLiteral("\r\n"), QStringLiteral("\\par\r\n"));
            f.write(("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\b " + a->title1 + "\\b0\\par " +
                     rtf.mid(a->title1.size() + 6) + "}")
                        .toLatin1());
        } else {
            f.write(text.toLatin1());
        }
    }
}

void writeMaps(const QString& folder) {
    QDir().mkpath(folder);
    for (const Area& a : areas()) {
        // Areas with an empty mapDef, or with the kMapWithoutPdf marker, get no PDF; each map uses
        // title3 as its heading and title1 in the caption.
        if (a.mapDef.isEmpty() || a.mapDef == kMapWithoutPdf)
            continue;
        QFile f(folder + QLatin1Char('/') + a.mapDef + QStringLiteral(".pdf"));
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            throw std::runtime_error(("cannot write " + f.fileName()).toStdString());
        f.write(pdfMap(a.title3, QStringLiteral("Reference map: ") + a.title1));
    }
}

namespace {

// Topics of the preferences and quick-reports dialogs, whose controls carry their ids by design
// rather than through the help-id table: id, title, text.
const std::vector<std::tuple<int, QString, QString>>& fixedIdTopics() {
    // Ids 2001 to 2011 and 2101 to 2106 lie outside the ranges helpIds produces, so both sets can
    // share one topics table; repeated titles such as "Cancel" are told apart by id.
    static const std::vector<std::tuple<int, QString, QString>> list{
        {2001, "Format Data",
         "Shows figures with thousands separators and their number formats. It can be changed "
         "only while no grid window is open."},
        {2002, "Show Row Numbers", "Adds a \"Row #\" column to the left of the grid."},
        {2003, "Show Tool Tips", "Shows the full text of a cell and of a button under the mouse."},
        {2004, "Merge duplicate column values",
         "Shows a code or title once where neighbouring rows repeat it; grid lines are switched "
         "on with it."},
        {2005, "Computer Paper Display", "Shades every other row, as on continuous paper."},
        {2006, "Add Grid Lines", "Draws lines between the rows and columns of the grid."},
        {2007, "Include Record Layout",
         "Saves a description of the fields beside the data when a table is saved."},
        {2008, "OK", "Keeps the preferences as set and closes the dialog."},
        {2009, "Cancel", "Closes the dialog and drops every change made in it."},
        {2010, "Change Font",
         "Chooses the font of the grid windows; it applies at once, for this session."},
        {2011, "Help", "Press F1 on any item of the dialog for help on it."},
        {2101, "Type of Report",
         "Chooses the kind of quick report: by geographic area, by industry or by product."},
        {2102, "Available Tables", "Chooses the table of the report type, from the least detail."},
        {2103, "Selection List",
         "Chooses the area, industry or product line the report is about. Double-click an item "
         "to get its report."},
        {2104, "Get Report", "Builds the report of the chosen item and shows it in a new window."},
        {2105, "Cancel", "Closes the Quick Reports window; open reports stay open."},
        {2106, "More Info", "Says where further data files and page images are found."},
    };
    return list;
}

}  // namespace

void writeHelpTopics(const QString& folder) {
    Table topics;
    topics.name = QStringLiteral("topics");
    topics.columns = {{"mapid", "INTEGER"}, {"title", "TEXT"}, {"body", "TEXT"}};
    // Generated ids come first, then the fixed ones; every row has the same three values, matching
    // the columns mapid, title and body.
    for (const HelpId& h : helpIds())
        topics.rows.push_back({h.mapId, h.title,
                               QStringLiteral("<p>%1: help for this item of the window.</p>")
                                   .arg(h.title.toHtmlEscaped())});
    for (const auto& [id, title, text] : fixedIdTopics())
        topics.rows.push_back(
            {id, title, QStringLiteral("<p>") + text.toHtmlEscaped() + QStringLiteral("</p>")});
    writeDatabase(folder + QStringLiteral("/Tarvo97.hlp"), {topics});
    // The copy is made after the first database is written, so both files share ids and titles and
    // differ only in the body, column 2, which is rebuilt from the title in column 1.
    Table classification = topics;
    for (Row& r : classification.rows)
        r[2] = QStringLiteral(
                   "<p>%1: see the classification manual for the industry and "
                   "product codes of this item.</p>")
                   .arg(r[1].toString().toHtmlEscaped());
    writeDatabase(folder + QStringLiteral("/Tarvo97MD.hlp"), {classification});
}

void writePageParts(const QString& auxil) {
    writeText(auxil + "/Blank.htm", "<html><head><title></title></head><body></body></html>\n");
    // The header leaves a <p> open and the footer closes it, so text written between the two forms
    // one paragraph.
    writeText(auxil + "/errheader.htm",
              "<html>\n<head><title>Page not found</title></head>\n<body>\n"
              "<p><img src=\"hwk_seal.png\" alt=\"Harnwick seal\"></p>\n<h2>Page not found</h2>\n"
              "<p>\n");
    writeText(auxil + "/errfooter.htm", "\n</p>\n</body>\n</html>\n");
}

}  // namespace sample
