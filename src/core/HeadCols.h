#pragma once

#include <QString>
#include <cstdint>
#include <memory>

#include "core/LookupCaches.h"
#include "platform/base/Collection.h"

// One column-heading record per data column of a grid (and the row-number column): the
// field behind it, its headings, type and companion flag field. A plain value record.
struct HeadCols {
    QString fldname;  // field name, upper-cased
    QString FldDesc;
    QString HeadName65;   // short heading; "_" appended when it equals fldname exactly
    QString HeadName120;  // long heading
    int16_t FldWidth = 0;
    QString FldClone;
    QString FlagClone;
    QString FldName1;  // operand names of a computed column
    QString FldName2;
    QString FldType;  // the dictionary's fldtype; "R" for the row-number column
    QString FldFlag;  // companion flag field
    QString FldOp;
    int16_t ColMultiplier = 0;
    int32_t FldMapID = 0;
};

// Registers a column. An empty fieldName takes shortHeading (and the caller sees it). A key
// already taken keeps its earlier record: a taken short heading registers nothing, a taken
// field name leaves the record under its short heading only.
void AddHeadCol(QString& fieldName, const QString& fieldType, const QString& flagField,
                const QString& shortHeading, const QString& longHeading, int32_t mapId);
