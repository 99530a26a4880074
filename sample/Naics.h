#pragma once

#include <QString>
#include <QStringList>
#include <vector>

// Industry codes of the disc: the 2002 and 1997 editions of the classification for the
// sectors the disc covers, every level from the sector down to six digits, and for one industry to
// eight.
namespace sample {

struct Industry {
    QString code;  // "31-33", "311", "311811"
    QString title;
    QString parent;  // empty for sectors and the all-sectors total
    int level = 2;   // 2 to 8; sector ranges and "00" count as 2
    QString sector;  // the sector column the code belongs to: "31" for 311811, "00" for the total
};

const std::vector<Industry>& naics2002();
const std::vector<Industry>& naics1997();

// Sector column of a code: the first two digits, with 32/33, 45 and 49 folded to 31, 44, 48.
QString sectorOfCode(const QString& code);

// The sectors the disc has data for, as sector columns ("23", "31", ...).
const QStringList& coveredSectors();

// All 18 sector flag columns of the dictionary (SECTOR21 ... SECTOR81) in order.
const QStringList& sectorFlagColumns();

}  // namespace sample
