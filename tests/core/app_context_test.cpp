#include <gtest/gtest.h>

#include "core/AppContext.h"
#include "core/RecordedStatus.h"
#include "core/Shell.h"
#include "support/QStringPrinter.h"

// A scope makes its context current and brings the one before back; nothing set in one
// context shows in another.
TEST(AppContext, ScopesNestAndKeepTheirOwnState) {
    AppContext& outer = appContext();
    folders().gAuxilDir = QStringLiteral("D:\\Outer\\Auxil\\");
    finderCriteria().GeoCode = QStringLiteral("01000US");
    RecordedStatus main;
    {
        AppContext inner;
        const ContextScope scope(inner);
        EXPECT_EQ(&appContext(), &inner);
        EXPECT_TRUE(folders().gAuxilDir.isEmpty());
        EXPECT_TRUE(finderCriteria().GeoCode.isEmpty());
        EXPECT_EQ(shell(), nullptr) << "the main window belongs to the outer context";
        EXPECT_EQ(displayPrefs(), DisplayPrefs{});
        folders().gAuxilDir = QStringLiteral("D:\\Inner\\Auxil\\");
        lookups().gSymbols[0] = QStringLiteral("D");
    }
    EXPECT_EQ(&appContext(), &outer);
    EXPECT_EQ(folders().gAuxilDir, QStringLiteral("D:\\Outer\\Auxil\\"));
    EXPECT_EQ(finderCriteria().GeoCode, QStringLiteral("01000US"));
    EXPECT_TRUE(lookups().gSymbols[0].isEmpty());
    EXPECT_EQ(shell(), &main);
}
