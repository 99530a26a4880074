#include <gtest/gtest.h>

#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <optional>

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

    // The sample disc with the table VL0200A1 and the main window shown; the table's path as
    // the program names it.
    QString startWithTheTable() {
        const QString table =
            m_disc.addDataFile(QStringLiteral("Sector00"), QStringLiteral("VL0200A1"));
        m_disc.start();
        m_main = std::make_unique<frmMain>();
        m_main->show();
        return table;
    }

    // Answers the next file dialog, once it has the keys, with `path` typed and then Enter; the
    // dialog answered is put in `dialog`.
    void answerWith(const QString& path, QPointer<QObject>& dialog) {
        m_answer.disconnect();
        m_answer.setInterval(20);
        QObject::connect(&m_answer, &QTimer::timeout, [this, path, &dialog] {
            auto* shown = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (!shown || !shown->isActiveWindow()) {
                return;
            }
            m_answer.stop();
            dialog = shown;
            auto* name = shown->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            ASSERT_NE(name, nullptr);
            QTest::keyClicks(name, path);
            // Enter a moment later, as a user's next key comes: the completer's popup has
            // been shown and has the keys by then.
            QTimer::singleShot(100, name, [name] { QTest::keyClick(name, Qt::Key_Return); });
        });
        m_answer.start();
    }

    QTimer m_answer;
};

// How long a wait for the window system or the work of an open may take on a loaded machine.
constexpr int kPatienceMs = 60'000;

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
    // The first open of the session: the finder is made behind the table afterwards.
    const QString table = startWithTheTable();
    ASSERT_TRUE(QTest::qWaitForWindowActive(m_main.get(), kPatienceMs));

    QPointer<QObject> dialog;
    answerWith(m_disc.hostDataFile(QStringLiteral("Sector00"), QStringLiteral("VL0200A1")), dialog);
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
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialog.isNull(); }, kPatienceMs));
    ASSERT_TRUE(atPaint && atPaint->alive);
    EXPECT_TRUE(*atPaint->alive) << "the dialog went before the rows were painted";

    // A key given to the main window's system window, as the display gives it, reaches the
    // table, in front of the finder made behind it.
    ASSERT_TRUE(QTest::qWaitFor([] { return frmDataSet02::instance() != nullptr; }, kPatienceMs));
    QCoreApplication::processEvents();
    EXPECT_EQ(m_main->mdiArea()->currentSubWindow()->widget(), window);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    EXPECT_TRUE(window->isAncestorOf(m_main->focusWidget()));
    ui::DataGrid* grid = window->TDBGGridView();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window->Counting(); }, kPatienceMs));
    QTest::keyClick(m_main->windowHandle(), Qt::Key_End, Qt::ControlModifier);
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return grid->currentRow() == grid->rowCount() - 1; }, kPatienceMs))
        << grid->currentRow() << " of " << grid->rowCount();
}

// A later open through the dialog paints the table window once, and in the colours of the active
// window: the widgets shown do not ask for a second paint, and the main window is active before
// the window manager says so (it hears of the dialog's going only as the work lets it).
TEST_F(RealFileOpen, ALaterOpenPaintsTheTableOnceAsTheActiveWindow) {
    startWithTheTable();
    ASSERT_TRUE(QTest::qWaitForWindowActive(m_main.get(), kPatienceMs));
    const QString path =
        m_disc.hostDataFile(QStringLiteral("Sector00"), QStringLiteral("VL0200A1"));
    QPointer<QObject> dialog;
    answerWith(path, dialog);
    m_main->mnuFileOpen_Click();
    ASSERT_NE(lastWindow(), nullptr);
    ASSERT_TRUE(QTest::qWaitFor([] { return frmDataSet02::instance() != nullptr; }, kPatienceMs));
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialog.isNull(); }, kPatienceMs));
    QPointer<QWidget> first = lastWindow()->parentWidget();
    first->close();
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return first.isNull() || !first->isVisible(); }, kPatienceMs));

    struct Paints : QObject {
        int count = 0;
        std::optional<bool> activeAtFirst;
        bool eventFilter(QObject*, QEvent* event) override {
            if (event->type() == QEvent::Paint) {
                if (count++ == 0) {
                    activeAtFirst = QApplication::activeWindow() != nullptr &&
                                    QApplication::activeWindow()->inherits("frmMain");
                }
            }
            return false;
        }
    } paints;
    QObject::connect(m_main->mdiArea(), &QMdiArea::subWindowActivated, &paints,
                     [&](QMdiSubWindow* sub) {
                         if (auto* grid = sub ? qobject_cast<frmGridView*>(sub->widget()) : nullptr;
                             grid && paints.count == 0) {
                             grid->TDBGGridView()->view().viewport()->installEventFilter(&paints);
                         }
                     });
    answerWith(path, dialog);
    m_main->mnuFileOpen_Click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialog.isNull(); }, kPatienceMs));
    // The open is over once its rows are painted and counted; a second paint would have been
    // asked for by then.
    frmGridView* second = lastWindow();
    ASSERT_NE(second, nullptr);
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return paints.count > 0 && !second->Counting(); }, kPatienceMs));
    QCoreApplication::processEvents();
    EXPECT_EQ(paints.count, 1);
    EXPECT_EQ(paints.activeAtFirst, std::optional<bool>(true));
}
