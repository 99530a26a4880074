/*
 * Builds the flat product-line trees of the quick reports. At the top level fetch adds a root
 * caption node. Only the root, at level 1, queries DD_PRODSERV on the product connection; its kept
 * rows are read back by fetch and added as leaves captioned "code name". The three lists differ
 * only in their where clause: PLEVEL '6' lines for mfgMining, commodity and merchandise lines with
 * BLFLAG '1' otherwise, and revenue lines. Each list has its own root caption.
 */
#include "trees/ProductLineTree.h"

#include "core/DDConnections.h"
#include "core/DictQuery.h"
#include "platform/db/Connection.h"
#include "trees/TreeRows.h"

using ui::ExpandState;
using ui::FetchBuffer;
using ui::TreeNode;

namespace {

// The control's request plus one row.
constexpr int kExtraRows = 1;

bool prepareLines(const TreeNode* parent, std::any& state, const QString& tableName,
                  const QString& condition) {
    if (!parent) {
        return KeepRows(state, nullptr);
    }
    if (parent->level() != 1) {
        return false;  // lines have no children
    }
    // The table name is checked on the product connection before it goes into the SQL. The
    // condition already carries its own order by.
    const QString table = OpenConnection(ddConnections().gConnDDProdServ).checkedTable(tableName);
    return KeepRows(
        state, OpenTreeRows(ddConnections().gConnDDProdServ,
                            QStringLiteral("SELECT PSCODE, LSCNAME from ") + table + condition));
}

void fetchLines(FetchBuffer& buffer, const QString& rootCaption) {
    db::Recordset* rows = PreparedRows(buffer);
    if (!rows) {
        // The root is added only on the first top-level request, so a repeated request adds no
        // second root.
        if (!buffer.parent() && !buffer.startNode()) {
            buffer.add(rootCaption, {}, QStringLiteral("ProdSer"), {}, ExpandState::AskOnExpand);
        }
        return;
    }
    StartRows(buffer, *rows);
    // Each call adds one row more than requested and stops early at the end of the rows. A request
    // for 20 adds up to 21 lines.
    for (int i = 0; i < buffer.count() + kExtraRows && !OffRows(*rows); ++i) {
        const QString code = RowText(*rows, QStringLiteral("PSCODE"));
        // Data key and code are both the product code.
        buffer.add(code + u' ' + RowText(*rows, QStringLiteral("LSCNAME")), {}, code, code,
                   ExpandState::Leaf);
        StepRows(buffer, *rows);
    }
}

// Both clauses end in order by PSCODE, so lines arrive in code order.
QString lineCondition(bool mfgMining) {
    return mfgMining ? QStringLiteral(" where PLEVEL = '6' order by PSCODE")
                     : QStringLiteral(
                           " where FLDNAME in ('COMMLINE', 'MRCHLINE') and BLFLAG = "
                           "'1' order by PSCODE");
}

}  // namespace

bool ProductLinePrepare(const TreeNode* parent, std::any& state, const QString& tableName,
                        bool mfgMining) {
    return prepareLines(parent, state, tableName, lineCondition(mfgMining));
}

void ProductLineFetch(FetchBuffer& buffer, bool mfgMining) {
    fetchLines(buffer,
               mfgMining ? QStringLiteral("Industry by Products (Manufacturing and Mining Sectors)")
                         : QStringLiteral("Industry by Products (Wholesale, Retail, and "
                                          "Accommodation and Food Services Sectors)"));
}

bool RevenueLinePrepare(const TreeNode* parent, std::any& state, const QString& tableName) {
    return prepareLines(parent, state, tableName,
                        QStringLiteral(" where FLDNAME IN ('REVLINE') order by PSCODE"));
}

void RevenueLineFetch(FetchBuffer& buffer) {
    fetchLines(buffer,
               QStringLiteral("Industry by Products (All Other Sectors (Except Construction))"));
}

ui::TreeLoader ProductLineLoader(const QString& tableName, bool mfgMining) {
    return {[=](TreeNode* parent, std::any& state) {
                return ProductLinePrepare(parent, state, tableName, mfgMining);
            },
            [=](FetchBuffer& buffer) { ProductLineFetch(buffer, mfgMining); }};
}

ui::TreeLoader RevenueLineLoader(const QString& tableName) {
    // RevenueLineFetch needs no captured value, so it is handed over as is; only prepare needs the
    // table name.
    return {[=](TreeNode* parent, std::any& state) {
                return RevenueLinePrepare(parent, state, tableName);
            },
            RevenueLineFetch};
}
