#include <gtest/gtest.h>

#include <QAction>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>
#include <QToolButton>

#include "core/ErrorBox.h"
#include "core/Tarvo2002.h"
#include "mainwin/Launcher.h"
#include "mainwin/MainMenus.h"
#include "platform/ui/grid/DataGrid.h"
#include "reference/frmHelp.h"
#include "reference/frmPDFMaps.h"
#include "support/GridWindowFixture.h"
#include "support/QStringPrinter.h"
#include "support/ScriptedDialogs.h"

namespace {

class StatusLineTest : public GridWindowFixture {
  protected:
    QString status() const { return m_main->panel(QStringLiteral("pnlStatus"))->text(); }
    QString records() const { return m_main->panel(QStringLiteral("pnlRecs"))->text(); }
    static void letPendingEventsRun() {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
    // The window comes to the front, as its Window menu entry or a click on it brings it.
    void activate(QWidget& window) {
        auto* sub = qobject_cast<QMdiSubWindow*>(window.parentWidget());
        ASSERT_NE(sub, nullptr);
        m_main->mdiArea()->setActiveSubWindow(sub);
        letPendingEventsRun();
        ASSERT_EQ(m_main->mdiArea()->currentSubWindow(), sub);
    }
    void closeAll() {
        for (QMdiSubWindow* sub : m_main->mdiArea()->subWindowList()) {
            sub->close();
            letPendingEventsRun();
        }
    }
};

// Notes the texts a label was painted with where it was narrower than its text.
class CutOffPaints : public QObject {
  public:
    explicit CutOffPaints(QLabel& label) : m_label(label) { label.installEventFilter(this); }
    QStringList texts;
    int paints = 0;

  protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            ++paints;
            if (m_label.width() < m_label.sizeHint().width()) {
                texts << m_label.text();
            }
        }
        return false;
    }

  private:
    QLabel& m_label;
};

}  // namespace

// The records panel grows with its text before it is painted: the count, longer than the text
// shown while counting, is not painted cut off first.
TEST_F(StatusLineTest, TheRecordsPanelIsNeverPaintedCutOff) {
    const QString table =
        m_disc.addDataFile(QStringLiteral("Sector00"), QStringLiteral("VL0200A1"));
    start();
    QCoreApplication::processEvents();
    CutOffPaints cut(*m_main->panel(QStringLiteral("pnlRecs")));
    frmGridView* window = open(table);
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window->Counting(); }));
    QCoreApplication::processEvents();
    EXPECT_TRUE(records().startsWith(QStringLiteral("1 of "))) << records().toStdString();
    EXPECT_GT(cut.paints, 0);
    EXPECT_TRUE(cut.texts.isEmpty()) << cut.texts.join(QStringLiteral(" | ")).toStdString();
}

// The status line and the records panel show the active child window's state: a window
// behind the active one writes nothing there, a window without a state shows the idle text,
// and a closed window's text goes with it.
TEST_F(StatusLineTest, ShowsTheActiveWindowsState) {
    m_disc.addHelp();
    frmGridView* first = openTable("Sector42", "VL0242A1");
    ASSERT_NE(first, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !first->Counting(); }));
    EXPECT_EQ(status(), first->FileName());
    const QString firstRecords = records();
    EXPECT_TRUE(firstRecords.startsWith(QStringLiteral("1 of "))) << firstRecords.toStdString();

    frmGridView* second = openTable("Sector00", "VL0200A1");
    ASSERT_NE(second, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !second->Counting(); }));
    EXPECT_EQ(status(), second->FileName());
    const QString secondRecords = records();
    ASSERT_NE(secondRecords, firstRecords);

    // The reference browser has no state of its own: the idle text, no records.
    m_main->menus().item(QStringLiteral("mnuIMContents"))->trigger();
    ASSERT_NE(frmHelp::instance(), nullptr);
    EXPECT_EQ(status(), kIdleStatus);
    EXPECT_EQ(records(), QString());

    // Closing it: the window active before it comes back with its own state; going to the
    // finder, which has none, brings the idle text.
    frmHelp::instance()->parentWidget()->close();
    letPendingEventsRun();
    ASSERT_EQ(m_main->mdiArea()->currentSubWindow()->widget(), second);
    EXPECT_EQ(status(), second->FileName());
    EXPECT_EQ(records(), secondRecords);
    activate(*frmDataSet02::instance());
    EXPECT_EQ(status(), kIdleStatus);
    EXPECT_EQ(records(), QString());

    // Every window closed: the launcher with the idle text.
    closeAll();
    ASSERT_TRUE(m_main->launcherVisible());
    EXPECT_EQ(status(), kIdleStatus);
    EXPECT_EQ(records(), QString());

    // The maps show their map's path while active; a table that fails to open brings the
    // finder to the front, which shows its own state, not the map's path.
    m_main->picMain()->cmdMain(2)->click();
    ASSERT_NE(frmPDFMaps::instance(), nullptr);
    const QString mapPath = status();
    EXPECT_TRUE(mapPath.startsWith(folders().gMapsDir)) << mapPath.toStdString();
    EXPECT_TRUE(mapPath.endsWith(QStringLiteral(".pdf")));
    const QString broken =
        m_disc.addDataFile(QStringLiteral("Sector23"), QStringLiteral("VL0223A1"));
    {
        QFile file(m_disc.hostDataFile(QStringLiteral("Sector23"), QStringLiteral("VL0223A1")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write("not a database");
    }
    {
        ScriptedDialogs dialogs;
        dialogs.expectFileOpen(broken);
        dialogs.expectMsgBox(ui::Answer::OK);
        m_main->menus().item(QStringLiteral("mnuFileOpen"))->trigger();
    }
    letPendingEventsRun();
    ASSERT_EQ(m_main->mdiArea()->currentSubWindow()->widget(), frmDataSet02::instance());
    EXPECT_EQ(status(), kIdleStatus);
    activate(*frmPDFMaps::instance());
    EXPECT_TRUE(status().startsWith(folders().gMapsDir)) << status().toStdString();
}
