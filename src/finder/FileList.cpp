/*
 * Builds the finder's file tree from the catalogue rows of one programme or sector node.
 * LoadFileNames stores the node's programme, sector and report formula in the criteria, then runs
 * FileListSql and gathers every row before the tree is touched. With repaints off it clears the
 * tree and adds, in row order, an optional ROOT node, group nodes, series nodes and file nodes.
 * Group and series keys are built from a name part plus a running group number, and addNode drops
 * any key already held. FilesListed and ShowNoMatch give the count caption after a failed build or
 * when nothing matches.
 */
#include "finder/FileList.h"

#include <QHash>
#include <QScopeGuard>
#include <QSet>
#include <climits>
#include <vector>

#include "core/CatalogueCodes.h"
#include "core/CatalogueTitles.h"
#include "core/DDConnections.h"
#include "core/DictQuery.h"
#include "core/LookupCaches.h"
#include "platform/base/AppError.h"
#include "platform/db/JetSql.h"
#include "trees/SearchTree.h"

using ui::TreeNode;

namespace {

const QColor kSeriesColour(0, 0, 255);
const QColor kNoFilesColour(255, 0, 0);

struct CatalogueRow {
    QString progress, longName, shortName, dbdir, series, sector;
};

// Group, series and file nodes all share FinderNodeFontSize; only the weight differs.
void style(TreeNode& node, bool bold, int size) {
    node.setBold(bold);
    node.setFontSize(size);
}

// Maps the catalogue's progress code to a node picture: "1" is Face, "2" is InProgress, and
// anything else, including empty, is RedX.
FinderImage pictureOf(const QString& progress) {
    if (progress == QLatin1String("1")) {
        return FinderImage::Face;
    }
    if (progress == QLatin1String("2")) {
        return FinderImage::InProgress;
    }
    return FinderImage::RedX;
}

// Adds a node under parent; a key another node already holds is left off the new node.
TreeNode& addNode(ui::OnDemandTree& list, TreeNode* parent, const QString& key,
                  const QString& text) {
    const bool taken = !key.isEmpty() && list.node(key) != nullptr;
    return list.addChild(parent, taken ? QString() : key, text);
}

// The single keyless, bold, red node shown when a list has no files.
void addNoFiles(ui::OnDemandTree& list) {
    TreeNode& node = list.addChild(nullptr, {}, kNoFilesText);
    style(node, true, FinderNodeFontSize());
    node.setForeColor(kNoFilesColour);
}

}  // namespace

// Example: program "VL", sector "31", Planned gives the sector-and-program test followed by " and
// ({DD_CDQPXFILE.progress} = '3')"; Available uses "<>" instead, and All adds no progress test.
QString FileListReportFormula(const QString& program, const QString& sector, AvailTab tab) {
    QString formula =
        sector.isEmpty()
            ? QStringLiteral("( {DD_CDQPXFILE.program} = %1)").arg(db::quote(program))
            : QStringLiteral("({DD_CDQPXFILE.sector} = %1 and {DD_CDQPXFILE.program} = %2)")
                  .arg(db::quote(sector), db::quote(program));
    if (tab != AvailTab::All) {
        formula += QStringLiteral(" and ({DD_CDQPXFILE.progress} %1 '3')")
                       .arg(tab == AvailTab::Planned ? QStringLiteral("=") : QStringLiteral("<>"));
    }
    return formula;
}

// All, and any value outside the enum, falls out of the switch to the combined caption.
QString FileCountCaption(qint64 count, AvailTab tab) {
    switch (tab) {
        case AvailTab::Available:
            return QString::number(count) + QStringLiteral(" files available");
        case AvailTab::Planned:
            return QString::number(count) + QStringLiteral(" files planned");
        case AvailTab::All:
            break;
    }
    return QString::number(count) + QStringLiteral(" files available and planned");
}

QString LoadFileNames(ui::OnDemandTree& list, const QString& nodeText, const QString& dataKey,
                      int level, AvailTab tab, FinderCriteria& c) {
    // dataKey "VL31" gives program "VL" and sector "31"; a programme key "VL" gives an empty
    // sector, which makes the formula and SQL test the program alone.
    const QString program = dataKey.left(2);
    const QString sector = dataKey.mid(2, 2);
    c.Sector = sector;
    c.ProgCode = QuotedList({program});
    c.CRSQLWhere = FileListReportFormula(program, sector, tab);

    // Rows are gathered first, so a failing query throws before removeAll and the previous list
    // stays on screen.
    std::vector<CatalogueRow> rows;
    ForEachRow(ddConnections().gConnDDCDQpxFile, FileListSql(program, sector, tab, c),
               [&](const DictRow& row) {
                   rows.push_back({TextOf(row(QStringLiteral("progress"))),
                                   TextOf(row(QStringLiteral("File Description"))),
                                   TextOf(row(QStringLiteral("File Name"))),
                                   TextOf(row(QStringLiteral("dbdir"))),
                                   TextOf(row(QStringLiteral("series"))),
                                   TextOf(row(QStringLiteral("sector")))});
               });
    const int size = FinderNodeFontSize();
    list.setUpdatesEnabled(false);
    // The guard turns repaints back on even when an AppError leaves the loop part-way.
    const auto repaint = qScopeGuard([&list] { list.setUpdatesEnabled(true); });
    list.removeAll();
    if (rows.empty()) {
        addNoFiles(list);
    } else {
        TreeNode* root = nullptr;
        // Only a programme node gets a ROOT node; at level 2 the groups are top-level nodes
        // because root stays null.
        if (level == 1) {
            root = &addNode(list, nullptr, QStringLiteral("ROOT"), nodeText);
            style(*root, true, size);
        }
        // Only these two programmes split a sector into several groups by the long name's group
        // part; every other programme gets one group per run of a sector.
        const bool groupsByName = program == QLatin1String("KS") || program == QLatin1String("IA");
        TreeNode* group = nullptr;
        QHash<QString, TreeNode*> seriesOfGroup;  // a series met again joins its node
        // Lines begun by a file whose long name does not name them: the next file of theirs
        // that names them does, as it would have had it come first.
        QSet<const TreeNode*> unnamed;
        QString lastSector, lastGroupPart;
        short groupNumber = 0;
        for (const CatalogueRow& row : rows) {
            // A part of the long name that is blank or missing names nothing: the file goes
            // by its short name, its group by the sector's title, its series by its title.
            const QString groupPart = LongNamePart(row.longName, 0);
            const QString seriesPart = LongNamePart(row.longName, 1);
            const QString filePart = FileTitle(row.longName, row.shortName);
            const bool groupNamed = !groupPart.isEmpty();
            // A new group starts on the first row, on a change of sector, or, for KS and IA, on a
            // named group part that differs from the last one, unless the current group is still
            // unnamed. Example for KS in sector 31 with parts "A", "A", "B": groups keyed "A1" and
            // "B2".
            if (!group || row.sector != lastSector ||
                (groupsByName && groupNamed && !unnamed.contains(group) &&
                 groupPart != lastGroupPart)) {
                // groupNumber is a short, so the build throws rather than let the count wrap.
                if (groupNumber == SHRT_MAX) {
                    throw AppError(6, QStringLiteral("Overflow"));
                }
                ++groupNumber;
                // Until a long name names it, a group goes by its sector's title, as after a
                // click on the sector.
                const QString text = level != 1 ? nodeText
                                     : groupNamed
                                         ? groupPart
                                         : lookups().gSectorTitles.value(row.sector, row.sector);
                // An unnamed group's key is just the number, e.g. "2"; the number keeps keys of
                // equally named groups apart.
                group = &addNode(list, root, groupPart + QString::number(groupNumber), text);
                style(*group, true, size);
                if (!groupNamed) {
                    unnamed.insert(group);
                }
                // Series are matched only within the current group.
                seriesOfGroup.clear();
            } else if (groupNamed && unnamed.remove(group) && level == 1) {
                group->setText(groupPart);
            }
            TreeNode* series = seriesOfGroup.value(row.series);
            if (!series) {
                QString title;
                if (!row.series.isEmpty()) {
                    // An unknown series code throws InvalidArgument, which FileListPane reports as
                    // a fault in the series database.
                    if (!lookups().gSeriesTitles.contains(row.series)) {
                        throw AppError(err::InvalidArgument,
                                       QStringLiteral("series ") + row.series);
                    }
                    title = lookups().gSeriesTitles.item(row.series);
                }
                // Until a long name names it, a series goes by its title; a file of a series
                // that nothing names hangs under its group, with no empty line above it.
                const QString text = seriesPart.isEmpty() ? title.trimmed() : seriesPart;
                // With no text, no series node is made or recorded, so each later row of that
                // series checks again and its file goes under the group.
                if (!text.isEmpty()) {
                    // Two series of one group with the same title would build the same key, so
                    // addNode leaves the second one keyless.
                    series = &addNode(list, group, title + QString::number(groupNumber), text);
                    style(*series, true, size);
                    series->setForeColor(kSeriesColour);
                    seriesOfGroup.insert(row.series, series);
                    if (seriesPart.isEmpty()) {
                        unnamed.insert(series);
                    }
                }
            } else if (!seriesPart.isEmpty() && unnamed.remove(series)) {
                series->setText(seriesPart);
            }
            // The file's key is its short name, which the pane sends out as fileChosen and uses as
            // the file name in viewData; a repeated short name gets no key.
            TreeNode& file = addNode(list, series ? series : group, row.shortName, filePart);
            style(file, false, size);
            file.setImage(static_cast<int>(pictureOf(row.progress)));
            // The code holds dbdir, the folder viewData puts in front of the file name.
            file.setCode(row.dbdir);
            lastSector = row.sector;
            // An unnamed row leaves lastGroupPart alone, so "A", blank, "A" stays one group.
            if (groupNamed) {
                lastGroupPart = groupPart;
            }
        }
        // Opens the first node of the tree's 1-based numbering: ROOT at level 1, otherwise the
        // first group.
        if (TreeNode* first = list.node(1)) {
            first->setExpanded(true);
        }
    }
    // The caption counts catalogue rows, not nodes.
    return FileCountCaption(static_cast<qint64>(rows.size()), tab);
}

// Counts nodes with a nonzero picture, which in LoadFileNames are only file nodes; group, series
// and no-files nodes get no picture set.
qint64 FilesListed(const ui::OnDemandTree& list) {
    qint64 files = 0;
    for (int i = 1; i <= list.nodeCount(); ++i) {
        files += list.node(i)->image() != 0 ? 1 : 0;
    }
    return files;
}

// Unlike LoadFileNames this writes no criteria.
QString ShowNoMatch(ui::OnDemandTree& list, AvailTab tab) {
    list.removeAll();
    addNoFiles(list);
    return FileCountCaption(0, tab);
}
