/*
 * Builds the quick reports' short geography tree. Upper levels are fixed nodes: the root, United
 * States, States and Metropolitan Areas, the three statistical-area lists, and Counties, Places
 * and Place. List nodes get queried rows of areas. childrenAreRows decides from a node's level and
 * caption whether PrepareGeoChildren should query. Fetch adds fixed children when no rows were
 * kept; otherwise it adds the rows, keyed and coded by GEO_ID. Fixed nodes take codes from
 * MakeGeoCode, built from the parent's code and a level number.
 */
#include "trees/ShortGeoTree.h"

#include <QStringList>

#include "trees/GeoNaics.h"
#include "trees/TreeRows.h"

using ui::ExpandState;
using ui::FetchBuffer;
using ui::TreeNode;

namespace {

// The control's request plus this many rows, so a long list comes in fewer requests.
constexpr int kExtraRows = 5;

const QStringList& statAreaLists() {
    static const QStringList lists{QStringLiteral("Combined Statistical Areas"),
                                   QStringLiteral("Metropolitan Statistical Areas"),
                                   QStringLiteral("Micropolitan Statistical Areas")};
    return lists;
}

// A null node counts as level 0, the top.
bool childrenAreRows(const TreeNode* node) {
    static const QStringList queried =
        statAreaLists() + QStringList{QStringLiteral("States"), QStringLiteral("Counties"),
                                      QStringLiteral("Metropolitan Divisions")};
    // The top, the root and United States have fixed children only.
    switch (node ? node->level() : 0) {
        case 0:
        case 1:
        case 2:
            return false;
        // A level-5 node queries unless its parent is one of the three statistical-area lists.
        case 5:
            return !statAreaLists().contains(textOf(node->parent()));
        // A level-7 node is judged by its level-3 ancestor. For Place under a county, the ancestor
        // is States, so it queries; under Metropolitan Areas it does not.
        case 7: {
            const TreeNode* up = node;
            while (up && up->level() > 3) {
                up = up->parent();
            }
            return textOf(up) != u"Metropolitan Areas";
        }
        case 3:
        case 4:
        case 6:
        case 8:
        case 9:
            // At these levels only the captions in the queried list have rows; the fixed captions
            // do not.
            return queried.contains(node->text());
        default:
            return false;
    }
}

struct Fixed {
    const char* text;
    const char* dataKey;
    int code;  // level number for MakeGeoCode; 0 for none
};

void addFixed(FetchBuffer& buffer, std::initializer_list<Fixed> list) {
    // At the top there is no parent, so the fixed codes build on an empty code.
    const QString parentCode = buffer.parent() ? buffer.parent()->code() : QString();
    for (const Fixed& f : list) {
        buffer.add(QLatin1String(f.text), {}, QLatin1String(f.dataKey),
                   MakeGeoCode(parentCode, f.code), ExpandState::AskOnExpand);
    }
}

void addFixedChildren(FetchBuffer& buffer, const QString& rootText) {
    const TreeNode* parent = buffer.parent();
    const QString text = textOf(parent);
    switch (parent ? parent->level() : 0) {
        case 0:
            // The root has data key "Geo" and no code.
            buffer.add(rootText, {}, QStringLiteral("Geo"), {}, ExpandState::AskOnExpand);
            break;
        case 1:
            addFixed(buffer, {{"United States", "United States", 1}});
            break;
        case 2:
            if (text == u"United States") {
                addFixed(buffer, {{"States", "States", 2},
                                  {"Metropolitan Areas", "Metropolitan Areas", 7}});
            }
            break;
        case 3:
            if (text == u"Metropolitan Areas") {
                addFixed(
                    buffer,
                    {{"Combined Statistical Areas", "Combined Statistical Areas", 7},
                     {"Metropolitan Statistical Areas", "Metropolitan Statistical Areas", 8},
                     {"Micropolitan Statistical Areas", " Micropolitan Statistical Areas", 9}});
            }
            break;
        case 4:
            // At level 4, each state row gets Counties and Places lists, but not under
            // Metropolitan Areas.
            if (text != u"Metropolitan Areas") {
                addFixed(buffer, {{"Counties", "Place", 3}, {"Places", "Place", 5}});
            }
            break;
        case 6:
            // A level-6 county row gets a Place list only when it sits under Counties.
            if (textOf(parent->parent()) == u"Counties") {
                addFixed(buffer, {{"Place", "CouPlace", 6}});
            }
            break;
        default:
            break;
    }
}

// Places are leaves; so are the statistical areas, for which this tree has no lists.
ExpandState rowState(const TreeNode& list) {
    // All rows under one list share the expand state that list's caption picks.
    const QString& text = list.text();
    if (text == u"Places" || text == u"Place" || statAreaLists().contains(text)) {
        return ExpandState::Leaf;
    }
    return ExpandState::AskOnExpand;
}

}  // namespace

bool ShortGeoPrepare(const TreeNode* parent, std::any& state) {
    return PrepareGeoChildren(parent, state, childrenAreRows(parent));
}

void ShortGeoFetch(FetchBuffer& buffer, const QString& rootText) {
    const int limit = buffer.count() + kExtraRows;
    db::Recordset* rows = PreparedRows(buffer);
    if (limit < 1) {
        return;
    }
    if (!rows) {
        // Fixed children are added only on the first request, so a repeated request duplicates
        // none.
        if (!buffer.startNode()) {
            addFixedChildren(buffer, rootText);
        }
        return;
    }
    const ExpandState state = rowState(*buffer.parent());
    StartRows(buffer, *rows);
    for (int i = 0; i < limit && !OffRows(*rows); ++i) {
        // TITLE3 is the caption, and GEO_ID serves as both data key and code.
        const QString geoId = RowText(*rows, QStringLiteral("GEO_ID"));
        buffer.add(RowText(*rows, QStringLiteral("TITLE3")), {}, geoId, geoId, state);
        StepRows(buffer, *rows);
    }
}

ui::TreeLoader ShortGeoLoader(const QString& rootText) {
    // rootText is copied into the lambda, so the loader keeps its own caption.
    return {ShortGeoPrepare, [rootText](FetchBuffer& buffer) { ShortGeoFetch(buffer, rootText); }};
}
