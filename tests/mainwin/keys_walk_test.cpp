#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <deque>
#include <functional>

#include "browser/GridViewCommands.h"
#include "browser/frmGridView.h"
#include "core/FinderCriteria.h"
#include "finder/CriteriaPane.h"
#include "finder/FileListPane.h"
#include "finder/frmDataSet02.h"
#include "mainwin/frmMain.h"
#include "platform/ui/grid/DataGrid.h"
#include "platform/ui/tree/OnDemandTree.h"
#include "reports/frmCRView92.h"
#include "reports/frmQuick.h"
#include "support/GridWindowFixture.h"
#include "support/Keyboard.h"
#include "support/QStringPrinter.h"
#include "support/QuickReportDisc.h"

using keyboard::press;
using keyboard::tabTo;

namespace {

// The program's real boxes and dialogs, each answered by keys once the window manager has made
// it the active window, in the order they come.
class AnswersByKeys {
  public:
    AnswersByKeys() {
        m_poll.setInterval(20);
        QObject::connect(&m_poll, &QTimer::timeout, [this] { answerShown(); });
    }
    ~AnswersByKeys() { EXPECT_TRUE(m_answers.empty()) << m_answers.size() << " never shown"; }

    size_t pending() const { return m_answers.size(); }

    void then(std::function<void()> keys) {
        m_answers.push_back(std::move(keys));
        m_poll.start();
    }

  private:
    void answerShown() {
        QWidget* shown = QApplication::activeModalWidget();
        if (!shown || shown == m_last || QApplication::activeWindow() != shown ||
            !shown->isAncestorOf(keyboard::focus())) {
            return;
        }
        m_last = shown;
        const std::function<void()> keys = std::move(m_answers.front());
        m_answers.pop_front();
        if (m_answers.empty()) {
            m_poll.stop();
        }
        keys();
    }

    QTimer m_poll;
    std::deque<std::function<void()>> m_answers;
    QPointer<QWidget> m_last;
};

// Under a window manager, which hands the keys from window to window as it activates them.
class KeysWalk : public GridWindowFixture {
  protected:
    void SetUp() override {
        if (QGuiApplication::platformName() == QLatin1String("offscreen")) {
            GTEST_SKIP() << "the real boxes need a display";
        }
    }
};

}  // namespace

// Each window's commands, by keys, with their boxes and dialogs answered by keys: once the
// command is over and its window is active again, the keys are on the control the user left,
// at once (a key typed with the one that ended the command lands there), and Tab goes on from
// it.
TEST_F(KeysWalk, EachCommandLeavesTheKeysWhereTheUserWas) {
    AddQuickReportFiles(m_disc);
    m_disc.addDataFile(QStringLiteral("Sector23"), QStringLiteral("VL0223A1"));
    const QString table =
        m_disc.addDataFile(QStringLiteral("Sector54"), QStringLiteral("VL0254A1"));
    m_disc.start();
    finderCriteria().reset();
    m_main = std::make_unique<frmMain>();
    ASSERT_TRUE(m_main->Form_Load());
    ASSERT_TRUE(keyboard::showActive(*m_main));
    press(Qt::Key_S, Qt::AltModifier);  // the finder, from the launcher
    ASSERT_TRUE(QTest::qWaitFor([] { return frmDataSet02::instance() != nullptr; }));
    frmDataSet02& finder = *frmDataSet02::instance();
    ui::OnDemandTree& files = *finder.fileList().ssFileNames();
    CriteriaPane& criteria = finder.criteriaPane();
    QTemporaryDir dir;
    AnswersByKeys answers;

    const auto finderFront = [&] {
        m_main->activateChildWindow(qobject_cast<QMdiSubWindow*>(finder.parentWidget()));
    };
    const auto onAFile = [&]() -> QWidget* {
        finderFront();
        if (!files.selectedNode() || files.selectedNode()->key() != "VL0223A1") {
            EXPECT_TRUE(tabTo(finder.ssSearchTree()));
            press(Qt::Key_Down);  // the sector of the file
            EXPECT_TRUE(tabTo(&files));
            press({Qt::Key_Home, Qt::Key_Down, Qt::Key_Right, Qt::Key_Down});
        } else {
            EXPECT_TRUE(tabTo(&files));
            press({Qt::Key_Up, Qt::Key_Down});  // View Data is off once the file opened
        }
        EXPECT_TRUE(finder.cmdDataSet(0)->isEnabled());
        return &files;
    };
    const auto viewData = [&](Qt::Key key, Qt::KeyboardModifiers modifiers) {
        return [&, key, modifiers] {
            press(key, modifiers);
            ASSERT_TRUE(QTest::qWaitFor([&] {
                frmGridView* grid = lastWindow();
                return grid && grid->isAncestorOf(keyboard::focus());
            })) << "no grid";
            press(Qt::Key_F4, Qt::ControlModifier);
        };
    };
    const auto onChange = [&](const char* name) {
        return [&, name]() -> QWidget* {
            finderFront();
            if (!criteria.advancedSearch()) {
                EXPECT_TRUE(tabTo(criteria.cmdSearch()));
                press(Qt::Key_Space);
            }
            auto* change = finder.findChild<QPushButton*>(QLatin1String(name));
            EXPECT_TRUE(change && tabTo(change));
            return change;
        };
    };
    const auto chooserClosedByEsc = [&] {
        answers.then([] { press(Qt::Key_Escape); });
        press(Qt::Key_Space);
    };
    // Quick Reports with a place picked in its tree; `code` in place of the place's own.
    const auto quickReports = [&](const char* code) {
        return [&, code]() -> QWidget* {
            frmQuick& q = frmQuick::showWindow();
            EXPECT_TRUE(keyboard::showActive(q));
            ui::OnDemandTree& tree = *q.TreeList();
            EXPECT_TRUE(tabTo(&tree));
            press({Qt::Key_Home, Qt::Key_Down});
            if (code) {
                tree.selectedNode()->setCode(QLatin1String(code));
                q.TreeList_NodeClick(tree.selectedNode());
            }
            return &tree;
        };
    };
    const auto inTheGrid = [&](std::function<QWidget*(frmGridView&)> control) {
        return [&, control]() -> QWidget* {
            if (frmQuick* q = frmQuick::instance()) {
                q->close();
            }
            frmGridView* grid = lastWindow();
            if (!grid) {
                grid = open(table);
            }
            EXPECT_NE(grid, nullptr);
            if (!grid) {
                return nullptr;
            }
            EXPECT_TRUE(keyboard::showActive(*m_main));
            m_main->activateChildWindow(qobject_cast<QMdiSubWindow*>(grid->parentWidget()));
            EXPECT_TRUE(tabTo(control(*grid)));
            return keyboard::focus();
        };
    };

    const struct {
        const char* name;
        std::function<QWidget*()> start;  // the control the user leaves the keys on
        std::function<void()> command;    // by keys, its boxes answered, its window closed
    } cases[] = {
        {"View Data by Return, the grid closed by Ctrl+F4", onAFile,
         viewData(Qt::Key_Return, Qt::NoModifier)},
        {"View Data by Alt+V, the grid closed by Ctrl+F4", onAFile,
         viewData(Qt::Key_V, Qt::AltModifier)},
        {"the geography chooser", onChange("sscmdGeo"), chooserClosedByEsc},
        {"the industry chooser", onChange("sscmdIndProd"), chooserClosedByEsc},
        {"the data type chooser", onChange("sscmdFldType"), chooserClosedByEsc},
        {"the data item chooser", onChange("sscmdDataItem"), chooserClosedByEsc},
        {"a quick report built, its window closed by Ctrl+W", quickReports(nullptr),
         [] {
             press(Qt::Key_R, Qt::AltModifier);
             ASSERT_TRUE(QTest::qWaitFor([] {
                 auto* viewer = qobject_cast<frmCRView92*>(QApplication::activeWindow());
                 return viewer && viewer->isAncestorOf(keyboard::focus());
             })) << "no report window";
             press(Qt::Key_W, Qt::ControlModifier);
         }},
        {"the no-data prompt of a quick report, closed by Esc", quickReports("05000US06001"),
         [&] {
             answers.then([] { press(Qt::Key_Escape); });
             press(Qt::Key_R, Qt::AltModifier);
         }},
        {"Save As from the filter tree, its closing message by Return",
         inTheGrid([](frmGridView& grid) -> QWidget* { return grid.ssGridTree(); }),
         [&] {
             const QString file = dir.filePath(QStringLiteral("rows.txt"));
             answers.then([file] {
                 keyboard::type(file);
                 // Return a moment later, as a user's next key comes, once the name box's
                 // completer has shown what it shows.
                 QTimer::singleShot(100, [] { press(Qt::Key_Return); });
             });
             answers.then([] { press(Qt::Key_Return); });
             press(Qt::Key_S, Qt::ControlModifier);
             ASSERT_TRUE(QTest::qWaitFor([&] { return answers.pending() == 0; }, 60000));
             EXPECT_TRUE(QFile::exists(file)) << "not saved";
         }},
        {"a row number that is none, its box by Return",
         inTheGrid([](frmGridView& grid) -> QWidget* { return grid.TDBGGridView(); }),
         [&] {
             answers.then([] {
                 press(Qt::Key_A);
                 press(Qt::Key_Return);
             });
             answers.then([] { press(Qt::Key_Return); });
             lastWindow()->commands().item(QStringLiteral("mnuFGRec"))->trigger();
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QWidget* left = c.start();
        ASSERT_NE(left, nullptr);
        ASSERT_EQ(keyboard::focus(), left) << keyboard::describe(keyboard::focus());
        // Where Tab goes from it.
        press(Qt::Key_Tab);
        const QPointer<QWidget> next = keyboard::focus();
        press(Qt::Key_Tab, Qt::ShiftModifier);
        ASSERT_EQ(keyboard::focus(), left) << keyboard::describe(keyboard::focus());

        c.command();
        ASSERT_TRUE(QTest::qWaitFor([&] { return answers.pending() == 0; }, 60000))
            << "a box or dialog was never shown";
        ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == left->window(); }))
            << "the window is not active again";
        // The keys come back with the window's activation, which a loaded machine may deliver
        // in steps: wait for them, then they must stay.
        EXPECT_TRUE(QTest::qWaitFor([&] { return keyboard::focus() == left; }, 10'000))
            << keyboard::describe(keyboard::focus());
        if (keyboard::focus() == left) {
            press(Qt::Key_Tab);
            EXPECT_EQ(keyboard::focus(), next.data()) << keyboard::describe(keyboard::focus());
        }
    }
}
