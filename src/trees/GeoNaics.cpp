#include "trees/GeoNaics.h"

#include <array>

#include "core/DDConnections.h"
#include "core/GeoCodes.h"
#include "platform/base/AppError.h"
#include "platform/db/JetSql.h"
#include "platform/ui/tree/TreeNode.h"
#include "trees/TreeRows.h"

namespace {

// 89 names both statistical-area types in the finder, but is no tree level.
constexpr int kBothStatAreas = 89;

QString geoCondition(const QString& code, int level) {
    const QString prefix = code.left(7);
    const QString st = db::quote(code.mid(7, 2));
    const QString county = db::quote(code.mid(9, 3));
    const QString area = db::quote(code.mid(7, 5));
    const QString csa = db::quote(code.mid(7, 3));
    const bool stateList = level == 4 || level == 5;
    const bool stateOnly = code.size() == 9;
    if (prefix == u"GEO_ID") {
        return QStringLiteral("geotype in ('01','02')");
    }
    if (prefix == u"01000US") {
        return QStringLiteral("geotype = '01'");
    }
    if (prefix == u"04000US" && level == 3) {
        return QStringLiteral("geotype = '02' and ST <= '56'");
    }
    if (prefix == u"05000US") {
        if (stateList) {
            return stateOnly ? QStringLiteral("geotype = '03' and st = ") + st
                             : QStringLiteral("geotype = '05' and st = ") + st +
                                   QStringLiteral(" and county = ") + county;
        }
        if (level == 7 || level == 9) {
            return QStringLiteral("geotype = '03' and msa = ") + area +
                   QStringLiteral(" and st = '72'");
        }
        return QStringLiteral("geotype = '03' and msa = ") + area;
    }
    if (prefix == u"E6000US" && stateList) {
        return stateOnly ? QStringLiteral("geotype = '05' and st = ") + st
                         : QStringLiteral("geotype = '05' and st = ") + st +
                               QStringLiteral(" and county = ") + county;
    }
    if (prefix == u"E6500US") {
        return QStringLiteral("geotype ='06' and st = ") + st + QStringLiteral(" and county = ") +
               county;
    }
    if (prefix == u"33000US" && level == 4) {
        return QStringLiteral("geotype = '07'");
    }
    if (prefix == u"73000US" && level == 5) {
        return QStringLiteral("geotype = '07' and st = '72'");
    }
    if (prefix == u"32000US") {
        if (level == 4) {
            return QStringLiteral("geotype = '08'");
        }
        if (level == 6) {
            return QStringLiteral("geotype = '08' and csa = ") + csa;
        }
        return QStringLiteral("geotype = '03' and msa = ") + area;
    }
    if (prefix == u"72000US" && level == 5) {
        return QStringLiteral("geotype = '08' and st = '72'");
    }
    if (prefix == u"72000US" && level == 7) {
        return QStringLiteral("geotype = '08' and csa = ") + csa + QStringLiteral(" and st = '72'");
    }
    if (prefix == u"31400US") {
        return QStringLiteral("geotype = '10' and msa = ") + area;
    }
    if (prefix == u"71400US") {
        return QStringLiteral("geotype = '10' and msa = ") + area +
               QStringLiteral(" and st = '72'");
    }
    if (prefix == u"31000US" && level == 4) {
        return QStringLiteral("geotype = '09'");
    }
    if (prefix == u"31000US" && level == 6) {
        return QStringLiteral("geotype = '09' and csa = ") + csa;
    }
    if (prefix == u"71000US" && level == 5) {
        return QStringLiteral("geotype = '09' and st = '72'");
    }
    if (prefix == u"71000US" && level == 7) {
        return QStringLiteral("geotype = '09' and csa = ") + csa + QStringLiteral(" and st = '72'");
    }
    if (prefix == u"17000US") {
        return QStringLiteral("geotype= '04'");
    }
    if (prefix == u"02000US") {
        return QStringLiteral("geotype= '12'");
    }
    if (prefix == u"E2000US" && level == 4) {
        return QStringLiteral("geotype = '13' and st = '72'");
    }
    return {};
}

struct Caption {
    const char* no;
    const char* text;
};

constexpr std::array<Caption, 6> kSearchGroups{{
    {"2", "States"},
    {"3", "Counties"},
    {"4", "Consolidated Cities"},
    {"5", "Places"},
    {"6", "Metropolitan Areas and Components"},
    {"7", "Regions (Construction Only)"},
}};

struct Nationwide {
    const char* no;
    const char* caption;
    int level;
};

constexpr std::array<Nationwide, 4> kNationwide{{
    {"2", "All States Nationwide", 2},
    {"3", "All Counties Nationwide", 3},
    {"4", "All Consolidated Cities Nationwide", 4},
    {"6", "All Metropolitan Areas Nationwide", 7},
}};

}  // namespace

QString MakeGeoCode(const QString& code, int n) {
    return n == kBothStatAreas ? code.mid(7) : GeoGroupKey(n, code);
}

QString GetGeoPickChildSQL(const QString& code, int level) {
    const QString condition = geoCondition(code, level);
    if (condition.isEmpty()) {
        throw AppError(err::InvalidArgument,
                       QStringLiteral("No children query for %1 at level %2").arg(code).arg(level));
    }
    return QStringLiteral("Select distinct Geo_ID, title3 from DD_GEOREF where ") + condition +
           QStringLiteral(" order by Geo_ID, title3");
}

bool PrepareGeoChildren(const ui::TreeNode* parent, std::any& state, bool rows) {
    if (!rows || !parent) {
        return KeepRows(state, nullptr);
    }
    return KeepRows(state, OpenTreeRows(ddConnections().gConnDDGeoRef,
                                        GetGeoPickChildSQL(parent->code(), parent->level())));
}

QString GeoSearchLevelName(const QString& no) {
    for (const Caption& group : kSearchGroups) {
        if (no == QLatin1String(group.no)) {
            return QLatin1String(group.text);
        }
    }
    return {};
}

QString GeoSearchLevelNo(const ui::TreeNode& node) {
    const QString text = node.text().toUpper();
    for (const Caption& group : kSearchGroups) {
        if (text == QString::fromLatin1(group.text).toUpper()) {
            return QLatin1String(group.no);
        }
    }
    return {};
}

QString NationwideCaption(const QString& no) {
    for (const Nationwide& entry : kNationwide) {
        if (no == QLatin1String(entry.no)) {
            return QLatin1String(entry.caption);
        }
    }
    return {};
}

QString NationwideGeoCode(const ui::TreeNode& node) {
    const QString text = node.text().toUpper();
    for (const Nationwide& entry : kNationwide) {
        if (text == QString::fromLatin1(entry.caption).toUpper()) {
            const ui::TreeNode* parent = node.parent();
            return MakeGeoCode(parent ? parent->code() : QString(), entry.level);
        }
    }
    return {};
}
