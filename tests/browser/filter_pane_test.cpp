#include <gtest/gtest.h>

#include "browser/GridFilterPane.h"
#include "platform/base/AppError.h"
#include "support/ErrorOf.h"
#include "support/QStringPrinter.h"

// Geography and industry fields take their fixed slots wherever they come; the others fill
// the free slots in order, and a field past the last free slot is refused without taking one.
TEST(FilterPane, CategorySlots) {
    GridFilterPane pane;
    ASSERT_TRUE(pane.placeCategory("ST", "State", "DD_STATE.mdb"));
    ASSERT_TRUE(pane.placeCategory("NAICS2002", "Industry", "ignored"));
    ASSERT_TRUE(pane.placeCategory("GEO_ID", "Area", ""));
    ASSERT_TRUE(pane.placeCategory("GEOTYPE", "Type", ""));
    EXPECT_EQ(pane.slot(1).table, "DD_VALIDVAL");
    EXPECT_EQ(pane.slot(2).field, "GEO_ID");
    EXPECT_EQ(pane.slot(2).table, "DD_GEOREF");
    EXPECT_EQ(pane.slot(3).table, "DD_NAICS2002");
    EXPECT_EQ(pane.slot(GridFilterPane::FirstFreeSlot).field, "ST");
    EXPECT_EQ(pane.slot(GridFilterPane::FirstFreeSlot).table, "DD_STATE");

    int placed = 1;
    while (pane.placeCategory(QStringLiteral("F%1").arg(placed), {}, {})) {
        ++placed;
    }
    EXPECT_EQ(pane.slot(GridFilterPane::DataItemSlot - 1).field,
              QStringLiteral("F%1").arg(placed - 1))
        << "the last free slot is taken, then no more";
    EXPECT_TRUE(pane.slot(GridFilterPane::DataItemSlot).field.isEmpty());
    EXPECT_TRUE(pane.placeCategory("GEO_ID", "Area", "")) << "fixed slots stay open";
    EXPECT_EQ(pane.curTreeIdx(), GridFilterPane::DataItemSlot);
    EXPECT_EQ(errorOf([&] { pane.slot(GridFilterPane::SlotCount); }), err::SubscriptOutOfRange);
}
