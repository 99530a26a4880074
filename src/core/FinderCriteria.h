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
    // The sector of the item chosen last with the industry-or-product chooser (an industry's
    // two characters, a product's quoted list); the condition reads it until the next choice
    // or reset, whatever file list was shown since.
    QString ChosenSector;
    QString NaicsFileName;
    QString NaicsFldName;
    QString FieldName;
    QString SQLWhere;
    QString CRSQLWhere;
    QString GridTitle;
    // Whether the finder window is loaded: start-up's repeat after a drive change then leaves
    // the criteria the user has chosen alone.
    bool finderLoaded = false;

    // The criteria half of the finder's Reset: every choice back to "any". Leaves
    // IndProdFlag, NaicsLevel, NaicsFileName, NaicsFldName, FieldName, Sector and GridTitle.
    void reset();

    // What start-up writes, each time its initialisation runs while the finder is not loaded.
    void setStartDefaults();

    bool operator==(const FinderCriteria&) const = default;
};

inline const QString kAnyGeographicArea = QStringLiteral("Any Geographic Area");
inline const QString kAnyIndustryOrProduct = QStringLiteral("Any Industry or Product");
inline const QString kAnyDataItem = QStringLiteral("Any Data Item");
inline const QString kAnyOtherDimensions = QStringLiteral("Any Other Dimensions");

// The current context's criteria, alive before and after the finder window.
FinderCriteria& finderCriteria();

// The text a criteria label stands for: the chooser keeps "&" doubled for the finder's caption,
// which shows it once; anything showing the label as plain text shows this.
QString LabelText(const QString& label);
