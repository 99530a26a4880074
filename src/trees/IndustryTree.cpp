/*
 * Builds the NAICS industry trees, which load on demand. For each node, prepare runs the query for
 * that node's children and keeps the open rows in the node's loader slot; fetch reads them back
 * and turns them into nodes. At the top level no rows are kept, so fetch adds the root caption
 * instead. The root's children are the sectors, filtered by a sector condition. Any deeper node's
 * children are the rows whose parent column holds its code. The two loader families differ only in
 * that condition and in the root's caption.
 */
#include "trees/IndustryTree.h"

#include "core/DDConnections.h"
#include "core/DictQuery.h"
#include "platform/db/Connection.h"
#include "platform/db/JetSql.h"
#include "trees/TreeRows.h"

using ui::ExpandState;
using ui::FetchBuffer;
using ui::TreeNode;

namespace {

// The name is compared case-insensitively: "dd_naics2002" also picks the 2002 connection, and any
// other name picks the 1997 one.
const DDConnection& naicsConnection(const QString& tableName) {
    return tableName.toUpper() == u"DD_NAICS2002" ? ddConnections().gConnDDNaics2002
                                                  : ddConnections().gConnDDNaics1997;
}

// sectorCondition: what the sector level leaves out, given the checked code column.
bool prepareIndustry(const TreeNode* parent, std::any& state, const QString& fieldName,
                     const QString& tableName,
                     const std::function<QString(const QString&)>& sectorCondition) {
    if (!parent) {
        return KeepRows(state, nullptr);
    }
    const DDConnection& conn = naicsConnection(tableName);
    db::Connection& cn = OpenConnection(conn);
    const QString table = cn.checkedTable(tableName);
    const QString field = cn.checkedField(tableName, fieldName);
    // The child level is the parent's level plus one, as text. Under the root, which is level 1,
    // this gives '2', the sectors.
    const QString childLevel = QString::number(parent->level() + 1);
    QString sql = QStringLiteral("select ") + field +
                  QStringLiteral(" as naics, short_ttl, [indlevel] from ") + table;
    // The root's data key is "NAICS", not a code, so it cannot use the parent filter. It takes
    // every level-2 row plus the sector condition, which is empty or begins with " and ".
    if (parent->level() == 1) {
        sql += QStringLiteral(" where ") + db::textEquals(QStringLiteral("indlevel"), childLevel) +
               sectorCondition(field);
    } else {
        // Below the root, the node's data key is its code, set by fetch, so its children are the
        // next-level rows naming it as parent.
        sql += QStringLiteral(" where ") +
               db::textEquals(QStringLiteral("parent"), parent->dataKey()) +
               QStringLiteral(" and ") + db::textEquals(QStringLiteral("indlevel"), childLevel);
    }
    // Rows come in code order, and fetch adds them in that order.
    sql += QStringLiteral(" order by ") + field;
    return KeepRows(state, OpenTreeRows(conn, sql));
}

void fetchIndustry(FetchBuffer& buffer, const QString& tableName, const QString& rootCaption) {
    db::Recordset* rows = PreparedRows(buffer);
    if (!rows) {
        // The root is added only on the first top-level request. A repeated request (startNode
        // set) adds nothing, so only one root appears.
        if (!buffer.parent() && !buffer.startNode()) {
            buffer.add(rootCaption, {}, QStringLiteral("NAICS"), {}, ExpandState::AskOnExpand);
        }
        return;
    }
    const DDConnection& conn = naicsConnection(tableName);
    const QString table = OpenConnection(conn).checkedTable(tableName);
    // A level comes whole: each code costs one count of its children.
    StartRows(buffer, *rows);
    while (!OffRows(*rows)) {
        const QString code = RowText(*rows, QStringLiteral("naics"));
        bool hasChildren = false;
        // One count query per code decides the expander. For example, a code with three child rows
        // gets n = 3 and becomes HasChildren, while n = 0 makes it a leaf with no expander.
        FirstRow(
            conn,
            QStringLiteral("SELECT count(*) as n from ") + table + QStringLiteral(" where ") +
                db::textEquals(QStringLiteral("parent"), code),
            [&](const DictRow& row) { hasChildren = row(QStringLiteral("n")).toLongLong() > 0; });
        // The caption is "code short_ttl". Data key and code are both the NAICS code, which the
        // deeper query's parent filter reads.
        buffer.add(code + u' ' + RowText(*rows, QStringLiteral("short_ttl")), {}, code, code,
                   hasChildren ? ExpandState::HasChildren : ExpandState::Leaf);
        StepRows(buffer, *rows);
    }
}

// allSectors gives no extra filter. Otherwise, for the field NAICS2002, it gives " and NAICS2002
// not in ('00', '11')". It applies only to the sector level.
QString industryCondition(bool allSectors, const QString& field) {
    return allSectors ? QString()
                      : QStringLiteral(" and ") + field + QStringLiteral(" not in ('00', '11')");
}

// Products by industry leave out mining, construction and manufacturing too.
QString reportCondition(bool allSectors, const QString& field) {
    // Besides the four excluded sectors, rows must have sector31 = 0, which keeps manufacturing
    // rows out.
    return allSectors ? QString()
                      : QStringLiteral(" and ") + field +
                            QStringLiteral(" not in ('00', '11', '21', '23') and sector31 = 0");
}

}  // namespace

bool IndustryPrepare(const TreeNode* parent, std::any& state, const QString& fieldName,
                     const QString& tableName, bool allSectors) {
    // The condition is a callback because the field name is known only after prepareIndustry has
    // checked it against the connection.
    return prepareIndustry(parent, state, fieldName, tableName, [allSectors](const QString& field) {
        return industryCondition(allSectors, field);
    });
}

void IndustryFetch(FetchBuffer& buffer, const QString& rootText, const QString& tableName,
                   bool useRootText) {
    // When useRootText is false, the caption is the fixed default, whatever rootText holds.
    fetchIndustry(buffer, tableName,
                  useRootText ? rootText : QStringLiteral("NAICS Industry (Velmar)"));
}

bool ReportIndustryPrepare(const TreeNode* parent, std::any& state, const QString& fieldName,
                           const QString& tableName, bool allSectors) {
    return prepareIndustry(parent, state, fieldName, tableName, [allSectors](const QString& field) {
        return reportCondition(allSectors, field);
    });
}

void ReportIndustryFetch(FetchBuffer& buffer, const QString& tableName, bool ownerSurvey) {
    fetchIndustry(buffer, tableName,
                  ownerSurvey
                      ? QStringLiteral("NAICS Industry (Kestrum)")
                      : QStringLiteral(
                            "Product by Industry (Except Manufacturing, Mining and Construction)"));
}

ui::TreeLoader IndustryLoader(const QString& fieldName, const QString& tableName, bool allSectors,
                              const QString& rootText, bool useRootText) {
    // The lambdas copy every argument, so the loader does not depend on the caller's strings
    // staying alive.
    return {[=](TreeNode* parent, std::any& state) {
                return IndustryPrepare(parent, state, fieldName, tableName, allSectors);
            },
            [=](FetchBuffer& buffer) { IndustryFetch(buffer, rootText, tableName, useRootText); }};
}

ui::TreeLoader ReportIndustryLoader(const QString& fieldName, const QString& tableName,
                                    bool allSectors, bool ownerSurvey) {
    return {[=](TreeNode* parent, std::any& state) {
                return ReportIndustryPrepare(parent, state, fieldName, tableName, allSectors);
            },
            [=](FetchBuffer& buffer) { ReportIndustryFetch(buffer, tableName, ownerSurvey); }};
}
