#include <gtest/gtest.h>

#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include "platform/ui/grid/DataGrid.h"
#include "platform/ui/grid/GridView.h"
#include "support/GridWindowFixture.h"

namespace {

// The program with Qt's own file dialog, as a user meets it under a window manager.
class RealFileOpen : public GridWindowFixture {
  protected:
    void SetUp() override {
        if (QGuiApplication::platformName() == QLatin1String("offscreen")) {
            GTEST_SKIP() << "Qt's file dialog needs a display";
        }
    }
};

// Notes whether a watched object was still there when a widget was first painted.
class AliveAtFirstPaint : public QObject {
  public:
    AliveAtFirstPaint(QWidget& widget, const QPointer<QObject>& watched) : m_watched(watched) {
        widget.installEventFilter(this);
    }
    std::optional<bool> alive;

  protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint && !alive) {
            alive = !m_watched.isNull();
        }
        return false;
    }

  private:
    const QPointer<QObject>& m_watched;
};

}  // namespace

// The first File > Open answered by typing the table's path and Enter: the table opens with the
// keys, which stay with it as the finder is made behind it, and the dialog (which writes and syncs
// Qt's own settings file as it goes) is destroyed only after the table's rows have been painted,
// leaving no popup or window between the keys and the table.
TEST_F(RealFileOpen, EnterOpensTheTableWhichKeepsTheKeys) {
    const QString table =
        m_disc.addDataFile(QStringLiteral("Sector00"), QStringLiteral("VL0200A1"));
    // The first open of the session: the finder is made behind the table afterwards.
    m_disc.start();
    m_main = std::make_unique<frmMain>();
    m_main->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(m_main.get()));

    QPointer<QObject> dialog;
    QTimer answer;
    answer.setInterval(20);
    QObject::connect(&answer, &QTimer::timeout, [&] {
        auto* shown = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!shown || !shown->isActiveWindow()) {
            return;
        }
        answer.stop();
        dialog = shown;
        auto* name = shown->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        ASSERT_NE(name, nullptr);
        QTest::keyClicks(
            name, m_disc.hostDataFile(QStringLiteral("Sector00"), QStringLiteral("VL0200A1")));
        QTest::keyClick(name, Qt::Key_Return);
    });
    answer.start();
    std::unique_ptr<AliveAtFirstPaint> atPaint;
    QObject::connect(m_main->mdiArea(), &QMdiArea::subWindowActivated, [&](QMdiSubWindow* sub) {
        if (auto* grid = sub ? qobject_cast<frmGridView*>(sub->widget()) : nullptr;
            grid && !atPaint) {
            atPaint = std::make_unique<AliveAtFirstPaint>(*grid->TDBGGridView()->view().viewport(),
                                                          dialog);
        }
    });
    m_main->mnuFileOpen_Click();

    frmGridView* window = lastWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->FileName(), table);
    ASSERT_FALSE(dialog.isNull());
    EXPECT_FALSE(static_cast<QWidget*>(dialog.data())->isVisible());
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialog.isNull(); }));
    ASSERT_TRUE(atPaint && atPaint->alive);
    EXPECT_TRUE(*atPaint->alive) << "the dialog went before the rows were painted";

    // A key given to the main window's system window, as the display gives it, reaches the
    // table, in front of the finder made behind it.
    ASSERT_TRUE(QTest::qWaitFor([] { return frmDataSet02::instance() != nullptr; }));
    QCoreApplication::processEvents();
    EXPECT_EQ(m_main->mdiArea()->currentSubWindow()->widget(), window);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    EXPECT_TRUE(window->isAncestorOf(m_main->focusWidget()));
    ui::DataGrid* grid = window->TDBGGridView();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window->Counting(); }));
    QTest::keyClick(m_main->windowHandle(), Qt::Key_End, Qt::ControlModifier);
    EXPECT_TRUE(QTest::qWaitFor([&] { return grid->currentRow() == grid->rowCount() - 1; }))
        << grid->currentRow() << " of " << grid->rowCount();
}
