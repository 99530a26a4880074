/*
 * Checks the first File > Open of a session by watching paint events. PaintOrder, a filter on the
 * whole application, records which of the table window and the finder paints first, and whether
 * the finder existed at the table's first paint. Each case starts fresh, creates a PaintOrder
 * before triggering the open, and answers the dialog through the scripted dialogs. Two cases run:
 * a good table, and a file overwritten with text so the open fails.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QTest>

#include "mainwin/MainMenus.h"
#include "platform/ui/grid/DataGrid.h"
#include "platform/ui/grid/GridView.h"
#include "support/GridWindowFixture.h"
#include "support/QStringPrinter.h"

namespace {

// The two windows in the order of their first paint events.
class PaintOrder : public QObject {
  public:
    // The filter sits on the application so it sees paints of child widgets too; the destructor
    // removes it, so each case's instance stops noting when it leaves scope.
    PaintOrder() { qApp->installEventFilter(this); }
    ~PaintOrder() override { qApp->removeEventFilter(this); }

    QStringList painted;
    bool finderMadeBeforeTheGridPainted = false;

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && watched->isWidgetType()) {
            // Walks up from the painted widget to the first table or finder window, so a paint of
            // any child counts for its window; paints outside both are ignored.
            for (auto* w = static_cast<QWidget*>(watched); w; w = w->parentWidget()) {
                if (qobject_cast<frmGridView*>(w)) {
                    if (!painted.contains(QStringLiteral("grid"))) {
                        // Recorded only at the grid's first paint, since later paints come after
                        // the finder is made.
                        finderMadeBeforeTheGridPainted = frmDataSet02::instance() != nullptr;
                    }
                    note(QStringLiteral("grid"));
                    break;
                }
                if (qobject_cast<frmDataSet02*>(w)) {
                    note(QStringLiteral("finder"));
                    break;
                }
            }
        }
        return false;
    }

  private:
    // Keeps first-paint order without duplicates, so the list holds at most two entries, e.g.
    // "grid finder".
    void note(const QString& window) {
        if (!painted.contains(window)) {
            painted << window;
        }
    }
};

class FirstOpenTest : public GridWindowFixture {
  protected:
    // A fresh start: the launcher shows and no finder is loaded yet.
    void startFresh() {
        m_disc.start();
        m_main = std::make_unique<frmMain>();
        m_main->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_main.get()));
        // Precondition: with a finder already made, the order could not show where the first one
        // is made.
        ASSERT_EQ(frmDataSet02::instance(), nullptr);
    }
};

}  // namespace

// The first File > Open of a session: the table window is the first of the two to paint, the
// finder is made behind it only once it has painted, and is the window that comes back when
// the table closes; a table that fails to open leaves the finder in front, painted.
TEST_F(FirstOpenTest, TheTableWindowPaintsBeforeTheFinder) {
    struct Case {
        const char* folder;
        const char* table;
        bool broken;
    };
    for (const Case& c :
         {Case{"Sector42", "VL0242A1", false}, Case{"Sector23", "VL0223A1", true}}) {
        SCOPED_TRACE(c.table);
        const QString path = m_disc.addDataFile(QLatin1String(c.folder), QLatin1String(c.table));
        // The broken case overwrites the copied database with plain text, so the open shows one
        // message box and makes no grid.
        if (c.broken) {
            QFile file(m_disc.hostDataFile(QLatin1String(c.folder), QLatin1String(c.table)));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write("not a database");
        }
        startFresh();
        PaintOrder order;

        {
            // The scripted dialogs live only for the trigger, which returns after the open and any
            // message box.
            ScriptedDialogs dialogs;
            dialogs.expectFileOpen(path);
            if (c.broken) {
                dialogs.expectMsgBox(ui::Answer::OK);
            }
            m_main->menus().item(QStringLiteral("mnuFileOpen"))->trigger();
        }
        // With no grid to paint, the finder must be the first window painted.
        const QString first = c.broken ? QStringLiteral("finder") : QStringLiteral("grid");
        ASSERT_TRUE(QTest::qWaitFor([&] { return order.painted.contains(first); }))
            << order.painted.join(u' ').toStdString();
        EXPECT_EQ(order.painted.first(), first) << order.painted.join(u' ').toStdString();
        EXPECT_EQ(lastWindow() == nullptr, c.broken);
        ASSERT_TRUE(QTest::qWaitFor([] { return frmDataSet02::instance() != nullptr; }));
        EXPECT_EQ(m_main->mdiArea()->currentSubWindow()->widget() == frmDataSet02::instance(),
                  c.broken);
        if (!c.broken) {
            EXPECT_FALSE(order.finderMadeBeforeTheGridPainted);
            frmGridView* table = lastWindow();
            EXPECT_EQ(QApplication::focusWidget(), &table->TDBGGridView()->view());
            EXPECT_TRUE(table->parentWidget()->isMaximized());
            table->parentWidget()->close();
            // Delivers the subwindow's deferred deletion so the area's current window has moved
            // back to the finder.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            ASSERT_NE(m_main->mdiArea()->currentSubWindow(), nullptr);
            EXPECT_EQ(m_main->mdiArea()->currentSubWindow()->widget(), frmDataSet02::instance());
        }
        // The main window is destroyed and its deletion delivered before the next case starts a
        // new one.
        m_main.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}
