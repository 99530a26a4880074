/*
 * Builds the grid window's industry filter tree from the stub table's NAICS dictionary, keeping
 * codes that suit the window's table. naicsPrepare collects a node's child codes into an
 * IndustryCodes held by shared_ptr in the node's loader slot. naicsFetch walks that list from
 * where the last request stopped, skips codes of the wrong length, and adds one node per code with
 * its title and whether any dictionary child occurs in the table. The first request for the root's
 * children also puts the whole-level nodes first.
 */
#include "trees/GridIndustryTree.h"

#include <memory>
#include <vector>

#include "core/DDConnections.h"
#include "core/DictQuery.h"
#include "core/LookupCaches.h"
#include "platform/db/Connection.h"
#include "platform/db/JetSql.h"

using ui::ExpandState;
using ui::FetchBuffer;
using ui::TreeNode;

namespace {

// The codes prepared for one node, with where the last request stopped.
struct IndustryCodes {
    // Child codes in dictionary order, untrimmed as read.
    std::vector<QString> codes;
    // Index of the next code to add; it moves down when requests go backwards.
    qsizetype next = 0;
    int length = 0;  // the level's code length, settled by the first request
};
using IndustryRows = std::shared_ptr<IndustryCodes>;

// DD_NAICS1997, in any letter case, reads the 1997 dictionary; every other stub table reads the
// 2002 one.
const DDConnection& naicsConnection(const QString& stubTable) {
    return stubTable.toUpper() == u"DD_NAICS1997" ? ddConnections().gConnDDNaics1997
                                                  : ddConnections().gConnDDNaics2002;
}

// The dictionary's values of the category's field under condition, sorted by that field.
std::vector<QString> dictionaryCodes(const GridTreeSource& source, const QString& condition) {
    const DDConnection& conn = naicsConnection(source.stubTable);
    db::Connection& dict = OpenConnection(conn);
    const QString field = dict.checkedField(source.stubTable, source.field);
    std::vector<QString> codes;
    ForEachRow(conn,
               QStringLiteral("select ") + field + QStringLiteral(" as code from ") +
                   dict.checkedTable(source.stubTable) + QStringLiteral(" where ") + condition +
                   QStringLiteral(" order by ") + field,
               [&](const DictRow& row) { codes.push_back(TextOf(row(QStringLiteral("code")))); });
    return codes;
}

// One indexed look-up of the table: whether any row carries the code.
bool tableHasCode(const GridTreeSource& source, const QString& code) {
    const db::Connection& cn = *source.connection;
    return AnyTableRow(cn, QStringLiteral("select 1 from ") + cn.checkedTable(source.table) +
                               QStringLiteral(" where ") +
                               db::textEquals(cn.checkedField(source.table, source.field), code) +
                               QStringLiteral(" limit 1"));
}

// The first industry level the table carries: the smallest flagged of 2, 3, 4 and 6.
QString firstLevel(const FileFlags& f) {
    // With none of the four flagged the tree still starts at level 2; the five-digit flag is not
    // consulted here.
    if (f.HasNAICS2) {
        return QStringLiteral("2");
    }
    if (f.HasNAICS3) {
        return QStringLiteral("3");
    }
    if (f.HasNAICS4) {
        return QStringLiteral("4");
    }
    if (f.HasNAICS6) {
        return QStringLiteral("6");
    }
    return QStringLiteral("2");
}

// The top level has one fixed child, the root, so its slot is emptied and it answers true.
bool naicsPrepare(const TreeNode* parent, std::any& state, const GridTreeSource& source) {
    if (!parent) {
        state.reset();
        return true;
    }
    auto rows = std::make_shared<IndustryCodes>();
    if (parent->level() == 1) {
        // The dictionary's codes of the level that occur in the table, each one look-up.
        for (QString& code : dictionaryCodes(
                 source, db::textEquals(QStringLiteral("indlevel"), firstLevel(source.flags)))) {
            if (tableHasCode(source, code.trimmed())) {
                rows->codes.push_back(std::move(code));
            }
        }
    } else {
        // Deeper parents take every dictionary child of their key; only eligible filters them, at
        // fetch time.
        rows->codes =
            dictionaryCodes(source, db::textEquals(QStringLiteral("parent"), parent->dataKey()));
    }
    // An empty list still goes into the slot, and the false answer marks the node as childless.
    const bool any = !rows->codes.empty();
    state = std::move(rows);
    return any;
}

// Expandable when one of the code's dictionary children has rows in the table.
bool naicsHasChildren(const GridTreeSource& source, const QString& code) {
    // Stops at the first child found in the table; each call costs a dictionary query plus up to
    // one table look-up per child, and naicsFetch makes it for every node it adds.
    for (const QString& child :
         dictionaryCodes(source, db::textEquals(QStringLiteral("parent"), code))) {
        if (tableHasCode(source, child.trimmed())) {
            return true;
        }
    }
    return false;
}

// A code passes when the table's sixth letter is X, the table is V9795A1, the code is a range with
// "-", or its length equals the level's: at length 3, "311" and "31-33" pass and "3111" does not.
bool eligible(const GridTreeSource& source, const QString& code, int length) {
    const QString table = source.table.toUpper();
    return (table.size() >= 6 && table[5] == u'X') || table == u"V9795A1" || code.contains(u'-') ||
           code.size() == length;
}

void naicsFetch(FetchBuffer& buffer, const GridTreeSource& source) {
    if (!buffer.parent()) {
        if (!buffer.startNode()) {
            buffer.add(source.caption, {}, source.field, {}, ExpandState::AskOnExpand);
        }
        return;
    }
    auto* held = std::any_cast<IndustryRows>(&buffer.state());
    // No IndustryCodes in the slot, as after the top level's reset, means nothing to add.
    if (!held || !*held) {
        return;
    }
    IndustryCodes& rows = **held;
    const auto size = static_cast<qsizetype>(rows.codes.size());
    if (!buffer.startNode()) {
        // A first request starts at the end it reads from: the last code when going backwards.
        rows.next = buffer.backwards() ? size - 1 : 0;
        if (rows.next < 0 || rows.next >= size) {
            return;
        }
        const QString first = rows.codes[static_cast<size_t>(rows.next)].trimmed();
        // The level's code length comes from that first code; a range such as "31-33" counts as
        // the 2-digit level.
        rows.length = first.contains(u'-') ? 2 : static_cast<int>(first.size());
        // Whole-level nodes head the first level, once.
        if (rows.length == 2 && buffer.parent()->level() == 1) {
            // Same order as kWholeLevels, lengths 2 to 6, so flags[i] gates kWholeLevels[i].
            const short flags[] = {source.flags.HasNAICS2, source.flags.HasNAICS3,
                                   source.flags.HasNAICS4, source.flags.HasNAICS5,
                                   source.flags.HasNAICS6};
            for (size_t i = 0; i < std::size(kWholeLevels); ++i) {
                if (flags[i]) {
                    const QString pattern = WholeLevelPattern(kWholeLevels[i].digits);
                    buffer.add(QLatin1String(kWholeLevels[i].text), {}, pattern, pattern,
                               ExpandState::Leaf);
                }
            }
        }
    }
    const int step = buffer.backwards() ? -1 : 1;
    // n counts only codes added, so skipped codes and the whole-level nodes do not use up the
    // request; rows.next keeps the position for the next request.
    int n = 0;
    while (n < buffer.count() && rows.next >= 0 && rows.next < size) {
        const QString code = rows.codes[static_cast<size_t>(rows.next)].trimmed();
        rows.next += step;
        if (!eligible(source, code, rows.length)) {
            continue;
        }
        const QString title = lookups().gNaicsTitles.value(code);
        // The text is the code and its title when the title map has one, else the code alone.
        buffer.add(title.isEmpty() ? code : code + u' ' + title, {}, code, code,
                   naicsHasChildren(source, code) ? ExpandState::HasChildren : ExpandState::Leaf);
        ++n;
    }
}

}  // namespace

// For example, 4 gives "____".
QString WholeLevelPattern(int digits) {
    return QString(digits, u'_');
}

// True only for two to six underscores, the lengths listed in kWholeLevels.
bool IsWholeLevelPattern(const QString& key) {
    for (const WholeLevel& level : kWholeLevels) {
        if (key == WholeLevelPattern(level.digits)) {
            return true;
        }
    }
    return false;
}

ui::TreeLoader GridIndustryLoader(const GridTreeSource& source) {
    return MakeGridTreeLoader(source, naicsPrepare, naicsFetch);
}
