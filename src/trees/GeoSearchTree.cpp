#include "trees/GeoSearchTree.h"

#include "core/DDConnections.h"
#include "platform/db/JetSql.h"
#include "trees/GeoNaics.h"
#include "trees/TreeRows.h"

using ui::ExpandState;
using ui::FetchBuffer;
using ui::TreeNode;

namespace {

// The control's request plus this many rows.
constexpr int kExtraRows = 5;

void addGroups(FetchBuffer& buffer) {
    for (const char* no : {"2", "3", "4", "5", "6", "7"}) {
        const QString caption = GeoSearchLevelName(QLatin1String(no));
        TreeNode& group = AddTreeNode(buffer, caption, caption, {}, {}, ExpandState::AskOnExpand);
        group.setCode(GeoSearchLevelNo(group));
        group.setImage(1);
        group.setSelectedImage(2);
        group.setBold(true);
        group.setFontSize(9);
    }
}

// A "States" row of GEO_ID "1" is the nation's old code: it stays choosable under its own
// name. Codes from "80" up (that one included) are leaves by their code; every result is a leaf.
QString resultCode(const QString& group, const QString& geoId) {
    return group == u"2" && geoId == u"1" ? QStringLiteral("S1") : geoId;
}

}  // namespace

db::Query GeoKeywordCondition(const QString& keyword) {
    return {QStringLiteral("TITLE1 like ?"), {QString(u'%' + keyword + u'%')}};
}

QString GeoSearchGroupTypes(const QString& groupNo) {
    if (groupNo == u"6") {
        // Metropolitan areas and their components: combined, metropolitan and micropolitan
        // statistical areas and metropolitan divisions.
        return QStringLiteral("'07','08','09','10'");
    }
    if (groupNo == u"7") {
        return QStringLiteral("'12'");
    }
    if (groupNo.size() == 1 && groupNo >= u"2" && groupNo <= u"5") {
        return db::quote(u'0' + groupNo);
    }
    return {};
}

ui::TreeLoader GeoSearchLoader(const QString& keyword) {
    auto prepare = [keyword](TreeNode* parent, std::any& state) {
        // The top level and the root have fixed children; a result has none.
        const QString types =
            parent && parent->level() == 2 ? GeoSearchGroupTypes(parent->code()) : QString();
        if (types.isEmpty()) {
            KeepRows(state, nullptr);
            return !parent || parent->level() == 1;
        }
        const db::Query condition = GeoKeywordCondition(keyword);
        return KeepRows(state,
                        OpenTreeRows(ddConnections().gConnDDGeoRef,
                                     {QStringLiteral("Select GEO_ID, TITLE1 from DD_GEOREF where "
                                                     "GEOTYPE in (") +
                                          types + QStringLiteral(") and ") + condition.sql +
                                          QStringLiteral(" order by TITLE1"),
                                      condition.parameters}));
    };
    auto fetch = [](FetchBuffer& buffer) {
        TreeNode* parent = buffer.parent();
        db::Recordset* rows = PreparedRows(buffer);
        if (!rows) {
            if (buffer.startNode()) {
                return;  // fixed nodes come whole with the first request
            }
            if (!parent) {
                TreeNode& root =
                    AddTreeNode(buffer, QStringLiteral("Geography"), QStringLiteral("ROOT"), {}, {},
                                ExpandState::AskOnExpand);
                root.setImage(1);
                root.setSelectedImage(2);
                root.setBold(true);
                root.setFontSize(10);
            } else if (parent->level() == 1) {
                addGroups(buffer);
            }
            return;
        }
        const QString group = parent->code();
        StartRows(buffer, *rows);
        for (int i = 0; i < buffer.count() + kExtraRows && !OffRows(*rows); ++i) {
            const QString geoId = RowText(*rows, QStringLiteral("GEO_ID"));
            TreeNode& node = buffer.add(RowText(*rows, QStringLiteral("TITLE1")), {}, geoId,
                                        resultCode(group, geoId), ExpandState::Leaf);
            node.setImage(1);
            node.setSelectedImage(2);
            StepRows(buffer, *rows);
        }
    };
    return {prepare, fetch};
}
