/*
 * Checks FinderCriteria, the value type holding the finder's search choices, through default
 * construction, setStartDefaults and reset. reset clears the chosen codes, the flag, the WHERE
 * strings and the programme code, and puts "Any ..." texts in the labels. It keeps IndProdFlag,
 * NAICS level, sector, NAICS names, field name and grid title.
 */
#include <gtest/gtest.h>

#include "core/FinderCriteria.h"
#include "support/QStringPrinter.h"

TEST(FinderCriteria, BeforeLoadStartDefaultsAndReset) {
    const FinderCriteria blank;
    EXPECT_EQ(blank.GeoCodeLabel, QString());
    EXPECT_EQ(blank.ProgCode, QString());
    EXPECT_EQ(blank.HistFlag, 0);

    FinderCriteria c;
    // setStartDefaults stores the programme code with its single quotes included, and uses
    // NAICS2002 for both field names.
    c.setStartDefaults();
    EXPECT_EQ(c.ProgCode, QStringLiteral("'VL'"));
    EXPECT_EQ(c.NaicsFldName, QStringLiteral("NAICS2002"));
    EXPECT_EQ(c.FieldName, QStringLiteral("NAICS2002"));

    // Every choice made, then Reset.
    c.GeoCode = QStringLiteral("04000US01");
    c.GeoCodeLabel = QStringLiteral("Alabama");
    c.IndCode = QStringLiteral("311");
    c.IndCodeLabel = QStringLiteral("Food manufacturing");
    c.dataType = QStringLiteral("RCPSZFE");
    c.DataTypeLabel = QStringLiteral("Size");
    c.DataItem = QStringLiteral("EMP");
    c.DataItemLabel = QStringLiteral("Employees");
    c.HistFlag = -1;
    c.IndProdFlag = -1;
    c.NaicsLevel = 3;
    c.Sector = QStringLiteral("31");
    c.NaicsFileName = QStringLiteral("NAICS1997");
    c.NaicsFldName = QStringLiteral("NAICS1997");
    c.SQLWhere = QStringLiteral("x = 1");
    c.CRSQLWhere = QStringLiteral("{x} = 1");
    c.GridTitle = QStringLiteral("Title");
    // The copy keeps the values before reset, so the expected state is that copy with only the
    // cleared fields changed. Any other field reset touched would make the operator== comparison
    // fail.
    FinderCriteria kept = c;
    c.reset();

    FinderCriteria expected = kept;
    expected.GeoCode = expected.IndCode = expected.dataType = expected.DataItem = QString();
    expected.GeoCodeLabel = QStringLiteral("Any Geographic Area");
    expected.IndCodeLabel = QStringLiteral("Any Industry or Product");
    expected.DataItemLabel = QStringLiteral("Any Data Item");
    expected.DataTypeLabel = QStringLiteral("Any Other Dimensions");
    expected.HistFlag = 0;
    // reset clears ProgCode even though setStartDefaults set it, and empties both WHERE strings.
    expected.SQLWhere = expected.CRSQLWhere = expected.ProgCode = QString();
    EXPECT_EQ(c, expected);
}
