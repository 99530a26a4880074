#include "trees/GridValueTree.h"

#include <QSet>

#include "core/HashMod.h"
#include "platform/db/Connection.h"
#include "platform/db/JetSql.h"
#include "platform/db/Recordset.h"

using ui::ExpandState;
using ui::FetchBuffer;
using ui::TreeNode;

namespace {

bool valuePrepare(const TreeNode* parent, std::any& state, const GridTreeSource& source) {
    if (!parent) {
        return KeepRows(state, nullptr);
    }
    const db::Connection& cn = *source.connection;
    // Values that differ only after a NUL are values of their own.
    const QString field = db::comparedWhole(cn.checkedField(source.table, source.field));
    return KeepRows(state, OpenTableRows(cn, QStringLiteral("select distinct ") + field +
                                                 QStringLiteral(" as value from ") +
                                                 cn.checkedTable(source.table)));
}

void valueFetch(FetchBuffer& buffer, const GridTreeSource& source) {
    if (!buffer.parent()) {
        if (!buffer.startNode()) {
            buffer.add(source.caption, {}, source.field, {}, ExpandState::HasChildren);
            LoadFieldValueList(source.field, source.flags.Sector, source.stubTable);
        }
        return;
    }
    db::Recordset* rows = PreparedRows(buffer);
    if (!rows) {
        return;
    }
    // Few values: the whole list in one request. Values that read the same (Null and '', a
    // number stored once as text) are one node: the condition of its key finds them all.
    StartRows(buffer, *rows);
    QSet<QString> added;
    while (!OffRows(*rows)) {
        const QString value = RowText(*rows, QStringLiteral("value"));
        if (!added.contains(value)) {
            added.insert(value);
            buffer.add(FieldValueTitle(value).value_or(value), {}, value, value, ExpandState::Leaf);
        }
        StepRows(buffer, *rows);
    }
}

}  // namespace

ui::TreeLoader GridValueLoader(const GridTreeSource& source) {
    return MakeGridTreeLoader(source, valuePrepare, valueFetch);
}
