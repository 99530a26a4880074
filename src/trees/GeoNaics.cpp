/*
 * Turns a geography node's code and tree level into the DD_GEOREF query for its children. It also
 * maps the captions of the keyword-search groups and the nationwide summary nodes to their numbers
 * and codes. A code is matched against kChildCases by its first seven characters, its level and
 * its length, and the first matching case's condition has its placeholders replaced by slices of
 * the code. PrepareGeoChildren runs that query on the geography connection and keeps the rows in
 * the loader state. The caption tables are searched linearly, with letter case folded wherever a
 * node's text is the key.
 */
#include "trees/GeoNaics.h"

#include <array>
#include <initializer_list>

#include "core/DDConnections.h"
#include "core/GeoCodes.h"
#include "platform/base/AppError.h"
#include "platform/db/JetSql.h"
#include "platform/ui/tree/TreeNode.h"
#include "trees/TreeRows.h"

namespace {

// 89 names both statistical-area types in the finder, but is no tree level.
constexpr int kBothStatAreas = 89;

// Which codes a shape of tree node's code matches.
enum class Shape { Any, StateOnly };

constexpr unsigned kAnyLevel = 0;
// Sets bit n for each level n, so levels({4, 5}) is 16 | 32 = 48. A mask of 0 (kAnyLevel) matches
// every level, and an empty list would also yield 0 and so mean any level.
constexpr unsigned levels(std::initializer_list<int> list) {
    unsigned mask = 0;
    for (int level : list) {
        mask |= 1u << level;
    }
    return mask;
}

// The children of a node by its code's prefix and its level; the first case that matches
// holds. {st}, {county}, {msa} and {csa} stand for that column compared with its part of the
// code (db::textEquals).
struct ChildCase {
    const char* prefix;
    unsigned levels;
    Shape shape;
    const char* condition;
};

constexpr unsigned kStateLists = levels({4, 5});

// Order matters because geoCondition takes the first match. For each prefix the StateOnly and
// level-restricted rows come before its any-level row, so a 05000US code at level 7 or 9 gets the
// st = '72' filter and only other levels fall through to the plain {msa} row.
constexpr std::array<ChildCase, 26> kChildCases{{
    {"GEO_ID", kAnyLevel, Shape::Any, "geotype in ('01','02')"},
    {"01000US", kAnyLevel, Shape::Any, "geotype = '01'"},
    {"04000US", levels({3}), Shape::Any, "geotype = '02' and ST <= '56'"},
    {"05000US", kStateLists, Shape::StateOnly, "geotype = '03' and {st}"},
    {"05000US", kStateLists, Shape::Any, "geotype = '05' and {st} and {county}"},
    {"05000US", levels({7, 9}), Shape::Any, "geotype = '03' and {msa} and st = '72'"},
    {"05000US", kAnyLevel, Shape::Any, "geotype = '03' and {msa}"},
    {"E6000US", kStateLists, Shape::StateOnly, "geotype = '05' and {st}"},
    {"E6000US", kStateLists, Shape::Any, "geotype = '05' and {st} and {county}"},
    {"E6500US", kAnyLevel, Shape::Any, "geotype ='06' and {st} and {county}"},
    {"33000US", levels({4}), Shape::Any, "geotype = '07'"},
    {"73000US", levels({5}), Shape::Any, "geotype = '07' and st = '72'"},
    {"32000US", levels({4}), Shape::Any, "geotype = '08'"},
    {"32000US", levels({6}), Shape::Any, "geotype = '08' and {csa}"},
    {"32000US", kAnyLevel, Shape::Any, "geotype = '03' and {msa}"},
    {"72000US", levels({5}), Shape::Any, "geotype = '08' and st = '72'"},
    {"72000US", levels({7}), Shape::Any, "geotype = '08' and {csa} and st = '72'"},
    {"31400US", kAnyLevel, Shape::Any, "geotype = '10' and {msa}"},
    {"71400US", kAnyLevel, Shape::Any, "geotype = '10' and {msa} and st = '72'"},
    {"31000US", levels({4}), Shape::Any, "geotype = '09'"},
    {"31000US", levels({6}), Shape::Any, "geotype = '09' and {csa}"},
    {"71000US", levels({5}), Shape::Any, "geotype = '09' and st = '72'"},
    {"71000US", levels({7}), Shape::Any, "geotype = '09' and {csa} and st = '72'"},
    {"17000US", kAnyLevel, Shape::Any, "geotype= '04'"},
    {"02000US", kAnyLevel, Shape::Any, "geotype= '12'"},
    {"E2000US", levels({4}), Shape::Any, "geotype = '13' and st = '72'"},
}};

bool matches(const ChildCase& c, const QString& code, int level) {
    const bool levelOk =
        c.levels == kAnyLevel || (level >= 0 && level < 32 && (c.levels >> level) & 1u);
    // A StateOnly case needs exactly nine characters, the seven-character prefix plus two. A
    // longer code skips it and reaches the next case with the same prefix.
    const bool shapeOk = c.shape == Shape::Any || code.size() == 9;
    return levelOk && shapeOk && code.left(7) == QLatin1String(c.prefix);
}

// One pass over the text, so a part of the code that looks like a placeholder stays as it is.
QString expand(const char* condition, const QString& code) {
    const QString text = QLatin1String(condition);
    QString out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        // A '{' with no later '}' is copied as an ordinary character.
        const qsizetype close = text[i] == u'{' ? text.indexOf(u'}', i) : -1;
        if (close < 0) {
            out += text[i];
            continue;
        }
        const QStringView name = QStringView(text).mid(i + 1, close - i - 1);
        // Each placeholder takes its own slice: st is characters 7-8, county 9-11, msa 7-11, and
        // any other name (csa) 7-9. For code "05000US06037" and "{st} and {county}", the output is
        // textEquals("st", "06") joined by " and " to textEquals("county", "037").
        const QString part = name == u"st"       ? code.mid(7, 2)
                             : name == u"county" ? code.mid(9, 3)
                             : name == u"msa"    ? code.mid(7, 5)
                                                 : code.mid(7, 3);
        // The placeholder's name is also the column name handed to db::textEquals.
        out += db::textEquals(name.toString(), part);
        // Setting i to the '}' makes the loop resume just after the placeholder.
        i = close;
    }
    return out;
}

QString geoCondition(const QString& code, int level) {
    for (const ChildCase& c : kChildCases) {
        if (matches(c, code, level)) {
            return expand(c.condition, code);
        }
    }
    // When no case matches, the condition is empty, and GetGeoPickChildSQL turns that into an
    // error.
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

// The first value is the search group's number and the last is what MakeGeoCode receives; they
// differ only for "6", which uses 7.
constexpr std::array<Nationwide, 4> kNationwide{{
    {"2", "All States Nationwide", 2},
    {"3", "All Counties Nationwide", 3},
    {"4", "All Consolidated Cities Nationwide", 4},
    {"6", "All Metropolitan Areas Nationwide", 7},
}};

}  // namespace

QString MakeGeoCode(const QString& code, int n) {
    // 89 takes the code's tail after the seven-character prefix; every other number goes to
    // GeoGroupKey.
    return n == kBothStatAreas ? code.mid(7) : GeoGroupKey(n, code);
}

QString GetGeoPickChildSQL(const QString& code, int level) {
    const QString condition = geoCondition(code, level);
    if (condition.isEmpty()) {
        throw AppError(err::InvalidArgument,
                       QStringLiteral("No children query for %1 at level %2").arg(code).arg(level));
    }
    // distinct and the ordering by Geo_ID give each child once, in code order.
    return QStringLiteral("Select distinct Geo_ID, title3 from DD_GEOREF where ") + condition +
           QStringLiteral(" order by Geo_ID, title3");
}

bool PrepareGeoChildren(const ui::TreeNode* parent, std::any& state, bool rows) {
    if (!rows || !parent) {
        // Storing nullptr tells the fetch step that the children are fixed nodes rather than rows.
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
    // Both sides are upper-cased, so the caption match ignores letter case.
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
            // A node without a parent builds its code from an empty parent code.
            return MakeGeoCode(parent ? parent->code() : QString(), entry.level);
        }
    }
    return {};
}
