/*
 * Loads one dictionary field's coded values as leaves. Prepare queries DD_VALIDVAL for the field,
 * ordered by FLDVALUE, and keeps the rows in the node's slot. Fetch adds the captioned root at top
 * level, then pages through the kept rows under it, skipping the TITLE row and showing each value
 * with its LSCNAME.
 */
#include "trees/ValidValueTree.h"

#include "core/DDConnections.h"
#include "platform/db/JetSql.h"
#include "trees/TreeRows.h"

using ui::ExpandState;
using ui::FetchBuffer;
using ui::TreeNode;

namespace {

// The control's request plus this many rows; a skipped title row counts among them.
constexpr int kExtraRows = 5;

}  // namespace

// Every level asks the query, the top level included: a field without values shows nothing at
// all.
bool ValidValuePrepare(const TreeNode*, std::any& state, const QString& fieldName) {
    const QString sql = QStringLiteral("SELECT FLDVALUE, LSCNAME from DD_VALIDVAL where ") +
                        db::textEquals(QStringLiteral("FLDNAME"), fieldName) +
                        QStringLiteral(" order by FLDVALUE");
    return KeepRows(state, OpenTreeRows(ddConnections().gConnDDValidVal, sql));
}

void ValidValueFetch(FetchBuffer& buffer, const QString& rootText) {
    // At top level only the root is added, and only on the first request, when there is no start
    // node.
    if (!buffer.parent()) {
        if (!buffer.startNode()) {
            buffer.add(rootText, {}, QStringLiteral("Title"), {}, ExpandState::AskOnExpand);
        }
        return;
    }
    db::Recordset* rows = PreparedRows(buffer);
    if (!rows) {
        return;
    }
    StartRows(buffer, *rows);
    // Each request reads at most count() + 5 rows, and a skipped TITLE row uses up one of them.
    // For example, a count of 20 reads up to 25 rows and adds 24 leaves if TITLE is among them.
    for (int i = 0; i < buffer.count() + kExtraRows && !OffRows(*rows); ++i) {
        const QString value = RowText(*rows, QStringLiteral("FLDVALUE"));
        // The comparison ignores case, so "title" and "Title" rows are skipped too.
        if (value.toUpper() != u"TITLE") {
            buffer.add(value + u' ' + RowText(*rows, QStringLiteral("LSCNAME")), {}, value, value,
                       ExpandState::Leaf);
        }
        StepRows(buffer, *rows);
    }
}

ui::TreeLoader ValidValueLoader(const QString& fieldName, const QString& rootText) {
    // Each lambda captures its string by value, so the loader keeps its own copy after the
    // arguments are gone.
    return {[fieldName](TreeNode* parent, std::any& state) {
                return ValidValuePrepare(parent, state, fieldName);
            },
            [rootText](FetchBuffer& buffer) { ValidValueFetch(buffer, rootText); }};
}
