#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>

#include "finder/frmDataSet02.h"
#include "finder/frmGeographySearch.h"
#include "platform/ui/tree/OnDemandTree.h"
#include "support/QStringPrinter.h"
#include "support/SampleDisc.h"
#include "support/ScriptedDialogs.h"

// The finder's chooser buttons open the program's own dialogs; what the user confirms there
// is what the finder then shows and searches for.

namespace {

struct Finder {
    frmDataSet02& window = frmDataSet02::load();
    ~Finder() { delete frmDataSet02::instance(); }
    frmDataSet02* operator->() { return &window; }
};

}  // namespace

TEST(ChooserButtons, GeographyCancelKeepsTheCriteriaOkNarrowsTheSearch) {
    SampleDisc disc;
    disc.start();
    Finder finder;
    ScriptedDialogs dialogs;
    dialogs.expectWindow([](QDialog& window) {
        auto& chooser = dynamic_cast<frmGeographySearch&>(window);
        chooser.NodeClick(chooser.ssGeoSel()->firstNode()->child(0));
        chooser.cmdCancel_Click();
    });
    finder->sscmdGeo_Click();
    EXPECT_EQ(finder->lblGeo()->text(), "Any Geographic Area");
    EXPECT_EQ(finderCriteria().SQLWhere, "");

    dialogs.expectWindow([](QDialog& window) {
        auto& chooser = dynamic_cast<frmGeographySearch&>(window);
        chooser.txtKeyWord()->setText("vermont");
        chooser.cmdGo_Click();
        chooser.NodeClick(chooser.SSGeoSearch()->node("States")->child(0));
        chooser.cmdOk_Click();
    });
    finder->sscmdGeo_Click();
    EXPECT_EQ(finder->lblGeo()->text(), "Vermont");
    EXPECT_EQ(finderCriteria().GeoCode, "04000US50");
    EXPECT_EQ(finderCriteria().SQLWhere, "(stflag=-1)");
}
