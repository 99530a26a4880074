/*
 * Drives the geography picker tree. A prepare step decides for each parent whether its children
 * come from DD_GEOREF rows or from fixed captions, and a fetch step fills the loader's buffer to
 * match. The upper levels (Geography, United States, Island Areas, States, Metropolitan Areas and
 * their parts) are built from hard-coded Fixed entries whose codes derive from the parent's code
 * through MakeGeoCode, and list nodes among them then expand into rows. The same caption-and-level
 * rules appear in childrenAreRows, rowState and addFixedChildren, so a caption must read
 * identically in all three. showAll adds the "All ..." summary nodes and a few lists.
 */
#include "trees/GeoPickTree.h"

#include <QStringList>

#include "trees/GeoNaics.h"
#include "trees/TreeRows.h"

using ui::ExpandState;
using ui::FetchBuffer;
using ui::TreeNode;

namespace {

// These captions are compared with node text in several places; equality is exact, including
// letter case.
const QString kCombined = QStringLiteral("Combined Statistical Areas");
const QString kMetro = QStringLiteral("Metropolitan Statistical Areas");
const QString kMicro = QStringLiteral("Micropolitan Statistical Areas");
const QString kMetroAreas = QStringLiteral("Metropolitan Areas");

// Walks up from node to its ancestor at the given level. It returns node itself when node is
// already at that level, and null if the chain ends or passes that level without stopping on it.
const TreeNode* ancestorAt(const TreeNode& node, int level) {
    const TreeNode* n = &node;
    while (n && n->level() > level) {
        n = n->parent();
    }
    return n && n->level() == level ? n : nullptr;
}

bool childrenAreRows(const TreeNode* node) {
    static const QStringList lists{
        QStringLiteral("States"),
        QStringLiteral("Regions"),
        kCombined,
        kMetro,
        kMicro,
        QStringLiteral("Districts"),
        QStringLiteral("Counties"),
        QStringLiteral("Municipalities"),
        QStringLiteral("Municipios"),
        QStringLiteral("Commercial Regions"),
        QStringLiteral("Islands"),
        QStringLiteral("Villages"),
        QStringLiteral("Election Districts"),
        QStringLiteral("Metropolitan Divisions"),
    };
    // A null node is the root and counts as level 0, so the cases that dereference node (5, 7 and
    // the list lookup) only ever see real nodes.
    const int level = node ? node->level() : 0;
    switch (level) {
        case 0:
        case 1:
        case 2:
            return false;
        case 5: {
            // At level 5, a child of one of the three statistical-area lists gets fixed parts from
            // addMetroParts instead of rows.
            const QString above = textOf(node->parent());
            return above != kCombined && above != kMetro && above != kMicro;
        }
        case 7:
            // A level-7 node under Metropolitan Areas gets fixed components through addComponents;
            // at level 7 elsewhere, its children come from rows.
            return textOf(ancestorAt(*node, 3)) != kMetroAreas;
        case 3:
        case 4:
        case 6:
        case 8:
        case 9:
            // At these levels only list nodes named in lists load rows; any other caption gets
            // fixed children.
            return lists.contains(node->text());
        default:
            return false;  // below level 9 every node is a leaf
    }
}

// How a row node offers children, by the list node it comes from.
ExpandState rowState(const TreeNode& list) {
    const QString& text = list.text();
    auto in = [&](std::initializer_list<const char*> names) {
        for (const char* name : names) {
            if (text == QLatin1String(name)) {
                return true;
            }
        }
        return false;
    };
    // The answer depends on the list's level and caption. For example, rows under a level-3
    // Regions list are leaves, while rows under any other level-3 list can be expanded and ask for
    // their children.
    switch (list.level()) {
        case 3:
            return text == u"Regions" ? ExpandState::Leaf : ExpandState::AskOnExpand;
        case 4:
            return in({"Districts", "Counties", "Election Districts", "Municipalities",
                       "Municipios", "Commercial Regions", "Villages"})
                       ? ExpandState::Leaf
                       : ExpandState::AskOnExpand;
        case 5:
            // Under a level-5 list, rows are leaves when the list is Places or hangs from Islands.
            return textOf(list.parent()) == u"Islands" || text == u"Places"
                       ? ExpandState::Leaf
                       : ExpandState::AskOnExpand;
        case 6:
            return text == u"Counties" ? ExpandState::Leaf : ExpandState::AskOnExpand;
        case 7:
            return in({"Place", "Counties"}) ? ExpandState::Leaf : ExpandState::AskOnExpand;
        default:
            // Lists at levels 0 to 2 and at level 8 and deeper produce leaf rows.
            return ExpandState::Leaf;
    }
}

// One entry of a fixed list. code: a level number for MakeGeoCode on the parent's code, 0 for
// none; literal: a code of its own. A caption ending in a blank is followed by the parent's.
struct Fixed {
    const char* caption;
    const char* dataKey;  // nullptr: the caption
    int code;
    bool showAllOnly;
    ExpandState state;
    const char* literal = nullptr;
};

// kList nodes can be expanded into children of their own; kSummary nodes stand for a whole group
// and are leaves.
constexpr ExpandState kList = ExpandState::AskOnExpand;
constexpr ExpandState kSummary = ExpandState::Leaf;

// Adds the entries in order and skips showAllOnly ones unless showAll is set. Under parent Texas,
// "All Counties in " becomes "All Counties in Texas", and with a null dataKey that full caption is
// also the data key.
void addFixed(FetchBuffer& buffer, bool showAll, std::initializer_list<Fixed> list) {
    const TreeNode* parent = buffer.parent();
    for (const Fixed& f : list) {
        if (f.showAllOnly && !showAll) {
            continue;
        }
        QString caption = QString::fromLatin1(f.caption);
        if (caption.endsWith(QLatin1Char(' '))) {
            caption += textOf(parent);
        }
        const QString dataKey = f.dataKey ? QString::fromLatin1(f.dataKey) : caption;
        QString code;
        // A literal code wins over code; with neither, the node gets an empty code.
        if (f.literal) {
            code = QString::fromLatin1(f.literal);
        } else if (f.code != 0) {
            code = MakeGeoCode(parent ? parent->code() : QString(), f.code);
        }
        buffer.add(caption, {}, dataKey, code, f.state);
    }
}

void addMetroParts(FetchBuffer& buffer, bool showAll, int metro, int micro, int division) {
    // The grandparent's caption picks the set: parts of a combined area, parts of a metropolitan
    // area, or plain counties otherwise. The buffer's parent must exist here.
    const QString above = textOf(buffer.parent()->parent());
    if (above == kCombined) {
        addFixed(buffer, showAll,
                 {{"All Metropolitan Statistical Areas in ", "All MeSA", metro, true, kSummary},
                  {"All Micropolitan Statistical Areas in ", "All MiSA", micro, true, kSummary},
                  {"Metropolitan Statistical Areas", "MeSA", metro, false, kList},
                  {"Micropolitan Statistical Areas", "MiSA", micro, false, kList}});
    } else if (above == kMetro) {
        addFixed(buffer, showAll,
                 {{"All Counties in ", "MeSA", 3, true, kSummary},
                  {"All Metropolitan Divisions in ", "All Metropolitan Divisions", division, true,
                   kSummary},
                  {"Counties", "County", 3, false, kList},
                  {"Metropolitan Divisions", "Metropolitan Divisions", division, false, kList}});
    } else {
        addFixed(buffer, showAll,
                 {{"All Counties in ", "All Counties", 3, true, kSummary},
                  {"Counties", "County", 3, false, kList}});
    }
}

void addComponents(FetchBuffer& buffer, bool showAll, int division) {
    // Only the components of a metropolitan statistical area also list its divisions.
    if (textOf(buffer.parent()->parent()) == kMetro) {
        addFixed(buffer, showAll,
                 {{"All Counties in ", "ALLCounties", 3, true, kSummary},
                  {"All Metropolitan Divisions in ", "All MD", division, true, kSummary},
                  {"Counties", "Counties", 3, false, kList},
                  {"Metropolitan Divisions", "MD", division, false, kList}});
    } else {
        addFixed(buffer, showAll,
                 {{"All Counties in ", "ALLCounties", 3, true, kSummary},
                  {"Counties", "Counties", 3, false, kList}});
    }
}

void addIslandAreaLists(FetchBuffer& buffer, bool showAll, const QString& area) {
    // area is the caption of the level-3 parent, matched exactly against the captions
    // addFixedChildren gives at level 2; a caption that matches none of them adds nothing.
    if (area == u"Metropolitan Areas") {
        addFixed(buffer, showAll,
                 {{"All Combined Statistical", nullptr, 7, true, kSummary},
                  {"All Metropolitan Statistical Areas", nullptr, 8, true, kSummary},
                  {"All Micropolitan Statistical Areas", " All Micropolitan Statistical Areas", 9,
                   true, kSummary},
                  {"All Metropolitan Divisions", nullptr, 10, true, kSummary},
                  {"Combined Statistical Areas", nullptr, 7, false, kList},
                  {"Metropolitan Statistical Areas", nullptr, 8, false, kList},
                  {"Micropolitan Statistical Areas", " Micropolitan Statistical Areas", 9, false,
                   kList}});
    } else if (area == u"American Samoa") {
        addFixed(buffer, showAll,
                 {{"All Districts", nullptr, 3, false, kSummary},
                  {"All Counties", nullptr, 5, false, kSummary},
                  {"Districts", nullptr, 3, false, kList},
                  {"Counties", nullptr, 5, false, kList}});
    } else if (area == u"Guam") {
        addFixed(buffer, showAll,
                 {{"All Election Districts", nullptr, 3, false, kSummary},
                  {"Election Districts", nullptr, 3, false, kList}});
    } else if (area == u"Commonweath of the Northern Mariana Islands") {
        addFixed(buffer, showAll,
                 {{"All Municipalities", nullptr, 3, false, kSummary},
                  {"Municipalities", nullptr, 3, false, kList}});
    } else if (area == u"Puerto Rico") {
        addFixed(buffer, showAll,
                 {{"All Municipios", nullptr, 3, true, kSummary},
                  {"All Commercial Regions", nullptr, 13, true, kSummary},
                  {"All Metro Areas", nullptr, 17, true, kSummary},
                  {"Municipios", nullptr, 3, false, kList},
                  {"Commercial Regions", nullptr, 13, true, kList},
                  {"Metropolitan Areas", nullptr, 17, false, kList}});
    } else if (area == u"US Virgin Islands") {
        addFixed(buffer, showAll,
                 {{"All Islands", nullptr, 3, false, kSummary},
                  {"All Villages", nullptr, 5, false, kSummary},
                  {"Islands", nullptr, 3, false, kList},
                  {"Villages", nullptr, 5, false, kList}});
    }
}

void addFixedChildren(FetchBuffer& buffer, bool showAll) {
    TreeNode* parent = buffer.parent();
    // A null parent is the root and is treated as level 0.
    const int level = parent ? parent->level() : 0;
    const QString text = textOf(parent);
    switch (level) {
        case 0:
            // The root gets one Geography node; its caption depends on showAll, but its data key
            // is always Geo.
            buffer.add(showAll ? QStringLiteral("Geography") : QStringLiteral("Geography (Velmar)"),
                       {}, QStringLiteral("Geo"), {}, kList);
            return;
        case 1:
            addFixed(buffer, showAll,
                     {{"United States", nullptr, 1, false, kList},
                      {"Island Areas", nullptr, 0, false, kList}});
            return;
        case 2:
            if (text == u"United States") {
                if (showAll) {
                    // NationwideGeoCode reads the node's caption and its parent, so the code is
                    // set only after add has returned the node.
                    for (const char* no : {"2", "3", "4", "6"}) {
                        const QString caption = NationwideCaption(QLatin1String(no));
                        TreeNode& node = buffer.add(caption, {}, caption, {}, kSummary);
                        node.setCode(NationwideGeoCode(node));
                    }
                }
                addFixed(buffer, showAll,
                         {{"States", nullptr, 2, false, kList},
                          {"Regions", nullptr, 12, false, kList},
                          {"Metropolitan Areas", nullptr, 7, false, kList}});
            } else if (text == u"Island Areas") {
                addFixed(buffer, showAll,
                         {{"All Island Areas", nullptr, 0, true, kSummary},
                          {"American Samoa", nullptr, 0, true, kList, "04000US60"},
                          {"Guam", nullptr, 0, true, kList, "04000US66"},
                          {"Commonweath of the Northern Mariana Islands",
                           "Commonweath of Northern Mariana Islands", 0, true, kList, "04000US69"},
                          {"Puerto Rico", nullptr, 0, false, kList, "04000US72"},
                          {"US Virgin Islands", nullptr, 0, true, kList, "04000US78"}});
            }
            return;
        case 3:
            addIslandAreaLists(buffer, showAll, text);
            return;
        case 4:
            // Under a Metropolitan Areas node come the three statistical lists; under any other
            // fixed level-4 node come its county and place lists with their summaries.
            if (text == kMetroAreas) {
                addFixed(buffer, showAll,
                         {{"Combined Statistical Areas", nullptr, 17, false, kList},
                          {"Metropolitan Statistical Areas", nullptr, 18, false, kList},
                          {"Micropolitan Statistical Areas", " Micropolitan Statistical Areas", 19,
                           false, kList}});
            } else {
                addFixed(buffer, showAll,
                         {{"All Counties in ", nullptr, 3, true, kSummary},
                          {"All Places in ", nullptr, 5, true, kSummary},
                          {"Counties", "County", 3, false, kList},
                          {"Places", "Place", 5, false, kList}});
            }
            return;
        case 5:
            // Levels 5 and 6 build the same parts with different MakeGeoCode numbers: 8, 9 and 10
            // here, and 18, 19 and 110 at level 6.
            addMetroParts(buffer, showAll, 8, 9, 10);
            return;
        case 6:
            if (textOf(parent->parent()) == u"Counties") {
                // The summary carries the code of the list beside it, as the others do.
                addFixed(buffer, showAll,
                         {{"All Places in ", "ALLPlace", 6, true, kSummary},
                          {"Place", "CouPlace", 6, false, kList}});
            } else {
                addMetroParts(buffer, showAll, 18, 19, 110);
            }
            return;
        case 7:
            addComponents(buffer, showAll, 10);
            return;
        default:
            // Components at level 8 and deeper use division number 110, while level 7 uses 10.
            addComponents(buffer, showAll, 110);
            return;
    }
}

}  // namespace

bool GeoPickPrepare(const TreeNode* parent, std::any& state) {
    if (parent && parent->level() > 9) {
        return false;  // the deepest rows are leaves
    }
    // childrenAreRows chooses between a DD_GEOREF query and fixed children for this parent.
    return PrepareGeoChildren(parent, state, childrenAreRows(parent));
}

void GeoPickFetch(FetchBuffer& buffer, bool showAll) {
    // A request for no nodes is ignored.
    if (buffer.count() < 1) {
        return;
    }
    db::Recordset* rows = PreparedRows(buffer);
    if (!rows) {
        // A fixed list comes whole with the first request; asking again adds nothing.
        if (!buffer.startNode()) {
            addFixedChildren(buffer, showAll);
        }
        return;
    }
    const TreeNode& list = *buffer.parent();
    // Only rows under a level-3 list get GEO_ID as their key; deeper rows get an empty key.
    const bool keyed = list.level() == 3;
    const ExpandState state = rowState(list);
    StartRows(buffer, *rows);
    // The loop ends when the rows run out or i reaches buffer.count(); StepRows runs after each
    // node, before OffRows is tested again.
    for (int i = 0; i < buffer.count() && !OffRows(*rows); ++i) {
        const QString geoId = RowText(*rows, QStringLiteral("GEO_ID"));
        AddTreeNode(buffer, RowText(*rows, QStringLiteral("TITLE3")), keyed ? geoId : QString(),
                    geoId, geoId, state);
        StepRows(buffer, *rows);
    }
}

ui::TreeLoader GeoPickLoader(bool showAll) {
    // showAll is captured by value in the fetch closure; the prepare step does not use it.
    return {GeoPickPrepare, [showAll](FetchBuffer& buffer) { GeoPickFetch(buffer, showAll); }};
}
