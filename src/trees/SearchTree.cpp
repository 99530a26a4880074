/*
 * Builds the finder's two-level tree over DD_CDQPXFILE: programmes at the top and, under VL, its
 * sectors. Prepare builds each level's SQL from the criteria the loader points at, so edits to the
 * criteria take effect the next time a level opens. The criteria object must therefore outlive the
 * loader. Fetch turns the kept rows into styled nodes. At the top, when nothing came back, it adds
 * the no-match leaf instead.
 */
#include "trees/SearchTree.h"

#include <QApplication>

#include "core/CatalogueCodes.h"
#include "core/LookupCaches.h"
#include "core/Shell.h"
#include "platform/db/JetSql.h"
#include "trees/TreeRows.h"

using ui::ExpandState;
using ui::FetchBuffer;
using ui::TreeNode;

namespace {

// Each call adds up to five rows beyond the request.
constexpr int kExtraRows = 5;
constexpr int kSelectedImage = 3;

// A code's title; a code the cache lacks shows as itself.
QString TitleOf(const Collection<QString>& titles, const QString& code) {
    return titles.value(code, code);
}

void SearchFetch(FetchBuffer& buffer) {
    db::Recordset* rows = PreparedRows(buffer);
    const bool top = buffer.parent() == nullptr;
    // No rows, or an empty result, adds the no-match leaf only at the top and only on the first
    // request. Below the top it adds nothing.
    if (!rows || rows->recordCount() == 0) {
        if (top && !buffer.startNode()) {
            buffer.add(kNoMatchText, {}, kNoMatchKey, {}, ExpandState::Leaf);
        }
        return;
    }
    StartRows(buffer, *rows);
    for (int i = 0; i < buffer.count() + kExtraRows && !OffRows(*rows); ++i) {
        const QString program = RowText(*rows, QStringLiteral("program"));
        // A sector node's key joins programme and sector: "VL" and "31" give "VL31".
        QString key = program;
        QString text;
        if (top) {
            text = TitleOf(lookups().gProgTitles, program);
        } else {
            const QString sector = RowText(*rows, QStringLiteral("sector"));
            key += sector;
            text = TitleOf(lookups().gSectorTitles, sector);
        }
        // Only the VL programme can expand; every other programme and every sector is a leaf.
        const bool expandable = top && program == QLatin1String("VL");
        TreeNode& node = AddTreeNode(buffer, text, key, key, {},
                                     expandable ? ExpandState::AskOnExpand : ExpandState::Leaf);
        node.setImage(0);
        node.setSelectedImage(kSelectedImage);
        node.setFontSize(FinderNodeFontSize());
        // Programmes are bold and sectors are not. Italic is cleared explicitly.
        node.setBold(top);
        node.setItalic(false);
        StepRows(buffer, *rows);
    }
}

}  // namespace

int FinderNodeFontSize() {
    // Without a shell the application font is used. A font of 8.25 points gives 8 + 2 = 10.
    const QFont font = shell() ? shell()->GlobalFont() : QApplication::font();
    return qRound(font.pointSizeF()) + 2;
}

QString SearchTreeSql(int level, const QString& program, const FinderCriteria& c) {
    // An empty list of programmes means no programme filter at the top level.
    const QStringList programmes = QuotedListItems(c.ProgCode);
    if (level == 0) {
        if (programmes.isEmpty()) {
            return QStringLiteral("select distinct program from DD_CDQPXFILE order by program");
        }
        return QStringLiteral("select distinct program from DD_CDQPXFILE where ") +
               db::textIn(QStringLiteral("program"), programmes) +
               QStringLiteral(" order by program ");
    }
    QString sql = QStringLiteral("Select distinct sector, program from DD_CDQPXFILE where ") +
                  db::textEquals(QStringLiteral("program"), program);
    // The catalogue condition is appended only when it is not blank.
    const QString where = c.SQLWhere.trimmed();
    if (!where.isEmpty()) {
        sql += QStringLiteral(" and ") + where;
    }
    // Only an industry narrows the sectors: the one its code is filed under.
    const QString sector = CatalogueSector(c.ChosenSector);
    // The sector filter needs all of these: programmes named, IndProdFlag of -1, an industry code,
    // and a sector other than empty or "__".
    if (!programmes.isEmpty() && c.IndProdFlag == -1 && !c.IndCode.isEmpty() && !sector.isEmpty() &&
        sector != QLatin1String("__")) {
        sql += QStringLiteral(" and ") + db::textEquals(QStringLiteral("sector"), sector);
    }
    return sql + QStringLiteral(" order by sector");
}

ui::TreeLoader SearchTreeLoader(const FinderCriteria& criteria) {
    const FinderCriteria* c = &criteria;
    return {
        [c](TreeNode* parent, std::any& state) {
            const int level = parent ? parent->level() : 0;
            // A catalogue that failed to open was reported then: nothing matches.
            if (!ddConnections().gConnDDCDQpxFile) {
                state.reset();
                // With no catalogue connection, the top level still answers yes with empty state,
                // so fetch shows the no-match node. Lower levels answer no.
                return level == 0;
            }
            // A programme node's data key is its programme code, which the sector query filters
            // on.
            const QString sql = SearchTreeSql(level, parent ? parent->dataKey() : QString(), *c);
            const bool any = KeepRows(state, OpenTreeRows(ddConnections().gConnDDCDQpxFile, sql));
            // The top level always answers: without rows it shows the no-match node.
            return any || level == 0;
        },
        SearchFetch};
}
