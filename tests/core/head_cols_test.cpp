/*
 * Tests AddHeadCol, which registers a column heading in the global lookups().gHeadCols under two
 * keys, the heading and the upper-cased field name, both holding one shared record. Keys are
 * matched without case. A key already taken keeps its first record and raises nothing. The field
 * name is taken by reference, and an empty one is replaced with the heading in the caller's
 * variable.
 */
#include <gtest/gtest.h>

#include "core/HeadCols.h"

TEST(HeadCols, RecordIsKeyedByHeadingAndFieldName) {
    QString field = QStringLiteral("rcptot");
    AddHeadCol(field, QStringLiteral("D"), QStringLiteral("RCPTOT_F"), QStringLiteral("Sales"),
               QStringLiteral("Sales ($1,000)"), 0);
    // The two keys are "Sales" and "RCPTOT", so lookups by "SALES" and "RcpTot" both succeed.
    ASSERT_EQ(lookups().gHeadCols.count(), 2);
    const auto rec = lookups().gHeadCols.item(QStringLiteral("SALES"));
    EXPECT_EQ(rec, lookups().gHeadCols.item(QStringLiteral("RcpTot")))
        << "both keys hold one record";
    // The record derives its fields from the arguments. The name is upper-cased and the width is
    // 75. FldClone copies the name, and FlagClone is the flag without its underscore (RCPTOT_F
    // gives RCPTOTF). The multiplier is 1 and the op is empty.
    EXPECT_EQ(rec->fldname, "RCPTOT");
    EXPECT_EQ(rec->HeadName65, "Sales");
    EXPECT_EQ(rec->HeadName120, "Sales ($1,000)");
    EXPECT_EQ(rec->FldFlag, "RCPTOT_F");
    EXPECT_EQ(rec->FldType, "D");
    EXPECT_EQ(rec->FldWidth, 75);
    EXPECT_EQ(rec->FldClone, "RCPTOT");
    EXPECT_EQ(rec->FlagClone, "RCPTOTF");
    EXPECT_EQ(rec->ColMultiplier, 1);
    EXPECT_EQ(rec->FldOp, "");
}

// A heading equal to the field name gets a trailing underscore so the two keys differ, and the
// record holds the changed heading.
TEST(HeadCols, HeadingEqualToFieldNameGetsUnderscore) {
    QString field = QStringLiteral("EMP");
    AddHeadCol(field, QStringLiteral("D"), QString(), QStringLiteral("EMP"), QString(), 0);
    EXPECT_EQ(lookups().gHeadCols.item(QStringLiteral("EMP_"))->HeadName65, "EMP_");
    EXPECT_EQ(lookups().gHeadCols.item(QStringLiteral("EMP")),
              lookups().gHeadCols.item(QStringLiteral("EMP_")));
}

// "Emp" and "emp" coincide without case, yet no underscore is added. Only one key is made, and the
// heading keeps its own case.
TEST(HeadCols, HeadingDifferingOnlyInCaseKeepsOneKey) {
    QString field = QStringLiteral("emp");
    AddHeadCol(field, QStringLiteral("D"), QString(), QStringLiteral("Emp"), QString(), 0);
    EXPECT_EQ(lookups().gHeadCols.count(), 1);
    EXPECT_EQ(lookups().gHeadCols.item(QStringLiteral("EMP"))->HeadName65, "Emp");
}

// FldMapID takes the last argument, and the Rows field is keyed as ROWS.
TEST(HeadCols, RowNumberColumnAndEmptyFieldName) {
    QString rows = QStringLiteral("Rows");
    AddHeadCol(rows, QStringLiteral("R"), QStringLiteral("Rows_F"), QStringLiteral("ROW #"),
               QStringLiteral("Row Number"), 11);
    EXPECT_TRUE(lookups().gHeadCols.contains(QStringLiteral("ROW #")));
    EXPECT_EQ(lookups().gHeadCols.item(QStringLiteral("ROWS"))->FldMapID, 11);

    lookups().gHeadCols.clear();
    // An empty field name takes the heading "ROW #" in the caller's variable. Heading and name
    // then coincide, so the record is keyed both ROW #_ and ROW #.
    QString empty;
    AddHeadCol(empty, QStringLiteral("R"), QString(), QStringLiteral("ROW #"), QString(), 11);
    EXPECT_EQ(empty, "ROW #") << "the caller's variable takes the heading";
    EXPECT_EQ(lookups().gHeadCols.item(QStringLiteral("ROW #_"))->fldname, "ROW #");
    EXPECT_TRUE(lookups().gHeadCols.contains(QStringLiteral("ROW #")));
}

// Repeating a call adds nothing and raises nothing. A different heading for the same field adds
// only its heading key, so the count goes from 2 to 3 and PAYANN still gives "Payroll".
TEST(HeadCols, TakenKeysKeepTheFirstRecordWithoutError) {
    QString a = QStringLiteral("PAYANN");
    AddHeadCol(a, QStringLiteral("D"), QString(), QStringLiteral("Payroll"), QString(), 0);
    // A second window on the same table registers nothing new.
    QString again = QStringLiteral("PAYANN");
    AddHeadCol(again, QStringLiteral("D"), QString(), QStringLiteral("Payroll"), QString(), 0);
    EXPECT_EQ(lookups().gHeadCols.count(), 2);
    // Another table heads the same field differently: the new heading gets its own record,
    // the field-name key keeps the first.
    QString b = QStringLiteral("PAYANN");
    AddHeadCol(b, QStringLiteral("D"), QString(), QStringLiteral("Annual payroll"), QString(), 0);
    EXPECT_EQ(lookups().gHeadCols.count(), 3);
    EXPECT_EQ(lookups().gHeadCols.item(QStringLiteral("PAYANN"))->HeadName65, "Payroll");
    EXPECT_EQ(lookups().gHeadCols.item(QStringLiteral("Annual payroll"))->HeadName65,
              "Annual payroll");
}
