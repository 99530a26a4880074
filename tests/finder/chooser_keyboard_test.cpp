/*
 * Checks that each finder chooser dialog can be worked by keys alone. The fixture clears the
 * shared finderCriteria, which the choosers write into. Each test walks a table of cases: it
 * builds a dialog, shows it active, tabs to its list or grid and presses keys. It then checks Ok's
 * state, the dialog's result and the value handed over through finderCriteria.
 */
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <functional>
#include <memory>

#include "core/FinderCriteria.h"
#include "finder/frmFldItems.h"
#include "finder/frmGeographySearch.h"
#include "finder/frmIndProd.h"
#include "platform/ui/grid/DataGrid.h"
#include "platform/ui/tree/OnDemandTree.h"
#include "support/Keyboard.h"
#include "support/QStringPrinter.h"
#include "trees/TreeHarness.h"

using namespace treetest;

namespace {

// Runs on the SampleDictionary fixture's data, with the shared criteria cleared.
class ChooserKeyboard : public SampleDictionary {
  protected:
    void SetUp() override {
        SampleDictionary::SetUp();
        // Cleared after the base SetUp, so a value left by an earlier test cannot satisfy a later
        // check.
        finderCriteria() = FinderCriteria{};
    }
};

}  // namespace

// Each chooser without a mouse: Tab to its list, arrows to an entry (which picks it, as a
// click does, and enables Ok), Return to confirm as Ok does.
TEST_F(ChooserKeyboard, APickMadeWithTheArrowsIsConfirmedWithReturn) {
    // One chooser per case. make builds the dialog, list picks the widget Tab must reach, and the
    // optional before runs first. keys are pressed on the list, and handedOver reads the criteria
    // field the pick writes.
    struct Case {
        const char* name;
        std::function<std::unique_ptr<QDialog>()> make;
        // Where the keys start, and what the user types before Tab takes him to the list.
        std::function<QWidget*(QDialog&)> list;
        std::function<void(QDialog&)> before;
        std::initializer_list<Qt::Key> keys;
        std::function<QString()> handedOver;
        QString expected;
    };
    // Each accessor casts to the dialog type its case's make builds; paired with any other dialog,
    // the cast is undefined.
    const auto geo = [](QDialog& d) { return static_cast<frmGeographySearch&>(d).ssGeoSel(); };
    const auto indTree = [](QDialog& d) { return static_cast<frmIndProd&>(d).ssIndProd(); };
    // The grids are cast to QWidget* so each list lambda returns the pointer type the Case field
    // holds.
    const auto indGrid = [](QDialog& d) {
        return static_cast<QWidget*>(static_cast<frmIndProd&>(d).TDBGrid2());
    };
    const auto items = [](QDialog& d) {
        return static_cast<QWidget*>(static_cast<frmFldItems&>(d).TDBgrdFldItems());
    };
    const Case cases[] = {
        {"geographic area",
         [] {
             auto d = std::make_unique<frmGeographySearch>();
             // The geography and data-item choosers are activated before being shown; the industry
             // dialogs are only constructed.
             d->Form_Activate();
             return std::unique_ptr<QDialog>(std::move(d));
         },
         geo,
         nullptr,
         {Qt::Key_Home, Qt::Key_Down},
         [] { return finderCriteria().GeoCode; },
         "01000US"},
        {"industry tree",
         [] { return std::unique_ptr<QDialog>(std::make_unique<frmIndProd>()); },
         indTree,
         nullptr,
         {Qt::Key_Home, Qt::Key_Down},
         [] { return finderCriteria().IndCode; },
         "00"},
        {"industry search",
         [] { return std::unique_ptr<QDialog>(std::make_unique<frmIndProd>()); },
         indGrid,
         [](QDialog& d) {
             // An ASSERT failing inside this lambda returns from the lambda only, so the loop goes
             // on to tabTo with the failure already recorded.
             ASSERT_TRUE(keyboard::tabTo(static_cast<frmIndProd&>(d).txtProdInd()));
             keyboard::type("grocery");
             keyboard::press(Qt::Key_Return);  // runs the search, confirms nothing
             ASSERT_TRUE(static_cast<frmIndProd&>(d).showingResults());
         },
         {Qt::Key_Down},
         [] { return finderCriteria().IndCode; },
         "424410"},
        {"data item",
         [] {
             auto d = std::make_unique<frmFldItems>(QStringLiteral("DATA"));
             d->Form_Activate();
             return std::unique_ptr<QDialog>(std::move(d));
         },
         items,
         nullptr,
         {Qt::Key_Down},
         [] { return finderCriteria().DataItem; },
         ""},
    };
    // Cases run in one test body, so criteria and dialogs are rebuilt per case rather than per
    // fixture.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        finderCriteria() = FinderCriteria{};
        std::unique_ptr<QDialog> dialog = c.make();
        ASSERT_TRUE(keyboard::showActive(*dialog));
        // Ok is found by object name; a renamed button fails here, not later.
        auto* ok = dialog->findChild<QPushButton*>(QStringLiteral("cmdOk"));
        ASSERT_NE(ok, nullptr);
        if (c.before) {
            c.before(*dialog);
        }
        ASSERT_TRUE(keyboard::tabTo(c.list(*dialog)));
        keyboard::press(c.keys);
        // The keys alone must have made the pick, since no click has happened.
        ASSERT_TRUE(ok->isEnabled()) << "the keyboard's pick counts as a click";
        ASSERT_TRUE(dialog->isVisible());
        keyboard::press(Qt::Key_Return);
        EXPECT_EQ(dialog->result(), QDialog::Accepted);
        EXPECT_FALSE(dialog->isVisible());
        // The data-item case expects "", meaning any non-empty code passes because the sample's
        // first item is not pinned.
        if (!c.expected.isEmpty()) {
            EXPECT_EQ(c.handedOver(), c.expected);
        } else {
            EXPECT_FALSE(c.handedOver().isEmpty());
        }
    }
}

// Tab onto a result grid lands on the row it shows as current, and that row is picked: Ok
// comes on and Return hands it over.
TEST_F(ChooserKeyboard, TabOntoAResultGridPicksTheRowShownCurrent) {
    // Same table layout, but each dialog is already shown with its results, and the grid is typed
    // as the DataGrid its row API needs.
    struct Case {
        const char* name;
        std::function<std::unique_ptr<QDialog>()> make;
        std::function<ui::DataGrid*(QDialog&)> grid;
        std::function<QString()> handedOver;
    };
    const Case cases[] = {
        {"industry search",
         [] {
             auto d = std::make_unique<frmIndProd>();
             // EXPECT rather than ASSERT, since gtest's ASSERT cannot be used in a lambda that
             // returns a value.
             EXPECT_TRUE(keyboard::showActive(*d));
             EXPECT_TRUE(keyboard::tabTo(d->txtProdInd()));
             keyboard::type("grocery");
             keyboard::press(Qt::Key_Return);
             EXPECT_TRUE(d->showingResults());
             return std::unique_ptr<QDialog>(std::move(d));
         },
         [](QDialog& d) { return static_cast<frmIndProd&>(d).TDBGrid2(); },
         [] { return finderCriteria().IndCode; }},
        {"data item",
         [] {
             auto d = std::make_unique<frmFldItems>(QStringLiteral("DATA"));
             d->Form_Activate();
             EXPECT_TRUE(keyboard::showActive(*d));
             return std::unique_ptr<QDialog>(std::move(d));
         },
         [](QDialog& d) { return static_cast<frmFldItems&>(d).TDBgrdFldItems(); },
         [] { return finderCriteria().DataItem; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        finderCriteria() = FinderCriteria{};
        std::unique_ptr<QDialog> dialog = c.make();
        // Dereferenced without a null check; each case's grid accessor must return a grid.
        ui::DataGrid& grid = *c.grid(*dialog);
        auto* ok = dialog->findChild<QPushButton*>(QStringLiteral("cmdOk"));
        ASSERT_NE(ok, nullptr);
        // Disabled before Tab proves that Tab itself makes the pick.
        ASSERT_FALSE(ok->isEnabled());
        ASSERT_TRUE(keyboard::tabTo(&grid));
        ASSERT_EQ(grid.currentRow(), 0) << "the first row shows as current";
        EXPECT_TRUE(ok->isEnabled()) << "and is picked";
        // Every cell of row 0 is collected, because the handed-over code is one of its columns,
        // not a fixed one.
        QStringList first;
        for (int column = 0; column < grid.columnCount(); ++column) {
            first << grid.model().index(0, column).data().toString();
        }
        keyboard::press(Qt::Key_Return);
        EXPECT_EQ(dialog->result(), QDialog::Accepted);
        EXPECT_TRUE(first.contains(c.handedOver())) << first.join(" | ").toStdString();
    }
}
