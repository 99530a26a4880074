#pragma once

#include "core/FinderCriteria.h"
#include "platform/ui/tree/TreeLoader.h"

// The finder's programme and sector tree: the programmes of the catalogue (those of ProgCode
// when it names any) at the top, and under VL its sectors that have files meeting the
// catalogue condition. A top level without rows shows the no-match node.
inline const QString kNoMatchText = QStringLiteral("No records match search criteria");
inline const QString kNoMatchKey = QStringLiteral("NOMATCH");

// The catalogue queries of the two levels (level 0: the programmes; 1: a programme's sectors,
// programme being its code).
QString SearchTreeSql(int level, const QString& program, const FinderCriteria& criteria);

// The loader behind the tree, reading the criteria as they are when a level is opened.
ui::TreeLoader SearchTreeLoader(const FinderCriteria& criteria);

// The node font size: the main window's font as a whole number, plus 2.
int FinderNodeFontSize();
