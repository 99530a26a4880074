#pragma once

#include <QString>

#include "core/FinderCriteria.h"
#include "finder/FinderSql.h"
#include "platform/ui/tree/OnDemandTree.h"

// The finder's file list: the catalogue's files of one programme or sector node that meet the
// catalogue condition and the availability tab, under group and series nodes, each file with
// the picture of its progress.

// Pictures of the finder's image list, 1-based.
enum class FinderImage { RedX = 1, Info, Sun, Moon, Face, InProgress, Save, Print, Preview, Lt };

inline const QString kNoFilesText = QStringLiteral("No files found");

// The file-list report's record-selection formula.
QString FileListReportFormula(const QString& program, const QString& sector, AvailTab tab);
// "n files available" and the like.
QString FileCountCaption(qint64 count, AvailTab tab);

// Builds the list in `list` for a search node (level 1 programme or 2 sector, its data key
// "VL" or "VL31"); writes ProgCode, Sector and CRSQLWhere first. Returns the count caption.
// Errors reach the caller; the list is cleared only once the query has succeeded, so a
// failure later leaves the files listed so far.
QString LoadFileNames(ui::OnDemandTree& list, const QString& nodeText, const QString& dataKey,
                      int level, AvailTab tab, FinderCriteria& criteria);

// How many files (nodes with a picture) the list shows.
qint64 FilesListed(const ui::OnDemandTree& list);

// The list of the no-match node: nothing matches; no criterion changes.
QString ShowNoMatch(ui::OnDemandTree& list, AvailTab tab);
