/*
 * Builds one heading record and stores it in gHeadCols twice, under its short heading and under
 * its upper-cased field name. Both keys point at the same shared record.
 */
#include "core/HeadCols.h"

void AddHeadCol(QString& fieldName, const QString& fieldType, const QString& flagField,
                const QString& shortHeading, const QString& longHeading, int32_t mapId) {
    if (fieldName.isEmpty()) {
        fieldName = shortHeading;
    }
    auto rec = std::make_shared<HeadCols>();
    rec->fldname = fieldName.toUpper();
    rec->FldType = fieldType;
    rec->FldFlag = flagField;
    rec->HeadName65 = shortHeading;
    rec->HeadName120 = longHeading;
    rec->FldWidth = 75;
    rec->FldClone = rec->fldname;
    rec->FlagClone = rec->fldname + QLatin1Char('F');
    rec->ColMultiplier = 1;
    rec->FldMapID = mapId;
    // The two keys must differ, or the second add would always be refused.
    if (rec->HeadName65 == rec->fldname) {
        rec->HeadName65 += QLatin1Char('_');
    }
    // If the short-heading key is refused as a duplicate, the field-name key is not added either.
    // An empty short heading skips that key, and the record is stored under its field name alone.
    if (!rec->HeadName65.isEmpty() && !lookups().gHeadCols.tryAdd(rec->HeadName65, rec)) {
        return;
    }
    if (!rec->fldname.isEmpty()) {
        lookups().gHeadCols.tryAdd(rec->fldname, rec);
    }
}
