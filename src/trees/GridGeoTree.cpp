/*
 * Builds the grid window's area filter tree from two kinds of nodes: fixed nodes made here (the
 * root, the United States, island and offshore nodes, and level groups) and area rows read from
 * the window's table. geoPrepare asks GetGeoChildSQL for the condition that lists a node's
 * children. On "NONE" it keeps no rows, and geoFetch falls back to geoFixed, which picks fixed
 * children by the parent's level and key. Otherwise the distinct GEOTYPE and GEO_ID rows stay in
 * the node's slot and geoFetch adds one node per row. A node's data key is its GEO_ID or group
 * key, and an area's code joins GEOTYPE and GEO_ID.
 */
#include "trees/GridGeoTree.h"

#include "core/ErrorBox.h"
#include "core/GeoCodes.h"
#include "core/HashMod.h"
#include "core/LookupCaches.h"
#include "platform/base/AppError.h"
#include "platform/db/Connection.h"
#include "platform/db/JetSql.h"
#include "platform/db/Recordset.h"

using ui::ExpandState;
using ui::FetchBuffer;
using ui::TreeNode;

namespace {

// The data key the root gets when the category's field is GEO_ID; only under such a root does
// geoFixed add the United States, island and offshore nodes.
const QString kGeoRoot = QStringLiteral("GEO_ID");
// Key of the metropolitan node under the United States; GetGeoChildSQL answers "NONE" for it
// there, so its children are the level groups 7, 8 and 9 that the flags allow.
const QString kMetroNode = QStringLiteral("MSA");

// GeoTypeToGeoPrefix is handed a local copy, so the caller's key stays as given whatever the call
// does to its argument.
QString typeOf(const QString& key) {
    QString head = key;
    return GeoTypeToGeoPrefix(head);
}

// The condition that the geotype is one of the codes GeoTypeCodes gives for the key's prefix; most
// answers of GetGeoChildSQL start from it.
QString typeIs(const QString& key) {
    return db::textIn(QStringLiteral("geotype"), GeoTypeCodes(typeOf(key)));
}

// Levels whose areas carry group nodes of their own (AddGeoGroupNodes gives them some).
bool hasGroups(const QString& head) {
    // The GEO_ID heads that addGroupNodes gives groups; the metropolitan node's key "MSA" is not a
    // row's head and is left out.
    static const QStringList heads{"01000US", "04000US", "05000US",
                                   "33000US", "31000US", "32000US"};
    return heads.contains(head);
}

// Reads the GeoRecords cache: ID_Title1 when long, ID_Title3 otherwise; an id with no record shows
// as the id itself.
QString geoTitle(const QString& geoId, bool longTitle) {
    const std::optional<GeoRecClass> record = GeoRecords().Item(geoId);
    if (!record) {
        return geoId;
    }
    return longTitle ? record->ID_Title1 : record->ID_Title3;
}

// The type number zero-padded to two digits is the title map's key: 5 looks up "05", 10 looks up
// "10".
QString typeTitle(int type) {
    return lookups().gGeoTypeTitles.value(QStringLiteral("%1").arg(type, 2, 10, QLatin1Char('0')));
}

// Only an Area may take its long title; a Group keeps the text it is given.
enum class GeoNode { Area, Group };

// Areas under the county, place and metropolitan nodes show their long titles; a group always
// shows the title of its geography type.
void addGeoNode(FetchBuffer& buffer, const QString& text, const QString& key, const QString& code,
                ExpandState state, GeoNode kind = GeoNode::Area) {
    // The parent's key, upper-cased, decides both the title and whether the node may open; at the
    // top level there is no parent and both rules stay off.
    const QString parentKey = buffer.parent() ? buffer.parent()->dataKey().toUpper() : QString();
    // Whole keys are compared, so an area such as "05000US01001" as parent does not count; only
    // nodes keyed exactly COUNTY, PLACE or MSA do.
    const bool longTitle = parentKey == u"COUNTY" || parentKey == u"PLACE" || parentKey == u"MSA";
    QString shown = text;
    if (longTitle && kind == GeoNode::Area) {
        shown = geoTitle(key, true);
    }
    // Children of E6000US, METRODI and PLACE parents are always leaves, whatever state the caller
    // asked for; "PLACE" is shorter than seven characters and so is compared whole.
    const QString head = parentKey.left(7);
    if (head == u"E6000US" || head == u"METRODI" || head == u"PLACE") {
        state = ExpandState::Leaf;
    }
    buffer.add(shown, {}, key, code, state);
}

// A group of the given type under the current parent: always expandable with no look-up of the
// table, and with an empty code.
void addGroup(FetchBuffer& buffer, int level) {
    addGeoNode(buffer, typeTitle(level), GeoGroupKey(level, buffer.parent()->dataKey()), {},
               ExpandState::HasChildren, GeoNode::Group);
}

// A level group under the United States; a leaf when the table has no area of that level.
void addLevelGroup(FetchBuffer& buffer, const GridTreeSource& source, const QString& levelName) {
    // An error for one group shows the error box and drops only that group, so the United States
    // still gets the others addGroupNodes asks for.
    try {
        QString name = levelName;
        // The level name goes through the same prefix mapping as typeOf, and the prefix read as a
        // number gives the type for the title and the group key.
        const int level = GeoTypeToGeoPrefix(name).toInt();
        const TreeNode& parent = *buffer.parent();
        const QString key = GeoGroupKey(level, parent.dataKey());
        const QString condition =
            GetGeoChildSQL(key, parent.parent() ? parent.parent()->dataKey() : QString());
        // A "NONE" condition makes the group a leaf with no query; otherwise a single row of the
        // table under the condition makes it expandable.
        const bool any =
            condition != u"NONE" &&
            AnyTableRow(*source.connection, QStringLiteral("select 1 from ") +
                                                source.connection->checkedTable(source.table) +
                                                QStringLiteral(" where ") + condition +
                                                QStringLiteral(" limit 1"));
        // Unlike addGroup, the group carries its key as its code.
        addGeoNode(buffer, typeTitle(level), key, key,
                   any ? ExpandState::HasChildren : ExpandState::Leaf, GeoNode::Group);
    } catch (const AppError& error) {
        ShowError(error);
    }
}

// Fixed groups by the parent's head. Under the United States each group needs its table flag, and
// the metropolitan node appears when any of the three metropolitan flags is set.
void addGroupNodes(FetchBuffer& buffer, const GridTreeSource& source) {
    const TreeNode& parent = *buffer.parent();
    const QString head = parent.dataKey().left(7);
    const FileFlags& f = source.flags;
    if (head == u"01000US") {
        if (f.HasSt) {
            addLevelGroup(buffer, source, QStringLiteral("ST"));
        }
        if (f.HasCons) {
            addLevelGroup(buffer, source, QStringLiteral("CONSCIT"));
        }
        if (f.HasCenRegion) {
            addLevelGroup(buffer, source, QStringLiteral("REGION"));
        }
        if (f.HasMiSA || f.HasMeSA || f.HasCSA) {
            addGeoNode(buffer, QStringLiteral("Metropolitan Areas and Components"), kMetroNode, {},
                       ExpandState::HasChildren);
        }
    } else if (head == u"04000US") {
        addGroup(buffer, 3);
        addGroup(buffer, 5);
    } else if (head == u"05000US") {
        addGroup(buffer, 5);
    } else if (head == u"33000US") {
        if (f.HasMeSA) {
            addGroup(buffer, 8);
        }
        if (f.HasMiSA) {
            addGroup(buffer, 9);
        }
    } else if (head == u"31000US" || head == u"32000US") {
        addGroup(buffer, 3);
        // The parent's code is GEOTYPE followed by GEO_ID (see geoFetch), so this tests the row's
        // geotype: only geotype 08 areas get group 10.
        if (parent.code().startsWith(u"08")) {
            addGroup(buffer, 10);
        }
    } else if (head == kMetroNode) {
        if (f.HasCSA) {
            addGroup(buffer, 7);
        }
        if (f.HasMeSA) {
            addGroup(buffer, 8);
        }
        if (f.HasMiSA) {
            addGroup(buffer, 9);
        }
    }
}

bool geoPrepare(const TreeNode* parent, std::any& state, const GridTreeSource& source) {
    if (!parent) {
        // The top level's only child, the root, is fixed.
        return KeepRows(state, nullptr);
    }
    // The opened node's own parent key lets GetGeoChildSQL tell, for example, counties under a
    // state from counties under a metropolitan area.
    const QString parentKey = parent->parent() ? parent->parent()->dataKey() : QString();
    const QString condition = GetGeoChildSQL(parent->dataKey(), parentKey);
    if (condition == u"NONE") {
        return KeepRows(state, nullptr);
    }
    const db::Connection& cn = *source.connection;
    // Distinct, since one area can have many rows in the table; the GEO_ID order is the order the
    // nodes appear in.
    return KeepRows(
        state, OpenTableRows(cn, QStringLiteral("select distinct GEOTYPE, ") +
                                     db::comparedWhole(QStringLiteral("GEO_ID")) +
                                     QStringLiteral(" as GEO_ID from ") +
                                     cn.checkedTable(source.table) + QStringLiteral(" where ") +
                                     condition + QStringLiteral(" order by GEO_ID")));
}

// Fixed children by the parent's level: the root at level 0, the top areas under the root at level
// 1, the group nodes for levels 2 to 7, and none deeper.
void geoFixed(FetchBuffer& buffer, const GridTreeSource& source) {
    const TreeNode* parent = buffer.parent();
    const int level = parent ? parent->level() : 0;
    if (level == 0) {
        // The root's key is the category's field and its code is empty.
        buffer.add(source.caption, {}, source.field, {}, ExpandState::HasChildren);
    } else if (level == 1) {
        // A root of any other field gets no fixed areas.
        if (parent->dataKey().toUpper() != kGeoRoot) {
            return;
        }
        const QString us = QStringLiteral("01000US");
        const QString islands = QStringLiteral("04000IA");
        if (source.flags.HasUS) {
            addGeoNode(buffer, geoTitle(us, false), us, us, ExpandState::HasChildren);
        }
        // Island areas need the IA program and state-level rows.
        if (source.flags.Program == u"IA" && source.flags.HasSt) {
            addGeoNode(buffer, geoTitle(islands, false), islands, islands,
                       ExpandState::HasChildren);
        }
        // Offshore areas are state-level areas outside the states group: unless the United
        // States lists that group, they come under a node of their own, which lists the
        // state-level codes the table holds.
        if (source.flags.HasOff && !(source.flags.HasUS && source.flags.HasSt)) {
            addGeoNode(buffer, QStringLiteral("Offshore Areas"), QStringLiteral("ST"), {},
                       ExpandState::HasChildren);
        }
    } else if (level <= 7) {
        addGroupNodes(buffer, source);
    }
}

void geoFetch(FetchBuffer& buffer, const GridTreeSource& source) {
    db::Recordset* rows = PreparedRows(buffer);
    if (!rows) {
        // Fixed nodes come whole with a node's first request; a continuing request adds nothing.
        if (!buffer.startNode()) {
            geoFixed(buffer, source);
        }
        return;
    }
    // An area listed under another level's key would list that whole level again as its
    // children: it is a leaf unless it sits under its own level's group and has groups.
    const QString parentHead = buffer.parent()->dataKey().left(7);
    StartRows(buffer, *rows);
    for (int n = 0; n < buffer.count() && !OffRows(*rows); ++n) {
        const QString geoId = RowText(*rows, QStringLiteral("GEO_ID"));
        const QString head = geoId.left(7);
        // Row "05000US01001" opens only when the parent's key also starts "05000US", one of
        // hasGroups' heads; a row of any head outside that list, such as "E6000US", never opens.
        const bool opens = head == parentHead && hasGroups(head);
        // The code joins the row's GEOTYPE and GEO_ID: GEOTYPE "05" with "05000US01001" gives
        // "0505000US01001".
        addGeoNode(buffer, geoTitle(geoId, false), geoId,
                   RowText(*rows, QStringLiteral("GEOTYPE")) + geoId,
                   opens ? ExpandState::HasChildren : ExpandState::Leaf);
        StepRows(buffer, *rows);
    }
}

// Exact, case-sensitive match of the head against each name.
bool isOneOf(const QString& table, std::initializer_list<const char*> names) {
    for (const char* name : names) {
        if (table == QLatin1String(name)) {
            return true;
        }
    }
    return false;
}

}  // namespace

// Rules by the key's first seven characters, tried in order, the first match answering. Parts cut
// by position: for "05000US01001", st is "01", co "001", msa "01001", csa "010"; parts past the
// key's end are empty.
QString GetGeoChildSQL(const QString& key, const QString& parentKey) {
    const QString h = key.left(7);
    const QString ph = parentKey.left(7);
    const QString st = key.mid(7, 2);
    const QString co = key.mid(9, 3);
    const QString msa = key.mid(7, 5);
    const QString csa = key.mid(7, 3);
    const QString none = QStringLiteral("NONE");
    auto is = [&](std::initializer_list<const char*> names) { return isOneOf(h, names); };
    auto parentIs = [&](std::initializer_list<const char*> names) { return isOneOf(ph, names); };
    const QString type = typeIs(key);
    const QString and_ = QStringLiteral(" and ");

    // A node under a parent of its own head lists its fixed groups instead of rows; this rule
    // comes before every other.
    if (h == ph) {
        return none;
    }
    if (is({"17000US", "CONSCIT"})) {
        return type;
    }
    if (h == u"01000US") {
        // The United States directly under the GEO_ID root opens to its fixed groups; anywhere
        // else it lists its own level's areas.
        return ph == u"GEO_ID" ? none : type;
    }
    if (is({"04000US", "ST"})) {
        return type;
    }
    if (h == u"04000IA") {
        // State-level areas whose st code, compared as text, runs from "60" up to but not
        // including "80".
        return type + QStringLiteral(" and st >= '60' and st < '80'");
    }
    if (is({"05000US", "COUNTY"})) {
        // Counties are narrowed to the state's st code under a state, to the key's msa part under
        // 31000US or 32000US, and are all listed otherwise.
        if (ph == u"04000US") {
            return type + and_ + db::textEquals(QStringLiteral("st"), st);
        }
        if (parentIs({"32000US", "31000US"})) {
            return type + and_ + db::textEquals(QStringLiteral("msa"), msa);
        }
        return type;
    }
    if (is({"E6000US", "PLACE"})) {
        // A key with no st part, such as "PLACE", lists every place; under a state the places are
        // narrowed to st, under any other parent to st and county.
        if (st.isEmpty()) {
            return type;
        }
        if (ph == u"04000US") {
            return type + and_ + db::textEquals(QStringLiteral("st"), st);
        }
        return type + and_ + db::textEquals(QStringLiteral("st"), st) + and_ +
               db::textEquals(QStringLiteral("county"), co);
    }
    if (is({"E6500US", "33000US", "CSA", "METRODI"})) {
        return type;
    }
    if (h == u"MSA") {
        // The metropolitan node lists rows only when it has no parent key; under the United States
        // it opens to its fixed groups.
        return ph.isEmpty() ? type : none;
    }
    if (is({"31000US", "32000US"})) {
        // Under a CSA or 32000US parent these open to fixed groups, under the metropolitan node
        // they list all of the type, and elsewhere they are narrowed to the key's csa part.
        if (parentIs({"CSA", "32000US"})) {
            return none;
        }
        if (ph == u"MSA") {
            return type;
        }
        return type + and_ + db::textEquals(QStringLiteral("csa"), csa);
    }
    if (h == u"31400US") {
        return type + and_ + db::textEquals(QStringLiteral("msa"), msa);
    }
    if (h == u"02000US") {
        return type;
    }
    // Any other head gets fixed children.
    return none;
}

ui::TreeLoader GridGeoLoader(const GridTreeSource& source) {
    return MakeGridTreeLoader(source, geoPrepare, geoFetch);
}
