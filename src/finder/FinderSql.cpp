/*
 * Writes the finder's SQL text. BuildSearchWhere joins the terms for geography, industry or
 * product, other dimension, data item and history into criteria.SQLWhere, each term carrying its
 * own leading space. FileListSql wraps that condition with the node's program, sector and progress
 * tests, and the order LoadFileNames groups by. FieldItemsSql and SynonymSql return db::Query
 * objects whose typed text is bound as a LIKE pattern ending in "%".
 */
#include "finder/FinderSql.h"

#include "core/CatalogueCodes.h"
#include "core/DDConnections.h"
#include "core/DictQuery.h"
#include "core/GeoCodes.h"
#include "platform/base/AppError.h"
#include "platform/db/JetSql.h"

namespace {

// An empty term adds nothing; " and" has no trailing space because each term begins with its own.
void join(QString& condition, const QString& term) {
    if (term.isEmpty()) {
        return;
    }
    if (!condition.isEmpty()) {
        condition += QStringLiteral(" and");
    }
    condition += term;
}

// Files whose record type or one of whose cross-tabulations is the dimension `t`.
QString DimensionTest(const QString& t) {
    return QStringLiteral("((%1) or (%2) or (%3))")
        .arg(db::textEquals(QStringLiteral("rtype"), t), db::textEquals(QStringLiteral("xtab1"), t),
             db::textEquals(QStringLiteral("xtab2"), t));
}

QString IndustryTerm(const FinderCriteria& c) {
    QString code = c.IndCode;
    // A range such as "31-33" is tested at its first two characters, "31".
    if (code.contains(QLatin1Char('-'))) {
        code = code.left(2);
    }
    QString test;
    if (c.NaicsFileName.compare(QLatin1String("VALIDVAL"), Qt::CaseInsensitive) == 0) {
        // A construction value: its length tells nothing (a two-character type of construction
        // lies in files flagged by their four-character kinds of business); the files that
        // carry its value list as a dimension hold it.
        test = DimensionTest(c.NaicsFldName);
    } else {
        const qsizetype n = code.size();
        // Example: "3111" tests naics4=-1; a code shorter than 2 or longer than 8 drops the
        // industry term.
        if (n < 2 || n > 8) {
            return {};  // no level flag to test: the term is left out whole
        }
        test = QStringLiteral("naics%1=-1").arg(n);
    }
    const QString sector = CatalogueSector(c.ChosenSector);
    QString codePart;
    // With no sector chosen, or "__", the term tests the flag alone; otherwise it accepts the
    // chosen sector or "00".
    if (sector.isEmpty() || sector == QLatin1String("__")) {
        codePart = QStringLiteral(" (") + test + QLatin1Char(')');
    } else {
        codePart = QStringLiteral(" (") +
                   db::textIn(QStringLiteral("sector"), {sector, QStringLiteral("00")}) +
                   QStringLiteral(" and ") + test + QLatin1Char(')');
    }
    return u' ' + db::textEquals(QStringLiteral("naicsver"), c.NaicsFileName) +
           QStringLiteral(" and") + codePart;
}

QString ProductTerm(const FinderCriteria& c) {
    QString level;
    // Levels 4 and 5 share the prod5 flag, 6 to 8 have their own, and any other level drops the
    // term. The ")" in level closes the " (" added below.
    switch (c.NaicsLevel) {
        case 4:
        case 5:
            level = QStringLiteral("prod5=-1)");
            break;
        case 6:
        case 7:
        case 8:
            level = QStringLiteral("prod%1=-1)").arg(c.NaicsLevel);
            break;
        default:
            return {};
    }
    const QStringList sectors = QuotedListItems(c.ChosenSector);
    if (sectors.isEmpty()) {
        return QStringLiteral(" (") + level;
    }
    const QString clause = sectors.size() == 1
                               ? db::textEquals(QStringLiteral("sector"), sectors.first())
                               : db::textIn(QStringLiteral("sector"), sectors);
    return QStringLiteral(" (") + clause + QStringLiteral(" and ") + level;
}

QString OtherDimensionTerm(const QString& t) {
    return t.isEmpty() ? QString() : QLatin1Char(' ') + DimensionTest(t);
}

QString DataItemTerm(const QString& item) {
    if (item.isEmpty()) {
        return {};
    }
    QStringList names;
    ForEachRow(ddConnections().gConnDDCDQpxFileFld,
               QStringLiteral("Select cshrtname from DD_CDQPXFILEFLD where ") +
                   db::textEquals(QStringLiteral("fldname"), item),
               [&](const DictRow& row) { names << TextOf(row(QStringLiteral("cshrtname"))); });
    // The query above runs each time the condition is built; a failing query throws from here.
    if (names.isEmpty()) {
        return {};  // an item no file carries does not narrow the search
    }
    return QStringLiteral(" (") + db::textIn(QStringLiteral("cshrtname"), names) + u')';
}

}  // namespace

QString GeographyTerm(const QString& geoCode) {
    // The first seven characters give the level type; for type "02" the two after them are the
    // state code.
    QString prefix = geoCode.left(7);
    const QString type = GeoTypeToGeoPrefix(prefix);
    static const QHash<QString, QString> flags{
        {QStringLiteral("01"), QStringLiteral("usflag")},
        {QStringLiteral("03"), QStringLiteral("cntyflag")},
        {QStringLiteral("05"), QStringLiteral("placeflag")},
        {QStringLiteral("06"), QStringLiteral("placeflag")},
        {QStringLiteral("07"), QStringLiteral("csaflag")},
        {QStringLiteral("08"), QStringLiteral("mesaflag")},
        {QStringLiteral("09"), QStringLiteral("misaflag")},
        {QStringLiteral("10"), QStringLiteral("mdflag")},
        {QStringLiteral("12"), QStringLiteral("cenregion")},
        {QStringLiteral("13"), QStringLiteral("comregion")},
        {QStringLiteral("14"), QStringLiteral("zipflag")},
    };
    QString flag = flags.value(type);
    if (type == QLatin1String("02")) {
        // State-level codes: 80 to 90 are the offshore areas, above 90 the regions.
        const QString st = geoCode.mid(7, 2);
        // Two-digit text compares like numbers: "75" gives stflag, "85" offflag, "95" cenregion.
        flag = st < QLatin1String("80")    ? QStringLiteral("stflag")
               : st <= QLatin1String("90") ? QStringLiteral("offflag")
                                           : QStringLiteral("cenregion");
    }
    return flag.isEmpty() ? QString() : QLatin1Char('(') + flag + QStringLiteral("=-1)");
}

void BuildSearchWhere(FinderCriteria& c) {
    c.SQLWhere.clear();
    QString condition;
    join(condition, GeographyTerm(c.GeoCode));
    // Without an industry code neither term is written; IndProdFlag chooses the industry term when
    // nonzero, the product term otherwise.
    if (!c.IndCode.isEmpty()) {
        join(condition, c.IndProdFlag != 0 ? IndustryTerm(c) : ProductTerm(c));
    }
    join(condition, OtherDimensionTerm(c.dataType));
    join(condition, DataItemTerm(c.DataItem));
    if (c.HistFlag != 0) {
        join(condition, QStringLiteral(" (yrhist=-1)"));
    }
    c.SQLWhere = condition;
}

QString FileListSql(const QString& program, const QString& sector, AvailTab tab,
                    const FinderCriteria& c) {
    // Available and Planned differ only in this operator; All uses no progress test.
    const QString progressOp =
        tab == AvailTab::Planned ? QStringLiteral("=") : QStringLiteral("<>");
    const QString sectorTerm =
        sector.isEmpty()
            ? QStringLiteral(" and sector like '%'")
            : QStringLiteral(" and ") + db::textEquals(QStringLiteral("sector"), sector);
    const QString where = c.SQLWhere.trimmed();
    QString condition =
        QStringLiteral(" where ") + db::textEquals(QStringLiteral("program"), program);
    QString order;
    if (tab == AvailTab::All) {
        // On the All tab, when there is both a condition and an industry code, the node's sector
        // is not tested.
        if (where.isEmpty() || c.IndCode.isEmpty()) {
            condition += sectorTerm;
        }
        if (!where.isEmpty()) {
            condition += QStringLiteral(" and ") + where;
        }
        // The All tab sorts by sector first, so each sector comes in one run and LoadFileNames
        // makes one group for it.
        order = QStringLiteral(" order by sector, series, cshrtname, progress DESC");
    } else {
        condition +=
            sectorTerm + QStringLiteral(" and progress ") + progressOp + QStringLiteral(" '3'");
        if (!where.isEmpty()) {
            condition += QStringLiteral(" and ") + where;
        }
        // The other tabs sort by progress first, so a sector can come back after another one, and
        // LoadFileNames then starts a new group each time the sector changes.
        order = QStringLiteral(" order by progress DESC, sector, series, cshrtname");
    }
    // The aliases are the names LoadFileNames reads from each row; cdnum is selected but not read
    // there.
    return QStringLiteral(
               "Select progress, longname as [File Description], cshrtname as [File Name], "
               "dbdir, cdnum, series, sector from DD_CDQPXFILE") +
           condition + order;
}

db::Query FieldItemsSql(const QString& keyword, bool dataItems) {
    return {
        QStringLiteral("Select FLDNAME as [Field Name], LONGNAME as [Fields Description] from "
                       "DD_FIELD where FLDNAME like ?") +
            (dataItems ? QStringLiteral(" and FLDTYPE = 'D' order by FLDNAME")
                       : QStringLiteral(" and FLDTYPE not in ('D','G','I','O') order by FLDNAME")),
        {QString(keyword + u'%')}};
}

db::Query SynonymSql(const QString& t, const QString& c, const QString& file,
                     const QString& searchType, const QString& text) {
    // The classification table lives in its own file of the Auxil folder; the database layer
    // attaches that file by name as a bound parameter, so the folder never becomes SQL.
    if (file.contains(u']')) {
        throw AppError(err::InvalidArgument,
                       QStringLiteral("The dictionary folder cannot be used: ") + file);
    }
    QString sql = QStringLiteral("SELECT ") + t +
                  QStringLiteral(".short_ttl as [Naics Industy], ") + t + u'.' + c +
                  QStringLiteral(
                      " as [Naics Code], naicssyn.ndxtext as [Naics Description] "
                      "FROM naicssyn left JOIN [") +
                  file + QStringLiteral("].") + t + QStringLiteral(" ON ") + t + u'.' + c +
                  QStringLiteral(" = NAICSSYN.NAICS ");
    QString column;
    QString pattern = text;
    // Search types other than "TEXT" and "NAICS" all search the SIC column.
    if (searchType == u"TEXT") {
        column = QStringLiteral("naicssyn.ndxtext");
    } else if (searchType == u"NAICS") {
        column = QStringLiteral("naicssyn.naics");
    } else {
        column = QStringLiteral("naicssyn.sic");
        // SIC codes are stored behind a one-letter prefix.
        if (!text.isEmpty() && text.at(0).isDigit()) {
            pattern = u'_' + text;
        }
    }
    sql += QStringLiteral("where ") + column + QStringLiteral(" like ? order by ") + column;
    // Only the pattern is bound; the table, column and file names are part of the SQL text.
    return {sql, {QString(pattern + u'%')}};
}
