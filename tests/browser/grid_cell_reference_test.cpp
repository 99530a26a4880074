#include <gtest/gtest.h>

#include <QAction>
#include <QTest>

#include "browser/GridCellReference.h"
#include "browser/GridViewCommands.h"
#include "core/Tarvo2002.h"
#include "pageview/PageView.h"
#include "platform/ui/grid/DataGrid.h"
#include "platform/ui/grid/GridView.h"
#include "reference/frmFootnote.h"
#include "support/GridWindowFixture.h"
#include "support/QStringPrinter.h"

namespace {

class GridCellReferenceTest : public GridWindowFixture {
  protected:
    // Clicks with `button` on the cell of a data field in a row (from 0).
    static void click(frmGridView& window, Qt::MouseButton button, const QString& field, int row) {
        ui::DataGrid& grid = *window.TDBGGridView();
        int column = -1;
        for (int i = 0; i < grid.columnCount() && column < 0; ++i) {
            if (grid.column(i).dataField() == field && grid.column(i).isVisible()) {
                column = i;
            }
        }
        ASSERT_GE(column, 0) << field.toStdString();
        ui::GridView& view = grid.view();
        view.scrollTo(view.model()->index(row, column));
        const QRect cell = view.visualRect(view.model()->index(row, column));
        ASSERT_TRUE(cell.isValid());
        QTest::mouseClick(view.viewport(), button, {}, cell.center());
    }
};

}  // namespace

// A right click on an area shows its description text, on an industry code its reference
// page; another column or the left button changes nothing.
TEST_F(GridCellReferenceTest, RightClickTexts) {
    const QString path = m_disc.addDataFile(QStringLiteral("Sector42"), QStringLiteral("VL0242A1"));
    start();
    frmGridView* window = open(path);
    ASSERT_NE(window, nullptr);
    m_main->resize(1200, 800);
    click(*window, Qt::LeftButton, QStringLiteral("GEO_ID"), 0);
    EXPECT_EQ(frmFootnote::instance(), nullptr);

    click(*window, Qt::RightButton, QStringLiteral("GEO_ID"), 0);
    ASSERT_NE(frmFootnote::instance(), nullptr);
    EXPECT_TRUE(frmFootnote::instance()->isVisible());
    EXPECT_EQ(frmFootnote::DispCanvas(), QStringLiteral("TEXT"));
    EXPECT_EQ(frmFootnote::DispTitle(), QStringLiteral("Geography: United States"));
    EXPECT_EQ(frmFootnote::DispFile(), folders().gMapsDir + QStringLiteral("GEO_US.txt"));
    EXPECT_TRUE(folders().gMapsDir.endsWith(QStringLiteral("Help\\Maps\\")));

    click(*window, Qt::RightButton, QStringLiteral("NAICS2002"), 1);
    EXPECT_EQ(frmFootnote::DispCanvas(), QStringLiteral("WEB"));
    EXPECT_EQ(frmFootnote::DispTitle(),
              QStringLiteral("NAICS: ") + lookups().gNaicsTitles.item(QStringLiteral("423")));
    EXPECT_EQ(frmFootnote::DispFile(), folders().gHtmlDir + QStringLiteral("Industries\\423.htm"));

    click(*window, Qt::RightButton, QStringLiteral("ST"), 1);
    EXPECT_EQ(frmFootnote::DispCanvas(), QStringLiteral("WEB"));
    EXPECT_TRUE(frmFootnote::instance()->isVisible());

    // Releasing the Footnote button closes the window.
    QAction* footnote = window->commands().button(QStringLiteral("Footnote"));
    footnote->setChecked(true);
    footnote->trigger();
    EXPECT_TRUE(frmFootnote::instance() == nullptr || !frmFootnote::instance()->isVisible());
}

// A description name from the data never leads out of the text folder; a code without a
// reference page gets the not-found page.
TEST_F(GridCellReferenceTest, NamesFromTheData) {
    m_disc.addDataFile(QStringLiteral("Sector42"), QStringLiteral("VL0242A1"));
    SampleDisc::exec(m_disc.auxil(QStringLiteral("DD_GEOREF")),
                     {"update DD_GEOREF set TEXTDEF = '..\\..\\Auxil\\DD_FIELD' where GEO_ID = "
                      "'04000US01'"});
    start();
    const std::optional<ReferenceText> area =
        RightClickReference(QStringLiteral("geo_id"), QStringLiteral("04000US01"));
    ASSERT_TRUE(area.has_value());
    EXPECT_EQ(area->title, QStringLiteral("Geography: Alabama"));
    EXPECT_TRUE(area->file.isEmpty());

    const std::optional<ReferenceText> page =
        RightClickReference(QStringLiteral("NAICS2002"), QStringLiteral("99'9"));
    ASSERT_TRUE(page.has_value());
    EXPECT_FALSE(page->title.has_value());  // no title: the window keeps its own
    EXPECT_TRUE(page->file.endsWith(QStringLiteral("notfound.htm"), Qt::CaseInsensitive))
        << page->file.toStdString();
    EXPECT_FALSE(RightClickReference(QStringLiteral("EMP"), QStringLiteral("5")).has_value());
}

// Right clicks on two industry codes without reference pages in turn: the window shows each
// code's own not-found page, though both come under one file name.
TEST_F(GridCellReferenceTest, EachCodeWithoutPageNamesItself) {
    const QString path = m_disc.addDataFile(QStringLiteral("Sector42"), QStringLiteral("VL0242A1"));
    SampleDisc::exec(m_disc.auxil(QStringLiteral("HelpFile")),
                     {"delete from HTMLfile where idxname in ('423', '4231')"});
    start();
    frmGridView* window = open(path);
    ASSERT_NE(window, nullptr);
    m_main->resize(1200, 800);
    for (const auto& [row, code] :
         {std::pair{1, "423"}, std::pair{2, "4231"}, std::pair{1, "423"}}) {
        click(*window, Qt::RightButton, QStringLiteral("NAICS2002"), row);
        ASSERT_NE(frmFootnote::instance(), nullptr);
        EXPECT_TRUE(
            frmFootnote::DispFile().endsWith(QStringLiteral("notfound.htm"), Qt::CaseInsensitive));
        QStringList lines;
        for (const QString& line :
             frmFootnote::instance()->webText()->toPlainText().split(QLatin1Char('\n'))) {
            lines << line.trimmed();
        }
        EXPECT_TRUE(lines.contains(QLatin1String(code)))
            << code << ": " << lines.join(QLatin1Char('|')).toStdString();
    }
}
