#include <gtest/gtest.h>

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPointer>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProxyStyle>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QStyleFactory>
#include <QStyleOptionViewItem>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <functional>
#include <map>
#include <tuple>
#include <vector>

#ifdef TARVO02_HAVE_QTPDF
#include <QPdfDocument>
#include <QPdfSelection>
#endif

#include "browser/GridViewCommands.h"
#include "compare/CompareCommands.h"
#include "compare/frmCompare.h"
#include "core/DisplayPrefs.h"
#include "core/HeadCols.h"
#include "core/Settings.h"
#include "core/Tarvo2002.h"
#include "mainwin/MainMenus.h"
#include "mainwin/frmMain.h"
#include "mainwin/frmPreferences.h"
#include "platform/db/Recordset.h"
#include "platform/ui/grid/DataGrid.h"
#include "platform/ui/grid/GridPreview.h"
#include "platform/ui/grid/GridView.h"
#include "platform/ui/grid/NumberFormat.h"
#include "support/GridWindowFixture.h"
#include "support/Keyboard.h"
#include "support/PreviewChecks.h"
#include "support/QStringPrinter.h"
#include "tablewin/GridPrintCommands.h"
#include "tablewin/frmCCol.h"
#include "tablewin/frmSelCol.h"
#include "tablewin/frmSort.h"

namespace {

// The figures that views in the program paint, and those painted cut short, as the style is
// asked to draw them; the program's own style again afterwards.
class PaintedFigures {
  public:
    PaintedFigures() : m_name(QApplication::style()->name()), m_style(new Style(m_name)) {
        QApplication::setStyle(m_style);  // the program's from now on
    }
    ~PaintedFigures() { QApplication::setStyle(QStyleFactory::create(m_name)); }
    PaintedFigures(const PaintedFigures&) = delete;
    PaintedFigures& operator=(const PaintedFigures&) = delete;

    // Of the views inside `window`.
    int count(const QWidget& window) const { return int(texts(window, false).size()); }
    QStringList cut(const QWidget& window) const { return texts(window, true); }

  private:
    struct Seen {
        QPointer<const QWidget> view;
        QString text;
        bool cut;
    };
    class Style : public QProxyStyle {
      public:
        explicit Style(const QString& base) : QProxyStyle(QStyleFactory::create(base)) {}
        void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                         const QWidget* widget) const override {
            static const QRegularExpression figure(QStringLiteral("^-?[0-9][0-9,.]*$"));
            const auto* item = qstyleoption_cast<const QStyleOptionViewItem*>(option);
            if (element == CE_ItemViewItem && item && figure.match(item->text).hasMatch()) {
                // As the style lays a cell's text out: inside the text rectangle's margins.
                const int room = subElementRect(SE_ItemViewItemText, item, widget).width() -
                                 2 * (pixelMetric(PM_FocusFrameHMargin, nullptr, widget) + 1);
                seen.push_back(
                    {widget, item->text, item->fontMetrics.horizontalAdvance(item->text) > room});
            }
            QProxyStyle::drawControl(element, option, painter, widget);
        }
        mutable std::vector<Seen> seen;
    };

    QStringList texts(const QWidget& window, bool cutOnly) const {
        QStringList out;
        for (const Seen& seen : m_style->seen) {
            if (seen.view && window.isAncestorOf(seen.view) && (seen.cut || !cutOnly)) {
                out << seen.text;
            }
        }
        return out;
    }

    QString m_name;
    Style* m_style;  // the program's
};

class CompareWindowTest : public GridWindowFixture {
  protected:
    frmCompare* lastCompare() const {
        const QList<QMdiSubWindow*> windows = m_main->mdiArea()->subWindowList();
        return windows.isEmpty() ? nullptr : qobject_cast<frmCompare*>(windows.last()->widget());
    }

    // The grid's row standing on the first row of that geographic level.
    static void goToLevel(frmGridView& window, const QString& geoType) {
        db::Recordset& rows = *window.rsTable();
        rows.moveFirst();
        ASSERT_TRUE(rows.find(QStringLiteral("GEOTYPE = '%1'").arg(geoType)));
    }

    // The GEO_IDs of the rows of `rows` whose fields hold these values, in the rows' order.
    static QStringList areasOf(db::Recordset& rows, const QString& naics, const QString& geoType) {
        QStringList areas;
        for (rows.moveFirst(); !rows.eof(); rows.moveNext()) {
            if (rows.field(QStringLiteral("NAICS2002")).value().toString() == naics &&
                rows.field(QStringLiteral("GEOTYPE")).value().toString() == geoType) {
                areas << rows.field(QStringLiteral("GEO_ID")).value().toString();
            }
        }
        return areas;
    }

    // Compare from the grid's first row of that geographic level: the window it opened.
    frmCompare* compareLevel(frmGridView& grid, const QString& geoType) const {
        goToLevel(grid, geoType);
        grid.commands().item(QStringLiteral("mnuFCompare"))->trigger();
        return lastCompare();
    }

    // A printer that writes a PDF file.
    static std::unique_ptr<QPrinter> pdfPrinter(const QString& file) {
        auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(file);
        return printer;
    }

    static QStringList captions(ui::DataGrid& grid, bool visible) {
        QStringList out;
        for (int i = 0; i < grid.columnCount(); ++i) {
            if (grid.column(i).isVisible() == visible) {
                out << grid.column(i).caption();
            }
        }
        return out;
    }

    // Columns... in `grid` with the entries `ticked` says ticked, then the named ones locked,
    // and OK: the browse view that opened, or null.
    frmCompare* browseView(frmGridView& grid, const std::function<bool(const QString&)>& ticked,
                           const QStringList& locked = {}) {
        ScriptedDialogs dialogs;
        dialogs.expectWindow([&](QDialog& box) {
            auto& chooser = dynamic_cast<frmSelCol&>(box);
            QListWidget& list = *chooser.lstColList();
            for (int i = 0; i < list.count(); ++i) {
                list.item(i)->setCheckState(ticked(list.item(i)->text()) ? Qt::Checked
                                                                         : Qt::Unchecked);
            }
            for (const QString& name : locked) {
                const QList<QListWidgetItem*> found = list.findItems(name, Qt::MatchExactly);
                ASSERT_EQ(found.size(), 1) << name.toStdString();
                list.setCurrentItem(found.first());
                chooser.cmdLockCol_Click();
            }
            chooser.cmdOK()->click();
        });
        grid.commands().item(QStringLiteral("mnuFSelectCol"))->trigger();
        return lastCompare();
    }

    static int columnOf(ui::DataGrid& grid, const QString& caption) {
        for (int i = 0; i < grid.columnCount(); ++i) {
            if (grid.column(i).caption() == caption) {
                return i;
            }
        }
        return -1;
    }
};

}  // namespace

// Compare shows the current row's industry for every area of the current row's level, in the
// table's order, in a new window captioned "Compare View" and titled like its opener's grid,
// whatever file the finder opened last; the grid window keeps its rows.
TEST_F(CompareWindowTest, CompareShowsTheLevelOfTheCurrentRow) {
    struct Case {
        const char* dbdir;
        const char* table;
        const char* geoType;
    };
    const Case cases[] = {{"Sector42", "VL0242A1", "02"},
                          {"Sector00", "VL0200A2", "03"},
                          {"Sector31", "VL0231A1", "08"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.table + std::string(" ") + c.geoType);
        frmGridView* grid = openTable(c.dbdir, c.table);
        ASSERT_NE(grid, nullptr);
        goToLevel(*grid, QLatin1String(c.geoType));
        const QString naics =
            grid->rsTable()->field(QStringLiteral("NAICS2002")).value().toString();
        const QString before = grid->MaxRow();
        finderCriteria().GridTitle = QStringLiteral("Another file the finder opened since");

        grid->commands().item(QStringLiteral("mnuFCompare"))->trigger();
        frmCompare* compare = lastCompare();
        ASSERT_NE(compare, nullptr);
        EXPECT_EQ(compare->windowTitle(), QStringLiteral("Compare View"));
        EXPECT_EQ(compare->grid().splitCaption(), grid->TDBGGridView()->splitCaption());
        EXPECT_EQ(compare->CurrentTblName(), QLatin1String(c.table));

        std::unique_ptr<db::Recordset> all = grid->rsTable()->clone();
        const QStringList expected = areasOf(*all, naics, QLatin1String(c.geoType));
        ASSERT_GT(expected.size(), 1);
        std::unique_ptr<db::Recordset> shown = compare->rsTable()->clone();
        EXPECT_EQ(areasOf(*shown, naics, QLatin1String(c.geoType)), expected);
        EXPECT_EQ(compare->MaxRow(), QString::number(expected.size()));
        EXPECT_EQ(compare->rsTable()->recordCount(), expected.size());
        EXPECT_EQ(grid->MaxRow(), before);
    }
}

// The toolbar's Compare button runs the same command; a table lacking the industry field says
// so and opens nothing.
TEST_F(CompareWindowTest, CompareButtonAndMissingField) {
    frmGridView* grid = openTable("Sector42", "VL0242A1");
    ASSERT_NE(grid, nullptr);
    grid->commands().button(QStringLiteral("Compare"))->trigger();
    ASSERT_NE(lastCompare(), nullptr);
    const qsizetype windows = m_main->mdiArea()->subWindowList().size();

    finderCriteria().FieldName = QStringLiteral("NAICS1997");
    grid->rsTable()->moveFirst();
    ScriptedDialogs dialogs;
    dialogs.expectMsgBox(ui::Answer::OK);
    grid->commands().item(QStringLiteral("mnuFCompare"))->trigger();
    EXPECT_TRUE(dialogs.last().text.contains(QStringLiteral("Number: 3265")))
        << dialogs.last().text.toStdString();
    EXPECT_EQ(m_main->mdiArea()->subWindowList().size(), windows);
}

// A load that fails after the file opened (a table the file lacks) shows the error box and
// the window goes unseen; the one active before stays active.
TEST_F(CompareWindowTest, FailedLoadClosesTheWindow) {
    frmGridView* grid = openTable("Sector42", "VL0242A1");
    ASSERT_NE(grid, nullptr);
    CompareRequest request;
    request.file = grid->FileName();
    request.table = QStringLiteral("NOSUCH");
    ScriptedDialogs dialogs;
    dialogs.expectMsgBox(ui::Answer::OK);
    EXPECT_EQ(ShowCompare(request), nullptr);
    EXPECT_TRUE(dialogs.last().text.startsWith(QStringLiteral("The following Error occurred:")));
    EXPECT_EQ(lastWindow(), grid);
}

// A compare window without a row: its row counter reads "0 of 0".
TEST_F(CompareWindowTest, EmptyWindowCountsNoRow) {
    frmGridView* grid = openTable("Sector42", "VL0242A1");
    ASSERT_NE(grid, nullptr);
    CompareRequest request;
    request.file = grid->FileName();
    request.table = grid->CurrentTblName();
    request.condition = QStringLiteral(" where GEO_ID = 'nowhere'");
    frmCompare* compare = ShowCompare(request);
    ASSERT_NE(compare, nullptr);
    EXPECT_EQ(compare->MaxRow(), QStringLiteral("0"));
    EXPECT_TRUE(QTest::qWaitFor([&] {
        return m_main->panel(QStringLiteral("pnlRecs"))->text() == QStringLiteral("0 of 0");
    })) << m_main->panel(QStringLiteral("pnlRecs"))->text().toStdString();
}

// Columns from the dictionary by the compare window's own rules: every numeric field (long,
// single, double) gets a hidden raw column and a value column whatever its column switch
// (the grid window hides a switched-off one); 16-bit integer, currency and decimal fields
// only their own, shown; a catalogue row without a long name keeps the dictionary's heading
// and shows the column.
TEST_F(CompareWindowTest, ColumnsByTheCompareRules) {
    const QString path = m_disc.addDataFile(QStringLiteral("Sector44"), QStringLiteral("VL0244H1"));
    SampleDisc::exec(m_disc.auxil(QStringLiteral("DD_CDQPXFILEFLD")),
                     {"update DD_CDQPXFILEFLD set showcol = 0 where cshrtname = 'VL0244H1' and "
                      "fldname = 'ESTAB'"});
    start();
    frmGridView* grid = open(path);
    ASSERT_NE(grid, nullptr);
    const ui::GridColumn& hidden = grid->TDBGGridView()->column(QStringLiteral("Establishments"));
    EXPECT_TRUE(hidden.isBound() && !hidden.isVisible());
    grid->commands().item(QStringLiteral("mnuFCompare"))->trigger();
    frmCompare* compare = lastCompare();
    ASSERT_NE(compare, nullptr);
    ui::DataGrid& cells = *compare->TDBGCompare();

    const int raw = columnOf(cells, QStringLiteral("Establishmentsish"));
    ASSERT_GE(raw, 0);
    EXPECT_FALSE(cells.column(raw).isVisible());
    EXPECT_EQ(cells.column(raw + 1).caption(), QStringLiteral("Establishments"));
    EXPECT_EQ(cells.column(raw + 1).numberFormat(), QStringLiteral("#,##0"));
    EXPECT_TRUE(cells.column(raw + 1).isVisible());

    for (const char* plain :
         {"Change in establishments", "Sales per establishment ($)", "Sales change (%)"}) {
        const int i = columnOf(cells, QLatin1String(plain));
        ASSERT_GE(i, 0) << plain;
        EXPECT_TRUE(cells.column(i).isVisible()) << plain;
        EXPECT_TRUE(cells.column(i).isBound()) << plain;
        EXPECT_EQ(columnOf(cells, QLatin1String(plain) + QStringLiteral("ish")), -1) << plain;
    }
    // Only the industry code column asks for its cells' style: 42 is blue and bold.
    const int naics = columnOf(cells, QStringLiteral("NAICS code"));
    ASSERT_GE(naics, 0);
    for (int i = 0; i < cells.columnCount(); ++i) {
        EXPECT_EQ(cells.column(i).fetchStyle(), i == naics) << i;
    }
}

// Value cells overlay their flags as the grid window's do; a one-character tip is misc02's
// short text under TARVF (cut to its 40 characters there, unlike the symbol's title) and a
// plain number has no tip.
TEST_F(CompareWindowTest, ValueCellsAndTips) {
    frmGridView* grid = openTable("Sector00", "VL0200A2");
    ASSERT_NE(grid, nullptr);
    goToLevel(*grid, QStringLiteral("03"));
    displayPrefs().ToolTipsFlag = 1;
    grid->commands().item(QStringLiteral("mnuFCompare"))->trigger();
    frmCompare* compare = lastCompare();
    ASSERT_NE(compare, nullptr);
    ui::DataGrid& cells = *compare->TDBGCompare();
    const std::map<QString, QString> tips = {{"p", "10 to 19 percent of this figure is es..."},
                                             {"q", "20 to 29 percent of this figure is es..."},
                                             {"r", "Revised figure"},
                                             {"s", "Relative standard error of 40 percent..."},
                                             {"D", "Withheld to avoid disclosing data of ..."},
                                             {"N", "Not available or not comparable"},
                                             {"S", "Withheld because the estimate did not..."}};
    db::Recordset& rows = *compare->rsTable();
    const QStringList fields = rows.fieldNames();
    int flagged = 0;
    bool sawNumber = false;
    for (const char* name : {"PAYANN", "RCPTOT", "EMP"}) {
        const int value =
            columnOf(cells, lookups().gHeadCols.item(QLatin1String(name))->HeadName65);
        ASSERT_GE(value, 0) << name;
        const int flagField = static_cast<int>(fields.indexOf(QLatin1String(name) + "_F"));
        for (qint64 row = 0; row < rows.fetchedCount(); ++row) {
            const QString flag = rows.valueAt(row, flagField).toString();
            const QString text = cells.output().displayText(row, value);
            if (tips.count(flag) != 0) {
                EXPECT_TRUE(text.endsWith(flag)) << text.toStdString();
                EXPECT_EQ(cells.tips().cellTip(value, row), tips.at(flag)) << text.toStdString();
                ++flagged;
            } else if (flag.isEmpty() && !sawNumber) {
                EXPECT_EQ(cells.tips().cellTip(value, row), QString()) << text.toStdString();
                sawNumber = true;
            }
        }
    }
    EXPECT_GT(flagged, 0);
    EXPECT_TRUE(sawNumber);
}

// Columns... with a choice: only the ticked columns show, in the chooser's order; the locked
// one stands alone in a frozen pane at the left, exactly one column wide; the window is a
// browse view of the grid window's own query and applies the choice once.
TEST_F(CompareWindowTest, BrowseViewWithAChoiceAndALockedColumn) {
    frmGridView* grid = openTable("Sector42", "VL0242A1");
    ASSERT_NE(grid, nullptr);
    ScriptedDialogs dialogs;
    QStringList offered;
    dialogs.expectWindow([&](QDialog& box) {
        auto& chooser = dynamic_cast<frmSelCol&>(box);
        QListWidget& list = *chooser.lstColList();
        for (int i = 0; i < list.count(); ++i) {
            offered << list.item(i)->text();
            list.item(i)->setCheckState(Qt::Unchecked);
        }
        const auto tick = [&](const QString& text) -> QListWidgetItem* {
            const QList<QListWidgetItem*> found = list.findItems(text, Qt::MatchExactly);
            EXPECT_EQ(found.size(), 1) << text.toStdString();
            if (found.isEmpty()) {
                return nullptr;
            }
            found.first()->setCheckState(Qt::Checked);
            return found.first();
        };
        tick(QStringLiteral("Establishments"));
        list.setCurrentItem(tick(QStringLiteral("Annual payroll ($1,000)")));
        chooser.MoveCol(frmSelCol::Move::First);
        list.setCurrentItem(tick(QStringLiteral("Geographic area name")));
        chooser.cmdLockCol_Click();
        chooser.cmdOK()->click();
    });
    grid->commands().item(QStringLiteral("mnuFSelectCol"))->trigger();
    EXPECT_FALSE(offered.contains(QStringLiteral("Row #")));
    EXPECT_FALSE(offered.contains(QStringLiteral("Establishments flag")));
    EXPECT_TRUE(offered.contains(QStringLiteral("Establishmentsish")));

    frmCompare* browse = lastCompare();
    ASSERT_NE(browse, nullptr);
    EXPECT_EQ(browse->windowTitle(), QStringLiteral("Browse View - ") + grid->windowTitle());
    EXPECT_EQ(browse->MaxRow(), grid->MaxRow());
    EXPECT_FALSE(folders().gColSelPending);
    ui::DataGrid& cells = *browse->TDBGCompare();
    EXPECT_EQ(captions(cells, true), (QStringList{"Establishments", "Annual payroll ($1,000)"}));
    const int payroll = columnOf(cells, QStringLiteral("Annual payroll ($1,000)"));
    const int estab = columnOf(cells, QStringLiteral("Establishments"));
    EXPECT_LT(cells.displayPosition(payroll), cells.displayPosition(estab));

    ASSERT_EQ(cells.splitCount(), 2);
    const ui::GridSplit& frozen = cells.split(0);
    // A reader tells the two panes apart: the locked columns say so.
    const auto tableName = [](const ui::GridSplit& pane) {
        return QAccessible::queryAccessibleInterface(&pane.view())->text(QAccessible::Name);
    };
    EXPECT_EQ(tableName(cells.split(1)), browse->windowTitle());
    EXPECT_EQ(tableName(frozen), browse->windowTitle() + QStringLiteral(", locked columns"));
    EXPECT_EQ(frozen.size(), 1);
    EXPECT_EQ(frozen.sizeMode(), ui::SplitSizeMode::NumberOfColumns);
    EXPECT_FALSE(cells.split(1).recordSelectors());
    for (int i = 0; i < cells.columnCount(); ++i) {
        EXPECT_EQ(frozen.isColumnVisible(i),
                  cells.column(i).caption() == QLatin1String("Geographic area name"))
            << i;
    }

    // Later activations bring the preferences, not the choice, again.
    displayPrefs().ShowRowFlag = 1;
    browse->Form_Activate();
    EXPECT_TRUE(cells.column(QStringLiteral("Row #")).isVisible());
    EXPECT_TRUE(cells.column(estab).isVisible());
    EXPECT_EQ(cells.splitCount(), 2);
}

// A browse view with four locked columns, whose headings take fewer lines than the figures'
// beside them: both panes' headings are equally tall and every row stands beside its own
// figures, at the top and after Ctrl+End; its print and its preview put the locked columns
// first on every page.
TEST_F(CompareWindowTest, BrowseViewPanesStayLevelAndPrintTheLockedColumns) {
    frmGridView* grid = openTable("Sector44", "VL0244A1");
    ASSERT_NE(grid, nullptr);
    // The figures scroll; everything else is left out.
    frmCompare* browse = browseView(
        *grid, [](const QString& entry) { return entry.contains(QLatin1String("($1,000)")); },
        {"Geographic area name", "State", "NAICS code", "County"});
    ASSERT_NE(browse, nullptr);
    ui::DataGrid& cells = *browse->TDBGCompare();
    ASSERT_EQ(cells.splitCount(), 2);
    QCoreApplication::processEvents();
    ui::GridView& frozen = cells.split(0).view();
    ui::GridView& scrolling = cells.split(1).view();
    ASSERT_GT(scrolling.headingHeightHint(), frozen.headingHeightHint());

    const auto level = [&](const char* when) {
        SCOPED_TRACE(when);
        EXPECT_EQ(frozen.horizontalHeader()->height(), scrolling.horizontalHeader()->height());
        EXPECT_EQ(frozen.viewport()->mapTo(&cells, QPoint()).y(),
                  scrolling.viewport()->mapTo(&cells, QPoint()).y());
        for (int y = 0; y < scrolling.viewport()->height(); y += scrolling.rowHeight() / 2) {
            EXPECT_EQ(frozen.rowAt(y), scrolling.rowAt(y)) << y;
        }
    };
    level("at the top");
    scrolling.setFocus();
    QTest::keyClick(&scrolling, Qt::Key_End, Qt::ControlModifier);
    QCoreApplication::processEvents();
    EXPECT_GT(scrolling.verticalScrollBar()->value(), 0);
    level("at the bottom");

    QStringList lockedCaptions;
    for (int column : cells.output().frozenColumns()) {
        lockedCaptions << cells.column(column).caption();
    }
    EXPECT_EQ(lockedCaptions.size(), 4) << lockedCaptions.join(u'|').toStdString();

    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("browse.pdf"));
    const std::unique_ptr<QPrinter> pdf = pdfPrinter(file);
    QPrinter& printer = *pdf;
    const int pages = PrintGridOn(cells, printer);
    ASSERT_GE(pages, 1);
    int previewed = 0;
    ScriptedDialogs dialogs;
    dialogs.expectWindow([&](QDialog& box) {
        auto& preview = dynamic_cast<ui::GridPreview&>(box);
        previewed = preview.pageCount();
        EXPECT_FALSE(preview.renderPage(previewed - 1, 48).isNull());
    });
    browse->commands().item(QStringLiteral("mnuFilePrintPreview"))->trigger();
    EXPECT_EQ(previewed, pages);
#ifdef TARVO02_HAVE_QTPDF
    QPdfDocument document;
    ASSERT_EQ(document.load(file), QPdfDocument::Error::None);
    ASSERT_EQ(document.pageCount(), pages);
    for (int page = 0; page < pages; ++page) {
        const QString text = document.getAllText(page).text().simplified();
        for (const QString& caption : lockedCaptions) {
            EXPECT_TRUE(text.contains(caption.simplified()))
                << page << " " << caption.toStdString();
        }
    }
#endif
}

// A browse view's figures keep every digit: each figure column of either pane, the locked one
// included, is at least as wide as its widest figure among the rows shown, in the font that
// draws it; the print shows them whole.
TEST_F(CompareWindowTest, BrowseViewFiguresFitTheirColumns) {
    frmGridView* grid = openTable("Sector00", "VL0200A1");
    ASSERT_NE(grid, nullptr);
    m_main->setGlobalFont(QFont(QStringLiteral("DejaVu Sans"), 14));
    frmCompare* browse = browseView(
        *grid, [](const QString& entry) { return entry.endsWith(QLatin1String("($1,000)")); },
        {"Payroll ($1,000)"});
    ASSERT_NE(browse, nullptr);
    ui::DataGrid& cells = *browse->TDBGCompare();
    ASSERT_EQ(cells.splitCount(), 2);
    cells.grab();
    QCoreApplication::processEvents();
    int checked = 0;
    for (int s = 0; s < cells.splitCount(); ++s) {
        ui::GridView& view = cells.split(s).view();
        QFont bold = view.font();
        bold.setBold(true);
        for (int c = 0; c < cells.columnCount(); ++c) {
            if (view.isColumnHidden(c) || !cells.column(c).showsFigures()) {
                continue;
            }
            for (int y = 0; view.rowAt(y) >= 0 && y < view.viewport()->height();
                 y += view.rowHeight()) {
                const int row = view.rowAt(y);
                const QString text = cells.model().cellText(row, c);
                const QFontMetrics metrics(cells.model().cellStyle(row, c).bold ? bold
                                                                                : view.font());
                EXPECT_GE(view.columnWidth(c), metrics.horizontalAdvance(text))
                    << s << " " << cells.column(c).caption().toStdString() << " "
                    << text.toStdString();
                ++checked;
            }
        }
    }
    EXPECT_GT(checked, 10);

    // Printed whole too, in the print font.
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("figures.pdf"));
    const std::unique_ptr<QPrinter> pdf = pdfPrinter(file);
    QPrinter& printer = *pdf;
    ASSERT_GE(PrintGridOn(cells, printer), 1);
#ifdef TARVO02_HAVE_QTPDF
    QPdfDocument document;
    ASSERT_EQ(document.load(file), QPdfDocument::Error::None);
    const QString text = document.getAllText(0).text();
    EXPECT_TRUE(text.contains(QStringLiteral("5,483,852,559"))) << text.toStdString();
    // No figure cut short (the title above them may be).
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        EXPECT_FALSE(line.contains(QRegularExpression(QStringLiteral("[0-9]"))) &&
                     line.contains(QChar(0x2026)))
            << line.toStdString();
    }
#endif
}

// A browse view's figures are whole from its first paint, whatever the preferences: the
// columns are as wide as the rows shown need before anything is painted. The case that was
// cut short: row numbers, merging and shading on, tips off, Sales moved first, two columns
// locked and one left out.
TEST_F(CompareWindowTest, BrowseViewFiguresWholeFromTheFirstPaint) {
    struct Prefs {
        short showRow, merge, greenLine, toolTips, gridLine;
    };
    frmGridView* grid = openTable("Sector00", "VL0200A1");
    ASSERT_NE(grid, nullptr);
    for (const Prefs& prefs : {Prefs{1, 1, 1, 0, 0}, Prefs{0, 0, 0, 1, 1}}) {
        SCOPED_TRACE(prefs.showRow);
        DisplayPrefs& shown = displayPrefs();
        shown.ShowRowFlag = prefs.showRow;
        shown.MergeColFlag = prefs.merge;
        shown.GreenLineFlag = prefs.greenLine;
        shown.ToolTipsFlag = prefs.toolTips;
        shown.GridLineFlag = prefs.gridLine;
        const PaintedFigures painted;
        {
            ScriptedDialogs dialogs;
            dialogs.expectWindow([&](QDialog& box) {
                auto& chooser = dynamic_cast<frmSelCol&>(box);
                QListWidget& list = *chooser.lstColList();
                for (int i = 0; i < list.count(); ++i) {
                    list.item(i)->setCheckState(list.item(i)->text() == QLatin1String("Tax status")
                                                    ? Qt::Unchecked
                                                    : Qt::Checked);
                }
                list.setCurrentItem(
                    list.findItems(QStringLiteral("Sales ($1,000)"), Qt::MatchExactly).value(0));
                chooser.MoveCol(frmSelCol::Move::First);
                for (const char* name : {"Geographic area name", "NAICS code"}) {
                    list.setCurrentItem(
                        list.findItems(QLatin1String(name), Qt::MatchExactly).value(0));
                    chooser.cmdLockCol_Click();
                }
                chooser.cmdOK()->click();
            });
            grid->commands().item(QStringLiteral("mnuFSelectCol"))->trigger();
        }
        frmCompare* browse = lastCompare();
        ASSERT_NE(browse, nullptr);
        ASSERT_EQ(browse->TDBGCompare()->splitCount(), 2);
        QTRY_VERIFY(painted.count(*browse) > 20);
        EXPECT_EQ(painted.cut(*browse), QStringList());
    }
}

// The grid window's and the compare window's print previews open as every preview does: the
// same commands, the first page whole; Next page, clicked, shows the second page whole. The grid
// window's preview offers its page setup and print (a print with no printer says how to add
// one, once the preview has closed); the compare window has neither command.
TEST_F(CompareWindowTest, PreviewsOpenOnTheirFirstPageWhole) {
    frmGridView* grid = openTable("Sector00", "VL0200A1");
    ASSERT_NE(grid, nullptr);
    frmCompare* compare = browseView(*grid, [](const QString&) { return true; });
    ASSERT_NE(compare, nullptr);
    const bool printer = !QPrinterInfo::defaultPrinter().isNull();
    const std::tuple<const char*, QAction*, bool> previews[] = {
        {"grid window", grid->commands().item(QStringLiteral("mnuFilePrintPreview")), true},
        {"compare window", compare->commands().item(QStringLiteral("mnuFilePrintPreview")), false}};
    for (const auto& [window, command, printing] : previews) {
        SCOPED_TRACE(window);
        ScriptedDialogs dialogs;
        dialogs.expectWindow([&, printing = printing](QDialog& preview) {
            expectPreviewOpensWhole(preview);
            expectNextPageWhole(preview);
            for (const char* name : {"pageSetupAction", "printAction"}) {
                const auto* offered = preview.findChild<QAction*>(QLatin1String(name));
                ASSERT_NE(offered, nullptr);
                EXPECT_EQ(offered->isEnabled(), printing) << name;
            }
            if (printing) {
                // Turned as the window's page setup turns it: stored.
                ASSERT_TRUE(clickPreviewCommand(preview, QStringLiteral("Landscape")));
                QCoreApplication::processEvents();
                EXPECT_EQ(getAppSettingNumber(QStringLiteral("PrtInfo"),
                                              QStringLiteral("PageOrientation")),
                          2);
                EXPECT_TRUE(showsASheetWhole(preview));
            }
            if (printing && !printer) {
                ASSERT_TRUE(clickPreviewCommand(preview, QStringLiteral("Print")));
                EXPECT_FALSE(preview.isVisible());
            } else {
                preview.reject();
            }
        });
        if (printing && !printer) {
            dialogs.expectMsgBox(ui::Answer::OK);
        }
        command->trigger();
        if (printing && !printer) {
            ASSERT_EQ(dialogs.shown().size(), 2u);
            EXPECT_EQ(dialogs.last().title, QStringLiteral("Printer Error"));
        }
    }
}

// A browse view with every column left out shows no heading band, and printing it says that
// there is nothing to print and prints nothing.
TEST_F(CompareWindowTest, BrowseViewWithoutColumns) {
    frmGridView* grid = openTable("Sector42", "VL0242A1");
    ASSERT_NE(grid, nullptr);
    frmCompare* browse = browseView(*grid, [](const QString&) { return false; });
    ASSERT_NE(browse, nullptr);
    ui::DataGrid& cells = *browse->TDBGCompare();
    ASSERT_TRUE(cells.output().visibleColumns().isEmpty());
    cells.grab();
    QCoreApplication::processEvents();
    EXPECT_EQ(cells.view().headingHeightHint(), 0);
    EXPECT_EQ(cells.view().viewport()->mapTo(&cells, QPoint()).y(),
              cells.view().mapTo(&cells, QPoint()).y() + cells.view().frameWidth());

    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("none.pdf"));
    const std::unique_ptr<QPrinter> pdf = pdfPrinter(file);
    QPrinter& printer = *pdf;
    EXPECT_EQ(PrintGridOn(cells, printer), 0);
    EXPECT_FALSE(QFile::exists(file));

    ScriptedDialogs dialogs;
    dialogs.expectMsgBox(ui::Answer::OK);  // and no preview window
    browse->commands().item(QStringLiteral("mnuFilePrintPreview"))->trigger();
    EXPECT_EQ(dialogs.last().text,
              QStringLiteral("There is nothing to print: the grid shows no columns."));
}

// Cancelling the chooser opens nothing and leaves no choice pending.
TEST_F(CompareWindowTest, CancelledChooserOpensNothing) {
    frmGridView* grid = openTable("Sector42", "VL0242A1");
    ASSERT_NE(grid, nullptr);
    ScriptedDialogs dialogs;
    dialogs.expectWindow([](QDialog& box) { box.reject(); });
    grid->commands().item(QStringLiteral("mnuFSelectCol"))->trigger();
    EXPECT_EQ(lastWindow(), grid);
    EXPECT_FALSE(folders().gColSelPending);
}

// Preferences at activation and from the window's own command: shading, lines, row numbers;
// the dialog's format box is disabled while it shows and enabled afterwards.
TEST_F(CompareWindowTest, Preferences) {
    frmGridView* grid = openTable("Sector42", "VL0242A1");
    ASSERT_NE(grid, nullptr);
    displayPrefs().GreenLineFlag = 1;
    displayPrefs().GridLineFlag = 0;
    displayPrefs().ShowRowFlag = 0;
    displayPrefs().ToolTipsFlag = 0;
    m_main->setGlobalFont(QFont(QStringLiteral("Courier New"), 14));
    grid->commands().item(QStringLiteral("mnuFCompare"))->trigger();
    frmCompare* compare = lastCompare();
    ASSERT_NE(compare, nullptr);
    ui::DataGrid& cells = *compare->TDBGCompare();
    // The chosen grid font, as the grid window takes it.
    for (const QFont& font : {cells.gridFont(), cells.headingFont()}) {
        EXPECT_EQ(font.family(), QStringLiteral("Courier New"));
        EXPECT_EQ(font.pointSizeF(), 14.0);
    }
    EXPECT_TRUE(cells.alternatingRows());
    EXPECT_FALSE(cells.gridLines());
    EXPECT_FALSE(cells.column(QStringLiteral("Row #")).isVisible());
    EXPECT_EQ(cells.tips().cellTips(), ui::CellTipMode::None);
    // Tips off: none but the last button's; a reader hears the user's words either way.
    const auto checkButtons = [&](bool tipsOn) {
        SCOPED_TRACE(tipsOn ? "tips on" : "tips off");
        const QToolBar& bar = *compare->tbGridView();
        EXPECT_EQ(shownToolTip(bar, QStringLiteral("Open")),
                  tipsOn ? QStringLiteral("Open New File") : QString());
        EXPECT_EQ(shownToolTip(bar, QStringLiteral("Map")), QStringLiteral("Map"));
        const std::pair<const char*, const char*> words[] = {
            {"Open", "Open New File"},
            {"Filters", "Expand/Collapse filter tree"},
            {"Map", "Map"},
        };
        for (const auto& [name, description] : words) {
            const QAction* button = nullptr;
            for (const QAction* action : bar.actions()) {
                button = action->text() == QLatin1String(name) ? action : button;
            }
            ASSERT_NE(button, nullptr) << name;
            QAccessibleInterface* read = QAccessible::queryAccessibleInterface(
                bar.widgetForAction(const_cast<QAction*>(button)));
            ASSERT_NE(read, nullptr) << name;
            EXPECT_EQ(read->text(QAccessible::Name), QLatin1String(name));
            EXPECT_EQ(read->text(QAccessible::Description), QLatin1String(description));
        }
    };
    checkButtons(false);

    for (const bool confirm : {false, true}) {
        ScriptedDialogs dialogs;
        bool formatEnabled = true;
        dialogs.expectWindow([&](QDialog& box) {
            auto& prefs = dynamic_cast<frmPreferences&>(box);
            formatEnabled = prefs.chkFormat()->isEnabled();
            prefs.chkGridline()->click();
            prefs.chkToolTips()->setChecked(true);
            (confirm ? prefs.cmdOK() : prefs.cmdCancel())->click();
        });
        compare->commands().item(QStringLiteral("mnuFileProperties"))->trigger();
        EXPECT_FALSE(formatEnabled);
        EXPECT_EQ(cells.gridLines(), confirm);
    }
    checkButtons(true);
}

// The commands: title, sort, go-to rows, the toolbar's words, print preview with the stored
// settings, and the reference entries handing over to the reference browser.
TEST_F(CompareWindowTest, Commands) {
    frmGridView* grid = openTable("Sector42", "VL0242A1");
    ASSERT_NE(grid, nullptr);
    frmCompare* compare = compareLevel(*grid, QStringLiteral("02"));
    ASSERT_NE(compare, nullptr);
    CompareCommands& commands = compare->commands();
    db::Recordset& rows = *compare->rsTable();
    const qint64 count = compare->MaxRow().toLongLong();
    ASSERT_GT(count, 10);
    // Buttons with nothing to do here are greyed, not clickable words.
    for (const char* key : {"GridSep", "Map"}) {
        EXPECT_FALSE(toolButton(*compare->tbGridView(), QLatin1String(key))->isEnabled()) << key;
    }
    EXPECT_TRUE(toolButton(*compare->tbGridView(), QStringLiteral("Sort"))->isEnabled());

    {
        ScriptedDialogs dialogs;
        dialogs.expectInput(QStringLiteral("  States compared "));
        commands.item(QStringLiteral("mnuFTitle"))->trigger();
        EXPECT_EQ(compare->TDBGCompare()->caption(), QStringLiteral("States compared"));
    }
    struct Jump {
        QString typed;
        qint64 row;  // 0: the message
    };
    const Jump jumps[] = {{"-5", 5},         {"2.5", 2}, {"0", count}, {"1", 1},
                          {"999999", count}, {"abc", 0}, {"", 0}};
    for (const Jump& j : jumps) {
        ScriptedDialogs dialogs;
        dialogs.expectInput(j.typed);
        if (j.row == 0) {
            dialogs.expectMsgBox(ui::Answer::OK);
        }
        rows.moveFirst();
        commands.item(QStringLiteral("mnuFGRec"))->trigger();
        if (j.row == 0) {
            EXPECT_EQ(dialogs.last().text, QStringLiteral("Type in the record number"));
        } else {
            EXPECT_EQ(rows.absolutePosition(), j.row) << j.typed.toStdString();
        }
    }
    commands.item(QStringLiteral("mnuFGLast"))->trigger();
    EXPECT_EQ(rows.absolutePosition(), count);
    commands.item(QStringLiteral("mnuFGFirst"))->trigger();
    EXPECT_EQ(rows.absolutePosition(), 1);

    {
        ScriptedDialogs dialogs;
        dialogs.expectWindow([](QDialog& box) {
            auto& sort = dynamic_cast<frmSort&>(box);
            sort.cboFlds(0)->setCurrentIndex(sort.cboFlds(0)->findText(QStringLiteral("ST")));
            sort.Sort2Opt(0)->click();
            sort.btnOK()->click();
        });
        commands.button(QStringLiteral("Sort"))->trigger();
        rows.moveFirst();
        EXPECT_EQ(rows.field(QStringLiteral("ST")).value().toString(), QStringLiteral("56"));
    }

    {
        ScriptedDialogs dialogs;
        dialogs.expectWindow([](QDialog& box) {
            auto& ccol = dynamic_cast<frmCCol&>(box);
            const auto choose = [](QComboBox* list, const char* text) {
                list->setCurrentIndex(list->findText(QLatin1String(text)));
            };
            choose(ccol.cboColName1(), "PAYANN");
            choose(ccol.cboOperator(), "Addition(+)");
            choose(ccol.cboColName2(), "EMP");
            choose(ccol.cboMultiplier(), "1");
            choose(ccol.cboDecimal(), "None");
            ccol.txtColDesc()->setText(QStringLiteral("Total"));
            ccol.cmdOK()->click();
        });
        commands.item(QStringLiteral("mnuFCCol"))->trigger();
        ui::DataGrid& cells = *compare->TDBGCompare();
        const ui::GridColumn& total = cells.column(cells.columnCount() - 1);
        EXPECT_EQ(total.caption(), QStringLiteral("Total Field"));
        rows.moveFirst();
        const double sum = rows.field(QStringLiteral("PAYANN")).value().toDouble() +
                           rows.field(QStringLiteral("EMP")).value().toDouble();
        EXPECT_EQ(total.cellText(rows.bookmark()), ui::formatNumber(sum, QStringLiteral("#,##0")));
    }

    commands.button(QStringLiteral("Save"))->trigger();
    EXPECT_EQ(m_main->statusText(), QStringLiteral("save"));

    saveAppSetting(QStringLiteral("PrtInfo"), QStringLiteral("MarginLeft"), QStringLiteral("1440"));
    saveAppSetting(QStringLiteral("PrtInfo"), QStringLiteral("PageOrientation"),
                   QStringLiteral("2"));
    {
        ScriptedDialogs dialogs;
        dialogs.expectWindow([](QDialog& box) { box.reject(); });
        commands.item(QStringLiteral("mnuFilePrintPreview"))->trigger();
    }
    const ui::GridPrintSettings& print = compare->TDBGCompare()->output().printSettings();
    EXPECT_EQ(print.marginLeft, 1440);
    EXPECT_EQ(print.marginTop, 720);
    EXPECT_EQ(print.orientation, 2);
    EXPECT_TRUE(print.repeatColumnHeaders && print.repeatGridHeader && print.repeatSplitHeaders);

    // The main window's own entry runs: this disc copy has no reference pages, as it says.
    ScriptedDialogs dialogs;
    dialogs.expectMsgBox(ui::Answer::OK);
    commands.item(QStringLiteral("mnuIMNAICSCodes"))->trigger();
    EXPECT_TRUE(dialogs.last().text.contains(QStringLiteral("Help\\Html\\NAICS")))
        << dialogs.last().text.toStdString();
}

// A direction set without the mouse counts: the field typed on its list, Descending set by an
// assistive tool's toggle action, OK by Enter sort the rows descending, in the grid window and
// in the compare window alike.
TEST_F(CompareWindowTest, SortDirectionSetWithoutTheMouse) {
    frmGridView* grid = openTable("Sector42", "VL0242A1");
    ASSERT_NE(grid, nullptr);
    frmCompare* compare = compareLevel(*grid, QStringLiteral("02"));
    ASSERT_NE(compare, nullptr);
    struct Case {
        const char* window;
        QAction* command;
        db::Recordset* rows;
    };
    const Case cases[] = {
        {"grid", grid->commands().button(QStringLiteral("Sort")), grid->rsTable()},
        {"compare", compare->commands().button(QStringLiteral("Sort")), compare->rsTable()}};
    for (const auto& [window, command, rows] : cases) {
        SCOPED_TRACE(window);
        ScriptedDialogs dialogs;
        QString shown;
        dialogs.expectWindow([&](QDialog& box) {
            auto& sort = dynamic_cast<frmSort&>(box);
            sort.show();
            ASSERT_TRUE(QTest::qWaitForWindowActive(&sort));
            sort.cboFlds(0)->setFocus();
            QTest::keyClicks(sort.cboFlds(0), QStringLiteral("ST"));
            ASSERT_EQ(sort.cboFlds(0)->currentText(), QStringLiteral("ST"));
            QAccessibleInterface* descending =
                QAccessible::queryAccessibleInterface(sort.Sort2Opt(0));
            ASSERT_NE(descending, nullptr);
            ASSERT_NE(descending->actionInterface(), nullptr);
            descending->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
            ASSERT_TRUE(sort.Sort2Opt(0)->isChecked());
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            shown = sort.SortKey();
        });
        command->trigger();
        EXPECT_EQ(shown, QStringLiteral("ST DESC"));
        QStringList states;
        for (rows->moveFirst(); !rows->eof(); rows->moveNext()) {
            states << rows->field(QStringLiteral("ST")).value().toString();
        }
        ASSERT_GT(states.size(), 1);
        EXPECT_NE(states.first(), states.last());
        EXPECT_TRUE(std::is_sorted(states.begin(), states.end(), std::greater<>()));
    }
}

// Closing the last child window shows the launcher again.
TEST_F(CompareWindowTest, ClosingTheLastWindowShowsTheLauncher) {
    frmGridView* grid = openTable("Sector42", "VL0242A1");
    ASSERT_NE(grid, nullptr);
    grid->commands().item(QStringLiteral("mnuFCompare"))->trigger();
    frmCompare* compare = lastCompare();
    ASSERT_NE(compare, nullptr);
    for (QMdiSubWindow* other : m_main->mdiArea()->subWindowList()) {
        if (other->widget() != compare) {
            other->close();
        }
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(m_main->mdiArea()->subWindowList().size(), 1);
    m_main->setLauncherVisible(false);
    m_main->mdiArea()->subWindowList().first()->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(m_main->launcherVisible());
}

// A title of any length leaves the window no wider than the area it stands in: the caption
// ends in an ellipsis, and after Window > Cascade the window stands in the area, its caption
// and buttons on the screen, and Ctrl+F4 closes it.
TEST_F(CompareWindowTest, ALongTitleKeepsTheWindowOnTheScreen) {
    frmGridView* grid = openTable("Sector42", "VL0242A1");
    ASSERT_NE(grid, nullptr);
    QPointer<frmCompare> compare = compareLevel(*grid, QStringLiteral("02"));
    ASSERT_NE(compare, nullptr);
    ASSERT_TRUE(keyboard::showActive(*m_main));
    {
        ScriptedDialogs dialogs;
        dialogs.expectInput(QString(10000, QLatin1Char('W')));
        compare->commands().item(QStringLiteral("mnuFTitle"))->trigger();
    }
    ASSERT_EQ(compare->TDBGCompare()->caption().size(), 10000);
    auto* sub = qobject_cast<QMdiSubWindow*>(compare->parentWidget());
    ASSERT_NE(sub, nullptr);
    m_main->menus().item(QStringLiteral("mnuWindowCascade"))->trigger();
    QCoreApplication::processEvents();
    const QRect area = m_main->mdiArea()->viewport()->rect();
    EXPECT_LE(sub->minimumSizeHint().width(), area.width());
    EXPECT_LE(sub->geometry().width(), area.width());
    EXPECT_TRUE(area.contains(sub->geometry().topLeft()));
    EXPECT_LE(sub->geometry().right(), area.right());

    m_main->mdiArea()->setActiveSubWindow(sub);
    ASSERT_TRUE(QTest::qWaitFor([&] { return compare->isAncestorOf(keyboard::focus()); }));
    keyboard::press(Qt::Key_F4, Qt::ControlModifier);
    EXPECT_TRUE(QTest::qWaitFor([&] { return compare.isNull(); }));
}
