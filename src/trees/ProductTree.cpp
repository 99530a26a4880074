/*
 * Builds the products-by-sector tree in three levels. The top holds a fixed root, and the root
 * holds fixed sector nodes plus island areas. Under a sector are the DD_PRODSERV products whose
 * flag column for that sector equals -1. Only sector nodes (level 2) query. The top level and the
 * root keep no rows, so fetch adds their fixed nodes; anything deeper has no children. Titles come
 * from the lookup caches.
 */
#include "trees/ProductTree.h"

#include "core/DDConnections.h"
#include "core/DictQuery.h"
#include "core/HashMod.h"
#include "trees/TreeRows.h"

using ui::ExpandState;
using ui::FetchBuffer;
using ui::TreeNode;

namespace {

// No node for sectors 23 and 62: their products are published elsewhere.
constexpr const char* kSectors[] = {"21", "22", "31", "42", "44", "48", "51", "52",
                                    "53", "54", "55", "56", "61", "71", "72", "81"};

// A code missing from a title cache shows as the code rather than failing the whole level.
QString titleOf(const Collection<QString>& titles, const QString& code) {
    // The code doubles as the default value, so a missing title shows as the code.
    return titles.value(code, code);
}

void addSectors(FetchBuffer& buffer) {
    // The sectors are added in the order of kSectors. Each takes its code as data key and carries
    // no code, and AskOnExpand leaves prepare to decide whether it has products.
    for (const char* sector : kSectors) {
        const QString code = QLatin1String(sector);
        buffer.add(titleOf(lookups().gSectorTitles, code), {}, code, {}, ExpandState::AskOnExpand);
    }
    // Island areas come last, titled from the programme titles. Their key "IA" is used as the flag
    // column as it stands.
    const QString islandAreas = QStringLiteral("IA");
    buffer.add(titleOf(lookups().gProgTitles, islandAreas), {}, islandAreas, {},
               ExpandState::AskOnExpand);
}

}  // namespace

QString ProductColumn(const TreeNode& sectorNode) {
    const QString& key = sectorNode.dataKey();
    // The key "31" gives "Sector31". A key equal to "IA" in any case is returned unchanged.
    return key.toUpper() == u"IA" ? key : QStringLiteral("Sector") + key;
}

bool ProductPrepare(const TreeNode* parent, std::any& state) {
    // The top level and the root keep no rows, which tells fetch to add fixed nodes.
    if (!parent || parent->level() == 1) {
        return KeepRows(state, nullptr);
    }
    // Products (level 3) and anything below them report no children and run no query.
    if (parent->level() != 2) {
        return false;
    }
    const QString table = QStringLiteral("DD_PRODSERV");
    // The derived column name is checked against the table before it goes into the SQL.
    const QString column =
        OpenConnection(ddConnections().gConnDDProdServ).checkedField(table, ProductColumn(*parent));
    return KeepRows(state, OpenTreeRows(ddConnections().gConnDDProdServ,
                                        QStringLiteral("Select PSCODE From ") + table +
                                            QStringLiteral(" Where ") + column +
                                            QStringLiteral(" = -1 order by PSCODE")));
}

void ProductFetch(FetchBuffer& buffer) {
    // A request for no nodes adds nothing, not even the fixed ones, so those wait for a request
    // that can take them.
    if (buffer.count() < 1) {
        return;
    }
    TreeNode* parent = buffer.parent();
    db::Recordset* rows = PreparedRows(buffer);
    if (!rows) {
        // Fixed nodes come whole with the first request; asking again adds nothing.
        if (buffer.startNode()) {
            return;
        }
        if (!parent) {
            buffer.add(QStringLiteral("PRODUCTS"), {}, QStringLiteral("Products"), {},
                       ExpandState::AskOnExpand);
        } else if (parent->level() == 1) {
            addSectors(buffer);
        }
    } else {
        StartRows(buffer, *rows);
        // Products are handed out at most buffer.count() per request.
        for (int i = 0; i < buffer.count() && !OffRows(*rows); ++i) {
            const QString code = RowText(*rows, QStringLiteral("PSCODE"));
            // Products are leaves titled from the product cache, with data key and code both set
            // to PSCODE.
            buffer.add(titleOf(lookups().gProdTitles, code), {}, code, code, ExpandState::Leaf);
            StepRows(buffer, *rows);
        }
    }
}

ui::TreeLoader ProductLoader() {
    return {ProductPrepare, ProductFetch};
}
