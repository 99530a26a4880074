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

ui::TreeLoader lineLoader(const QString& tableName, const QString& condition,
                          const QString& rootCaption) {
    ui::TreeLoader loader;
    loader.prepare = [=](TreeNode* parent, std::any& state) {
        if (!parent) {
            return KeepRows(state, nullptr);
        }
        if (parent->level() != 1) {
            return false;  // lines have no children
        }
        const QString table = OpenConnection(gConnDDProdServ).checkedTable(tableName);
        return KeepRows(
            state, OpenTreeRows(gConnDDProdServ, QStringLiteral("SELECT PSCODE, LSCNAME from ") +
                                                     table + condition));
    };
    loader.fetch = [=](FetchBuffer& buffer) {
        db::Recordset* rows = PreparedRows(buffer);
        if (!rows) {
            if (!buffer.parent() && !buffer.startNode()) {
                buffer.add(rootCaption, {}, QStringLiteral("ProdSer"), {},
                           ExpandState::AskOnExpand);
            }
            return;
        }
        StartRows(buffer, *rows);
        for (int i = 0; i < buffer.count() + kExtraRows && !OffRows(*rows); ++i) {
            const QString code = RowText(*rows, QStringLiteral("PSCODE"));
            buffer.add(code + u' ' + RowText(*rows, QStringLiteral("LSCNAME")), {}, code, code,
                       ExpandState::Leaf);
            StepRows(buffer, *rows);
        }
    };
    return loader;
}

}  // namespace

ui::TreeLoader ProductLineLoader(const QString& tableName, bool mfgMining) {
    if (mfgMining) {
        return lineLoader(
            tableName, QStringLiteral(" where PLEVEL = '6' order by PSCODE"),
            QStringLiteral("Industry by Products (Manufacturing and Mining Sectors)"));
    }
    return lineLoader(tableName,
                      QStringLiteral(" where FLDNAME in ('COMMLINE', 'MRCHLINE') and BLFLAG = "
                                     "'1' order by PSCODE"),
                      QStringLiteral("Industry by Products (Wholesale, Retail, and Accommodation "
                                     "and Food Services Sectors)"));
}

ui::TreeLoader RevenueLineLoader(const QString& tableName) {
    return lineLoader(
        tableName, QStringLiteral(" where FLDNAME IN ('REVLINE') order by PSCODE"),
        QStringLiteral("Industry by Products (All Other Sectors (Except Construction))"));
}
