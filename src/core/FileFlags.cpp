/*
 * Reads one table's catalogue row from DD_CDQPXFILE into a FileFlags, turning the Yes/No columns
 * into the -1/0 shorts that the windows use.
 */
#include "core/FileFlags.h"

#include "core/DDConnections.h"
#include "core/DictQuery.h"
#include "platform/db/JetSql.h"

namespace {

// A Yes/No column as the flag properties hold it: -1 or 0. Null counts as no.
short flagOf(const QVariant& value) {
    // Any non-zero number counts as yes: 1 and -1 both give -1, so the stored form of true does
    // not matter.
    return value.isNull() || value.toLongLong() == 0 ? short(0) : short(-1);
}

}  // namespace

void LoadFileFlags(FileFlags& flags, const QString& shortName) {
    // FirstRow keeps only the first matching row; when there is none, the lambda never runs and
    // every field keeps its earlier value.
    FirstRow(
        ddConnections().gConnDDCDQpxFile,
        QStringLiteral("Select sector,usflag,stflag,cntyflag,conscity,offflag,placeflag,csaflag,"
                       "mesaflag,misaflag,mdflag,cenregion,comregion,zipflag,naics2,naics3,naics4,"
                       "naics5,naics6,prod5,series,program,availprd from DD_CDQPXFILE where ") +
            db::textEquals(QStringLiteral("cshrtname"), shortName),
        [&](const DictRow& row) {
            // flag reads a column of the current row by name and converts it with flagOf.
            const auto flag = [&](const char* column) {
                return flagOf(row(QLatin1String(column)));
            };
            // Text columns go through TextOf, so a Null becomes an empty text.
            flags.Sector = TextOf(row(QStringLiteral("sector")));
            flags.HasUS = flag("usflag");
            flags.HasSt = flag("stflag");
            flags.HasCo = flag("cntyflag");
            flags.HasCons = flag("conscity");
            flags.HasPl = flag("placeflag");
            flags.HasCSA = flag("csaflag");
            flags.HasMeSA = flag("mesaflag");
            flags.HasMiSA = flag("misaflag");
            flags.HasMD = flag("mdflag");
            flags.HasOff = flag("offflag");
            flags.HasCenRegion = flag("cenregion");
            flags.HasComRegion = flag("comregion");
            flags.PubSer = TextOf(row(QStringLiteral("series")));
            flags.Program = TextOf(row(QStringLiteral("program")));
            flags.HasNAICS2 = flag("naics2");
            flags.HasNAICS3 = flag("naics3");
            flags.HasNAICS4 = flag("naics4");
            flags.HasNAICS5 = flag("naics5");
            flags.HasNAICS6 = flag("naics6");
        });
}
