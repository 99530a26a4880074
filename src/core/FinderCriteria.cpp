/*
 * Resets and seeds the finder's criteria, and undoes the doubled ampersands in its labels.
 */
#include "core/FinderCriteria.h"

void FinderCriteria::reset() {
    GeoCode.clear();
    IndCode.clear();
    DataItem.clear();
    dataType.clear();
    GeoCodeLabel = kAnyGeographicArea;
    IndCodeLabel = kAnyIndustryOrProduct;
    DataItemLabel = kAnyDataItem;
    DataTypeLabel = kAnyOtherDimensions;
    HistFlag = 0;
    SQLWhere.clear();
    CRSQLWhere.clear();
    ProgCode.clear();
    ChosenSector.clear();
}

void FinderCriteria::setStartDefaults() {
    // Once the finder is loaded, the user's programme and field choices are kept across a repeated
    // start-up.
    if (finderLoaded) {
        return;
    }
    ProgCode = QStringLiteral("'VL'");
    NaicsFldName = QStringLiteral("NAICS2002");
    FieldName = QStringLiteral("NAICS2002");
}

QString LabelText(const QString& label) {
    // Works on a copy: "R&&D" gives "R&D", and the label itself stays unchanged.
    return QString(label).replace(QStringLiteral("&&"), QStringLiteral("&"));
}
