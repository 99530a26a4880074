#pragma once

#include <QString>

// The search criteria of the data set finder: its public properties, which other windows read
// and start-up writes before the finder window exists. Default values are those before the
// finder is first loaded.
struct FinderCriteria {
    QString GeoCode;
    QString GeoCodeLabel;
    QString IndCode;
    QString IndCodeLabel;
    QString dataType;
    QString DataTypeLabel;
    QString DataItem;
    QString DataItemLabel;
    short HistFlag = 0;  // -1 history wanted, 0 not
    short IndProdFlag = 0;
    short NaicsLevel = 0;
    QString ProgCode;  // quoted programme codes joined by commas: 'VL','PL'
    QString Sector;
    QString NaicsFileName;
    QString NaicsFldName;
    QString FieldName;
    QString SQLWhere;
    QString CRSQLWhere;
    QString GridTitle;

    // The criteria half of the finder's Reset: every choice back to "any". Leaves
    // IndProdFlag, NaicsLevel, NaicsFileName, NaicsFldName, FieldName, Sector and GridTitle.
    void reset();

    // What start-up writes, each time its initialisation runs.
    void setStartDefaults();

    bool operator==(const FinderCriteria&) const = default;
};

inline const QString kAnyGeographicArea = QStringLiteral("Any Geographic Area");
inline const QString kAnyIndustryOrProduct = QStringLiteral("Any Industry or Product");
inline const QString kAnyDataItem = QStringLiteral("Any Data Item");
inline const QString kAnyOtherDimensions = QStringLiteral("Any Other Dimensions");

// The current context's criteria, alive before and after the finder window.
FinderCriteria& finderCriteria();
