#include <gtest/gtest.h>

#include <QAccessible>
#include <QAction>
#include <QCoreApplication>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QPageSetupDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QRadioButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#ifdef TARVO02_HAVE_QTPDF
#include <QPdfDocument>
#endif

#include "browser/GridViewCommands.h"
#include "core/Settings.h"
#include "platform/db/Recordset.h"
#include "platform/registry/Settings.h"
#include "platform/ui/grid/DataGrid.h"
#include "platform/ui/grid/GridView.h"
#include "support/GridWindowFixture.h"
#include "support/QStringPrinter.h"
#include "tablewin/GridLongCommand.h"
#include "tablewin/GridPrintCommands.h"

namespace {

const QString kTable = QStringLiteral("VL0242A1");

class GridJumpPrintTest : public GridWindowFixture {
  protected:
    // The wholesale table with `rows` generated rows in place of its own (none: as shipped).
    frmGridView* openTable(qint64 rows = 0) {
        const QString path = m_disc.addDataFile(QStringLiteral("Sector42"), kTable);
        if (rows > 0) {
            SampleDisc::exec(
                m_disc.hostDataFile(QStringLiteral("Sector42"), kTable),
                {"delete from VL0242A1",
                 QStringLiteral("insert into VL0242A1 (GEO_ID, GEOTYPE, ST, NAICS2002, ESTAB, EMP) "
                                "select '01000US', '01', '00', '42', x, x from (with recursive "
                                "c(x) as (select 1 union all select x + 1 from c where x < %1) "
                                "select x from c)")
                     .arg(rows)});
        }
        start();
        return open(path);
    }

    // The row the grid stands on, from 1, and the ESTAB value there (the generated rows' number).
    static std::pair<qint64, QString> where(frmGridView& window) {
        db::Recordset& rs = *window.rsTable();
        return {rs.absolutePosition(), rs.field(QStringLiteral("ESTAB")).value().toString()};
    }
};

}  // namespace

// First, last and a far row of the 2,000,000-row table, asked while its rows still arrive;
// Stop during a far jump leaves the row where it was. The window works meanwhile.
TEST_F(GridJumpPrintTest, JumpsOnTheLargeTable) {
    constexpr qint64 kRows = 2'000'000;
    frmGridView* window = openTable(kRows);
    ASSERT_NE(window, nullptr);
    QAction* stop = window->commands().button(QStringLiteral("Stop"));
    EXPECT_FALSE(stop->isVisible());

    // Stop pressed at the first step of a far jump.
    bool stopShown = false;
    QTimer::singleShot(0, window, [&] {
        stopShown = stop->isVisible();
        stop->trigger();
    });
    window->GotoRec(1'500'000);
    EXPECT_TRUE(stopShown);
    EXPECT_EQ(where(*window).first, 1);
    EXPECT_FALSE(stop->isVisible());

    // The status while the rows are walked (after the count is in).
    QString during;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (during.isEmpty() && m_main->statusText().startsWith(QStringLiteral("Moving"))) {
            during = m_main->statusText();
        }
    });
    watch.start(0);
    window->GotoRec(1'234'567);
    watch.stop();
    EXPECT_TRUE(during.startsWith(QStringLiteral("Moving to record: 1234567")))
        << during.toStdString();
    EXPECT_EQ(where(*window), std::make_pair(qint64{1'234'567}, QStringLiteral("1234567")));
    EXPECT_EQ(m_main->statusText(), QStringLiteral(" "));
    EXPECT_EQ(window->TDBGGridView()->currentRow(), 1'234'566);

    window->commands().item(QStringLiteral("mnuFGLast"))->trigger();
    EXPECT_EQ(where(*window), std::make_pair(kRows, QString::number(kRows)));
    window->commands().item(QStringLiteral("mnuFGFirst"))->trigger();
    EXPECT_EQ(where(*window), std::make_pair(qint64{1}, QStringLiteral("1")));
    EXPECT_FALSE(stop->isVisible());
}

// "Record n...": what the box accepts, and where the grid goes.
TEST_F(GridJumpPrintTest, RecordNumberBox) {
    frmGridView* window = openTable(5000);
    ASSERT_NE(window, nullptr);
    struct Case {
        const char* typed;
        qint64 row;  // 0: the message, nothing moves
    };
    const Case cases[] = {{"1000", 1000}, {"-5", 5}, {"0", 5000},    {"999999", 5000}, {"2.5", 2},
                          {"abc", 0},     {"", 0},   {"1e20", 5000}, {" 17 ", 17}};
    qint64 last = 1;
    for (const Case& c : cases) {
        ScriptedDialogs dialogs;
        dialogs.expectInput(QLatin1String(c.typed));
        if (c.row == 0) {
            dialogs.expectMsgBox(ui::Answer::OK);
        }
        window->commands().item(QStringLiteral("mnuFGRec"))->trigger();
        EXPECT_EQ(dialogs.shown().front().text, QStringLiteral("Enter row number to move to:"));
        EXPECT_EQ(dialogs.shown().front().defaultText, QStringLiteral("1"));
        if (c.row == 0) {
            EXPECT_EQ(dialogs.last().text, QStringLiteral("Type in the record number"));
        } else {
            last = c.row;
        }
        EXPECT_EQ(where(*window).first, last) << c.typed;
    }
}

// Each jump brings its row into view, also when the row was already current but the user had
// scrolled it out of sight.
TEST_F(GridJumpPrintTest, JumpScrollsToTheRow) {
    frmGridView* window = openTable(2000);
    ASSERT_NE(window, nullptr);
    window->rsTable()->recordCount();
    ui::GridView& view = window->TDBGGridView()->view();
    struct Case {
        int scrolledTo;    // the top row the scroll bar was left at
        const char* item;  // the Goto item
        const char* typed;
        qint64 row;  // from 1
    };
    const Case cases[] = {{0, "mnuFGLast", "", 2000},    {0, "mnuFGLast", "", 2000},
                          {1000, "mnuFGFirst", "", 1},   {1000, "mnuFGFirst", "", 1},
                          {0, "mnuFGRec", "1500", 1500}, {0, "mnuFGRec", "1500", 1500},
                          {1999, "mnuFGRec", "700", 700}};
    for (const Case& c : cases) {
        view.verticalScrollBar()->setValue(c.scrolledTo);
        // A cell the user clicked before: the jump's row takes its mark.
        const QPoint clicked(5, view.rowHeight() / 2);
        QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, clicked);
        ASSERT_EQ(view.selectionModel()->selectedIndexes().size(), 1);
        ScriptedDialogs dialogs;
        if (*c.typed) {
            dialogs.expectInput(QLatin1String(c.typed));
        }
        window->commands().item(QLatin1String(c.item))->trigger();
        const qint64 shownRows = view.viewport()->height() / view.rowHeight();
        EXPECT_EQ(where(*window).first, c.row) << c.item;
        EXPECT_GE(c.row - 1, view.topRow()) << c.item << " from " << c.scrolledTo;
        EXPECT_LT(c.row - 1, view.topRow() + shownRows) << c.item << " from " << c.scrolledTo;
        // At the top, unless it is among the last rows, which stand as high as they go.
        EXPECT_EQ(view.topRow(), std::min<qint64>(c.row - 1, 2000 - shownRows)) << c.item;
        // Marked as the current row: its cell is the current one and the only one selected.
        const QModelIndex current = view.currentIndex();
        EXPECT_EQ(current.row(), c.row - 1) << c.item;
        EXPECT_EQ(view.selectionModel()->selectedIndexes(), QModelIndexList{current}) << c.item;
    }
}

// Closing the window during a far jump stops the jump, then the window closes.
TEST_F(GridJumpPrintTest, CloseDuringAJump) {
    frmGridView* window = openTable(50'000);
    ASSERT_NE(window, nullptr);
    window->rsTable()->recordCount();
    QTimer::singleShot(0, window, [&] { window->commands().mnuFileClose_Click(); });
    window->GotoRec(40'000);
    EXPECT_EQ(where(*window).first, 1);
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(lastWindow(), nullptr);
}

// Printing to PDF: all rows on several pages with the footer, a selected row on one page;
// page setup stores the six settings even when cancelled.
TEST_F(GridJumpPrintTest, PrintAndPageSetup) {
    frmGridView* window = openTable(300);
    ASSERT_NE(window, nullptr);
    ui::DataGrid& grid = *window->TDBGGridView();
    grid.model();
    window->rsTable()->recordCount();
    QTemporaryDir dir;
    const auto print = [&](const QString& name) {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(dir.filePath(name));
        return PrintGridOn(grid, printer);
    };
    const int pages = print(QStringLiteral("all.pdf"));
    EXPECT_GE(pages, 3);
    EXPECT_FALSE(m_main->statusText().startsWith(QStringLiteral("Printing")));
    grid.selectedRows().add(grid.bookmark(41));
    ASSERT_EQ(grid.selectedRows().count(), 1);
    // Wide rows print across pages: one row takes one page of each.
    const int onePages = print(QStringLiteral("one.pdf"));
    EXPECT_LT(onePages, pages);
    EXPECT_GE(onePages, 1);
#ifdef TARVO02_HAVE_QTPDF
    QPdfDocument all;
    ASSERT_EQ(all.load(dir.filePath(QStringLiteral("all.pdf"))), QPdfDocument::Error::None);
    EXPECT_EQ(all.pageCount(), pages);
    EXPECT_TRUE(
        all.getAllText(pages - 1).text().contains(QStringLiteral("Page %1 of %1").arg(pages)));
    QPdfDocument one;
    ASSERT_EQ(one.load(dir.filePath(QStringLiteral("one.pdf"))), QPdfDocument::Error::None);
    const QString text = one.getAllText(0).text();
    EXPECT_TRUE(text.contains(QStringLiteral("Page 1 of %1").arg(onePages)));
    EXPECT_TRUE(text.contains(QStringLiteral("42"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("43"))) << text.toStdString();
#endif

    const auto stored = [] {
        registry::waitForSaves();
        QFile file(registry::settingsFile(kAppTitle));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    EXPECT_FALSE(stored().contains("PageSize"));
    ScriptedDialogs dialogs;
    dialogs.expectWindow([](QDialog& box) { box.reject(); });
    window->commands().item(QStringLiteral("mnuFilePageSetup"))->trigger();
    for (const char* key : {"MarginTop", "MarginBottom", "MarginLeft", "MarginRight",
                            "PageOrientation", "PageSize"}) {
        EXPECT_FALSE(registry::getSetting(kAppTitle, QStringLiteral("PrtInfo"), QLatin1String(key),
                                          QString())
                         .isEmpty())
            << key;
    }
    EXPECT_EQ(getAppSetting(QStringLiteral("PrtInfo"), QStringLiteral("MarginLeft")),
              QStringLiteral("720"));

    if (QPrinterInfo::defaultPrinter().isNull()) {
        dialogs.expectMsgBox(ui::Answer::OK);
        window->commands().button(QStringLiteral("Print"))->trigger();
        EXPECT_EQ(dialogs.last().title, QStringLiteral("Printer Error"));
        EXPECT_FALSE(m_main->statusText().startsWith(QStringLiteral("Printing")));
    }
}

// An orientation chosen in Print Setup through the accessibility bus's action on its button
// is the one kept after OK, as a click's is.
TEST_F(GridJumpPrintTest, PrintSetupKeepsTheOrientationChosenThroughTheBus) {
    frmGridView* window = openTable();
    ASSERT_NE(window, nullptr);
    ScriptedDialogs dialogs;
    for (const auto& [button, stored] : {std::pair{"landscape", QStringLiteral("2")},
                                         std::pair{"portrait", QStringLiteral("1")}}) {
        dialogs.expectWindow([button = button](QDialog& box) {
            auto* choice = box.findChild<QRadioButton*>(QLatin1String(button));
            ASSERT_NE(choice, nullptr) << button;
            ASSERT_FALSE(choice->isChecked()) << button;
            QAccessibleInterface* bus = QAccessible::queryAccessibleInterface(choice);
            ASSERT_NE(bus, nullptr);
            ASSERT_NE(bus->actionInterface(), nullptr);
            const QStringList actions = bus->actionInterface()->actionNames();
            ASSERT_FALSE(actions.isEmpty());
            bus->actionInterface()->doAction(actions.first());
            ASSERT_TRUE(choice->isChecked()) << button;
            box.accept();
        });
        window->commands().item(QStringLiteral("mnuFilePageSetup"))->trigger();
        EXPECT_EQ(getAppSetting(QStringLiteral("PrtInfo"), QStringLiteral("PageOrientation")),
                  stored)
            << button;
    }
}

// Print runs as the window's long command: while pages print, Stop shows, the other commands
// wait and the File menu opens on a click; Stop ends the print early, and a close during a
// print stops it and closes the window after it.
TEST_F(GridJumpPrintTest, PrintAnswersAndStops) {
    frmGridView* window = openTable(20'000);
    ASSERT_NE(window, nullptr);
    window->rsTable()->recordCount();
    QTemporaryDir dir;
    int printers = 0;
    window->commands().setPrinter([&] {
        auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(dir.filePath(QStringLiteral("%1.pdf").arg(++printers)));
        return printer;
    });
    QAction* stop = window->commands().button(QStringLiteral("Stop"));
    QAction* print = window->commands().button(QStringLiteral("Print"));
    QMenuBar* bar = m_main->menuBar();
    QAction* file = nullptr;
    for (QAction* menu : bar->actions()) {
        if (menu->text() == QStringLiteral("&File")) {
            file = menu;
        }
    }
    ASSERT_NE(file, nullptr);

    bool stopShown = false, printWaits = false, menuOpened = false;
    QString status;
    QTimer during;
    QObject::connect(&during, &QTimer::timeout, [&] {
        if (!stopShown) {
            stopShown = stop->isVisible();
            printWaits = !print->isEnabled();
            status = m_main->statusText();
            QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(file).center());
        } else if (file->menu()->isVisible()) {
            menuOpened = true;
            QTest::keyClick(file->menu(), Qt::Key_Escape);
            during.stop();
            stop->trigger();
        }
    });
    during.start(0);
    print->trigger();
    during.stop();
    EXPECT_TRUE(stopShown);
    EXPECT_TRUE(printWaits);
    EXPECT_TRUE(status.startsWith(QStringLiteral("Printing grid"))) << status.toStdString();
    EXPECT_TRUE(menuOpened);
    EXPECT_FALSE(stop->isVisible());
    EXPECT_TRUE(print->isEnabled());
    EXPECT_FALSE(m_main->statusText().startsWith(QStringLiteral("Printing")));
#ifdef TARVO02_HAVE_QTPDF
    // Stopped: at most the pages painted before Stop, not the whole table.
    QPdfDocument stopped;
    if (stopped.load(dir.filePath(QStringLiteral("1.pdf"))) == QPdfDocument::Error::None) {
        EXPECT_LT(stopped.pageCount(), 100);
    }
#endif

    // A close during the print: the print stops, then the window closes.
    QTimer::singleShot(0, window, [&] { window->commands().mnuFileClose_Click(); });
    print->trigger();
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(lastWindow(), nullptr);
    EXPECT_EQ(printers, 2);
}
