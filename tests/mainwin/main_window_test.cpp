#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QDialog>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPointer>
#include <QStyle>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QUrl>

#include "core/DDConnections.h"
#include "core/ErrorBox.h"
#include "core/Settings.h"
#include "core/Tarvo2002.h"
#include "finder/frmDataSet02.h"
#include "mainwin/Launcher.h"
#include "mainwin/Main.h"
#include "mainwin/PictureBox.h"
#include "mainwin/ProgramIcon.h"
#include "mainwin/frmAbout.h"
#include "mainwin/frmMain.h"
#include "mainwin/frmPreferences.h"
#include "platform/db/Connection.h"
#include "platform/fs/Paths.h"
#include "platform/registry/Settings.h"
#include "platform/ui/PicturePart.h"
#include "platform/ui/ScreenFit.h"
#include "reference/frmFootnote.h"
#include "reports/frmQuick.h"
#include "support/QStringPrinter.h"
#include "support/ScriptedDialogs.h"

namespace {

// A main window on an empty settings folder, with gDataDir on a temporary folder of tables.
class MainWindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        registry::setConfigFolder(m_dir.path());
        folders().gDataDir = m_dir.path() + QStringLiteral("/Data/");
        // The pages the frame writes (the not-found page) go here, not where the test runs.
        folders().gTempDir = m_dir.path() + QLatin1Char('/');
        QDir(m_dir.path()).mkdir(QStringLiteral("Data"));
        m_main = std::make_unique<frmMain>();
        // The menus alone: the file is reported and listed, as a grid window would, and a
        // window stands in for the table's.
        m_main->setTableWindowOpener([this](const QString& file) {
            m_opened << file;
            auto* window = new QWidget;
            window->setAttribute(Qt::WA_DeleteOnClose);
            m_main->showChildWindow(window, true);
            const QString path = file.trimmed();
            if (fs::fileExists(path)) {
                AddToMRU(path);
            }
            SetStatus(path);
        });
        m_main->LoadMRUMenu();
    }
    void TearDown() override { m_main.reset(); }

    QString table(const char* name) {
        const QString path = folders().gDataDir + QString::fromLatin1(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        return path;
    }
    QStringList recentEntries() const {
        QStringList list;
        for (int i = 0; i < kMRUCount; ++i) {
            if (m_main->mnuFileMRU(i)->isVisible()) {
                list << m_main->mruCaption(i);
            }
        }
        return list;
    }
    // A child window that the launcher rule applies to.
    QMdiSubWindow* openChild(const char* title) {
        auto* window = new QWidget;
        window->setAttribute(Qt::WA_DeleteOnClose);
        window->setWindowTitle(QString::fromLatin1(title));
        return m_main->showChildWindow(window);
    }
    static void letPendingEventsRun() {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }

    QTemporaryDir m_dir;
    std::unique_ptr<frmMain> m_main;
    QStringList m_opened;  // the files given to the table-window opener
};

}  // namespace

TEST_F(MainWindowTest, LauncherEntriesPanelsAndMenus) {
    Launcher* launcher = m_main->picMain();
    EXPECT_TRUE(m_main->launcherVisible());
    EXPECT_EQ(launcher->lblMain(0)->text(), QStringLiteral("Quick &Reports"));
    EXPECT_EQ(launcher->lblMain(1)->text(),
              QStringLiteral("&Search Geographic Area, Industry, Product Line, or Data Item"));
    EXPECT_EQ(launcher->lblMain(2)->text(), QStringLiteral("Reference &Maps"));
    EXPECT_EQ(launcher->cmdMain(1)->toolTip(), QStringLiteral("Search"));
    EXPECT_TRUE(launcher->picProgress()->isHidden());
    // Each entry shows the style's picture of its view (read without the icon theme).
    const QStyle::StandardPixmap pictures[] = {QStyle::SP_FileDialogDetailedView,
                                               QStyle::SP_FileDialogContentsView,
                                               QStyle::SP_FileDialogListView};
    for (int i = 0; i < 3; ++i) {
        const QIcon shown = launcher->cmdMain(i)->icon();
        const QIcon style = launcher->style()->standardIcon(pictures[i]);
        for (const int size : {16, 48}) {
            EXPECT_EQ(shown.pixmap(size).toImage(), style.pixmap(size).toImage()) << i << size;
        }
    }
    for (const char* key : {"pnlStatus", "pnlProgress", "pnlRecs"}) {
        EXPECT_NE(m_main->panel(QString::fromLatin1(key)), nullptr) << key;
    }
    QStringList menus;
    for (QAction* menu : m_main->menuBar()->actions()) {
        if (menu->isVisible()) {
            menus << menu->text();
        }
    }
    EXPECT_EQ(menus, QStringList({"&File", "&Information", "&Window", "&Help"}));
    EXPECT_EQ(m_main->menus().item(QStringLiteral("mnuFileOpen"))->shortcut(),
              QKeySequence(Qt::CTRL | Qt::Key_O));

    // Entry buttons are two button heights apart, the first at a sixth of the window's height.
    m_main->resize(900, 600);
    launcher->arrange(QSize(900, 600));
    const QToolButton* first = launcher->cmdMain(0);
    EXPECT_EQ(first->x(), 135);
    EXPECT_EQ(first->y(), 100);
    EXPECT_EQ(launcher->cmdMain(2)->y() - first->y(), 4 * first->height());
    EXPECT_GT(launcher->lblMain(0)->x(), first->x() + first->width());

    // A label does what its button does: Quick Reports opens its window beside the launcher
    // (without a dictionary it says that it cannot build reports).
    {
        ScriptedDialogs dialogs;
        dialogs.expectMsgBox(ui::Answer::OK);
        QTest::mouseClick(launcher->lblMain(0), Qt::LeftButton);
        ASSERT_NE(frmQuick::instance(), nullptr);
        EXPECT_TRUE(frmQuick::instance()->isVisible());
        frmQuick::instance()->close();
    }
    EXPECT_TRUE(m_main->launcherVisible());
    QTest::mouseClick(launcher->lblMain(2), Qt::LeftButton);
    EXPECT_FALSE(m_main->launcherVisible());
}

// Quick Reports is a window of its own, yet it opens over the main window, wherever that
// stands, and not where the window manager finds room.
TEST_F(MainWindowTest, QuickReportsOpensOverTheMainWindow) {
    const QRect screen = ui::availableScreenArea({});
    m_main->setGeometry(QRect(screen.topLeft(), screen.size() * 0.9));
    m_main->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(m_main.get()));
    ScriptedDialogs dialogs;
    dialogs.expectMsgBox(ui::Answer::OK);  // no dictionary: it cannot build reports
    QTest::mouseClick(m_main->picMain()->lblMain(0), Qt::LeftButton);
    frmQuick* quick = frmQuick::instance();
    ASSERT_NE(quick, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(quick));
    const QPoint offset = quick->frameGeometry().center() - m_main->frameGeometry().center();
    EXPECT_LE(offset.manhattanLength(), 2) << offset.x() << "," << offset.y();
    quick->close();
}

TEST_F(MainWindowTest, CommandsWithoutAFunctionShowTheNothingBox) {
    for (const char* name : {"mnuIDataAvail", "mnuIMVelmar", "mnuIMSICCodes"}) {
        ScriptedDialogs dialogs;
        dialogs.expectMsgBox(ui::Answer::OK);
        m_main->menus().item(QString::fromLatin1(name))->trigger();
        EXPECT_EQ(dialogs.last().text, QStringLiteral("nothing")) << name;
        EXPECT_EQ(dialogs.last().title, QCoreApplication::applicationName()) << name;
    }
}

namespace {

// Stands in for the user's web browser: takes every https address it is handed.
class FakeBrowser : public QObject {
    Q_OBJECT
  public:
    FakeBrowser() { QDesktopServices::setUrlHandler(QStringLiteral("https"), this, "show"); }
    ~FakeBrowser() override { QDesktopServices::unsetUrlHandler(QStringLiteral("https")); }
    QList<QUrl> shown;
  public slots:
    void show(const QUrl& url) { shown << url; }
};

}  // namespace

// The home page opens in the browser; without one (the headless platform has none) the user
// is told so, with the address.
TEST_F(MainWindowTest, HomePageWithAndWithoutABrowser) {
    QAction* item = m_main->menus().item(QStringLiteral("mnuCTarvoHome"));
    {
        FakeBrowser browser;
        ScriptedDialogs none;
        item->trigger();
        ASSERT_EQ(browser.shown.size(), 1);
        EXPECT_EQ(browser.shown[0].scheme(), QStringLiteral("https"));
    }
    ScriptedDialogs dialogs;
    dialogs.expectMsgBox(ui::Answer::OK);
    item->trigger();
    ASSERT_EQ(dialogs.shown().size(), 1u);
    EXPECT_TRUE(dialogs.last().text.startsWith(
        QStringLiteral("No web browser could be started to show the home page.")));
    EXPECT_TRUE(dialogs.last().text.contains(QStringLiteral("https://")));
    EXPECT_EQ(dialogs.last().style, ui::MsgStyle::Exclamation);
}

TEST_F(MainWindowTest, AtLeastOneLayoutStaysChecked) {
    MainMenus& menus = m_main->menus();
    for (int i = 1; i < 4; ++i) {
        menus.item(QStringLiteral("mnuVSComp(%1)").arg(i))->trigger();
    }
    QAction* map = menus.item(QStringLiteral("mnuVSComp(0)"));
    ScriptedDialogs dialogs;
    dialogs.expectMsgBox(ui::Answer::OK);
    map->trigger();
    EXPECT_TRUE(map->isChecked());
    EXPECT_EQ(dialogs.last().text, QStringLiteral("You must keep at least one layout checked"));
    EXPECT_EQ(dialogs.last().title, QStringLiteral("Error in laylout"));
    EXPECT_EQ(dialogs.last().style, ui::MsgStyle::Information);
}

TEST_F(MainWindowTest, LauncherComesBackWhenTheLastChildWindowCloses) {
    // Quick Reports leaves the launcher; the search entry hides it.
    {
        ScriptedDialogs dialogs;
        dialogs.expectMsgBox(ui::Answer::OK);
        m_main->cmdMain_Click(0);
        frmQuick::instance()->close();
    }
    EXPECT_TRUE(m_main->launcherVisible());
    m_main->lblMain_Click(1);
    EXPECT_FALSE(m_main->launcherVisible());

    ASSERT_NE(frmDataSet02::instance(), nullptr);
    auto* finder = qobject_cast<QMdiSubWindow*>(frmDataSet02::instance()->parentWidget());
    ASSERT_NE(finder, nullptr);
    EXPECT_EQ(m_main->showChildWindow(finder->widget()), finder);  // one window, shown again
    QMdiSubWindow* grid = openChild("grid");
    // A dialog that stays loaded but hidden does not count.
    QDialog hiddenDialog(m_main.get());

    grid->close();
    letPendingEventsRun();
    EXPECT_FALSE(m_main->launcherVisible());  // the finder is still there

    QMdiSubWindow* second = openChild("second grid");
    finder->close();
    letPendingEventsRun();
    EXPECT_FALSE(m_main->launcherVisible());
    second->close();
    letPendingEventsRun();
    EXPECT_TRUE(m_main->launcherVisible());

    // A window that keeps out of the rule never brings the launcher back.
    m_main->cmdMain_Click(2);
    auto* notes = new QWidget;
    notes->setAttribute(Qt::WA_DeleteOnClose);
    m_main->showChildWindow(notes, false)->close();
    letPendingEventsRun();
    EXPECT_FALSE(m_main->launcherVisible());
}

TEST_F(MainWindowTest, FileOpenThroughTheDialogAndTheRecentFiles) {
    const QString first = table("EC0200A1.mdb");
    const QString second = table("EC0200A2.mdb");
    {
        ScriptedDialogs dialogs;
        dialogs.expectCancel();
        m_main->menus().item(QStringLiteral("mnuFileOpen"))->trigger();
        EXPECT_EQ(dialogs.last().file.initialFolder, folders().gDataDir);
        EXPECT_EQ(dialogs.last().file.filter, QStringLiteral("Access Files (*.MDB)|*.MDB"));
    }
    EXPECT_TRUE(m_opened.isEmpty());
    EXPECT_TRUE(m_main->launcherVisible());

    for (const QString& path : {first, second}) {
        ScriptedDialogs dialogs;
        dialogs.expectFileOpen(path);
        m_main->menus().item(QStringLiteral("mnuFileOpen"))->trigger();
        EXPECT_EQ(m_opened.last(), path);
        EXPECT_EQ(m_main->statusText(), path);
    }
    EXPECT_FALSE(m_main->launcherVisible());
    EXPECT_EQ(recentEntries(), QStringList({second, first}));

    // A recent entry opens its path without a dialog and keeps its place in the list.
    {
        ScriptedDialogs dialogs;
        m_main->mnuFileMRU(1)->trigger();
        EXPECT_TRUE(dialogs.shown().empty());
    }
    EXPECT_EQ(m_opened.last(), first);
    EXPECT_EQ(recentEntries(), QStringList({second, first}));

    // An entry whose file has gone is still opened (the table's window reports it).
    QFile::remove(first);
    m_main->mnuFileMRU(1)->trigger();
    EXPECT_EQ(m_opened, QStringList({first, second, first, first}));
    EXPECT_EQ(m_main->statusText(), first);
}

TEST_F(MainWindowTest, DroppedFilesOpenEachInTurn) {
    const QStringList files{table("A.mdb"), table("B.mdb"), table("C.mdb")};
    // The program keeps the paths as paths on a drive.
    QStringList dropped;
    for (const QString& file : files) {
        dropped << fs::windowsPath(file);
        ASSERT_FALSE(dropped.last().isEmpty());
    }
    ScriptedDialogs dialogs;
    QMimeData data;
    QList<QUrl> urls;
    for (const QString& file : files) {
        urls << QUrl::fromLocalFile(file);
    }
    data.setUrls(urls);
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    // Straight to the panel: the application's drag manager takes part only in real drags.
    static_cast<QObject*>(m_main->picMain())->event(&drop);
    EXPECT_TRUE(dialogs.shown().empty());
    EXPECT_EQ(m_opened, dropped);
    EXPECT_EQ(recentEntries(), QStringList({dropped[2], dropped[1], dropped[0]}));
    EXPECT_FALSE(m_main->launcherVisible());
}

TEST_F(MainWindowTest, WindowArrangement) {
    m_main->resize(800, 600);
    m_main->show();
    m_main->setLauncherVisible(false);
    QMdiSubWindow* a = openChild("a");
    QMdiSubWindow* b = openChild("b");
    const QRect area = m_main->mdiArea()->viewport()->rect();

    m_main->menus().item(QStringLiteral("mnuWindowTileHorizontal"))->trigger();
    EXPECT_EQ(a->geometry(), QRect(0, 0, area.width(), area.height() / 2));
    EXPECT_EQ(b->geometry().top(), area.height() / 2);
    EXPECT_EQ(b->width(), area.width());

    m_main->menus().item(QStringLiteral("mnuWindowTileVertical"))->trigger();
    EXPECT_EQ(a->geometry(), QRect(0, 0, area.width() / 2, area.height()));
    EXPECT_EQ(b->geometry().left(), area.width() / 2);

    m_main->menus().item(QStringLiteral("mnuWindowCascade"))->trigger();
    EXPECT_LT(a->geometry().top(), b->geometry().top());
}

namespace {

// Records the order in which windows close; one may ask the main window to close meanwhile.
class Recorder : public QWidget {
  public:
    Recorder(const QString& name, QStringList& log, frmMain* closeMain = nullptr)
        : m_log(log), m_closeMain(closeMain) {
        setObjectName(name);
    }

  protected:
    void closeEvent(QCloseEvent* event) override {
        m_log << objectName();
        if (m_closeMain != nullptr) {
            m_closeMain->TerminateProgram();  // turned away by the guard
        }
        QWidget::closeEvent(event);
    }

  private:
    QStringList& m_log;
    frmMain* m_closeMain;
};

}  // namespace

TEST_F(MainWindowTest, ShutdownSavesClosesConnectionsAndUnloadsLastFirst) {
    QStringList closed;
    for (const char* name : {"first", "second", "third"}) {
        const QString title = QString::fromLatin1(name);
        auto* window =
            new Recorder(title, closed, title == QLatin1String("second") ? m_main.get() : nullptr);
        window->setAttribute(Qt::WA_DeleteOnClose);
        m_main->showChildWindow(window);
    }
    ddConnections().gConnHelpFile = std::make_shared<db::Connection>();
    m_main->resize(700, 500);
    m_main->show();

    m_main->close();
    EXPECT_EQ(closed, QStringList({"third", "second", "first"}));
    EXPECT_EQ(ddConnections().gConnHelpFile, nullptr);
    EXPECT_FALSE(m_main->isVisible());
    EXPECT_NE(registry::getSetting(kAppTitle, QStringLiteral("Settings"),
                                   QStringLiteral("MainWidth"), QStringLiteral("-")),
              QStringLiteral("-"));

    // A second request while nothing is left is harmless.
    m_main->TerminateProgram();
}

// A child window closed but not yet deleted when the frame went (the area no longer lists it)
// was deleted from the frame's base-class destructor and reached the half-destroyed frame's
// slots: every child goes while the frame is whole.
TEST_F(MainWindowTest, ChildWindowsGoWhileTheFrameIsWhole) {
    QMdiSubWindow* open = openChild("open");
    QMdiSubWindow* closing = openChild("closing");
    closing->close();  // its deletion waits for the event loop
    const frmMain* frame = m_main.get();
    QStringList goneWhileWhole;
    for (QMdiSubWindow* sub : {open, closing}) {
        QObject::connect(sub, &QObject::destroyed,
                         [frame, &goneWhileWhole, title = sub->windowTitle()] {
                             if (qobject_cast<const frmMain*>(frame)) {
                                 goneWhileWhole << title;
                             }
                         });
    }
    m_main.reset();
    EXPECT_EQ(goneWhileWhole, (QStringList{"open", "closing"}));
}

namespace {

// A top-level window that takes another with it when it closes (a window it owns).
class TakesAnotherAlong : public QWidget {
  public:
    QPointer<QWidget> other;

  protected:
    void closeEvent(QCloseEvent* event) override {
        delete other.data();
        QWidget::closeEvent(event);
    }
};

}  // namespace

// Shutdown closes the loaded windows one by one: a window deleted by the close of another
// before its turn is passed over, not reached through a dangling pointer.
TEST_F(MainWindowTest, ShutdownPassesOverAWindowAnotherClosed) {
    auto* first = new TakesAnotherAlong;
    auto* second = new TakesAnotherAlong;
    first->other = second;
    second->other = first;
    QPointer<QWidget> guardFirst(first), guardSecond(second);
    first->show();
    second->show();
    m_main->show();

    m_main->close();
    EXPECT_NE(guardFirst.isNull(), guardSecond.isNull());  // one took the other along
    delete guardFirst.data();
    delete guardSecond.data();
}

TEST_F(MainWindowTest, MinimisedShutdownKeepsTheSavedPlacement) {
    m_main->show();
    m_main->showMinimized();
    if (!m_main->isMinimized()) {
        GTEST_SKIP() << "this platform does not minimise windows";
    }
    m_main->close();
    EXPECT_EQ(registry::getSetting(kAppTitle, QStringLiteral("Settings"),
                                   QStringLiteral("MainWidth"), QStringLiteral("-")),
              QStringLiteral("-"));
}

// At start the launcher's picture is decoded only as far as the frame can show it; a panel
// grown past that part shows the picture's own pixels there, as a full decode has them.
TEST_F(MainWindowTest, LauncherPictureGrowsPastItsDecodedPart) {
    QImage drawn(1200, 1000, QImage::Format_RGB32);
    for (int y = 0; y < drawn.height(); ++y) {
        for (int x = 0; x < drawn.width(); ++x) {
            drawn.setPixel(x, y, qRgb((x * 7 + y * 3) % 256, (x * y) % 256, (x ^ y) % 256));
        }
    }
    const QString file = m_dir.filePath(QStringLiteral("splash.jpg"));
    ASSERT_TRUE(drawn.save(file, "JPG"));
    const QImage whole = QImage(file).convertToFormat(QImage::Format_RGB32);

    const QSize start = m_main->launcherArea();
    ASSERT_TRUE(start.width() < whole.width() && start.height() < whole.height());
    const ui::PicturePart part = ui::readPicturePart(file, start);
    EXPECT_EQ(part.image.size(), start);
    EXPECT_EQ(part.whole, whole.size());

    PictureBox box;
    const auto shown = [&box] {
        return box.grab().toImage().convertToFormat(QImage::Format_RGB32);
    };
    box.setPicturePart(part, file);
    box.resize(start);
    EXPECT_EQ(shown(), whole.copy(QRect(QPoint(0, 0), start)));
    // Wider than the part, then past the whole picture: the rest is the background.
    box.resize(start.width() + 150, start.height());
    EXPECT_EQ(shown(), whole.copy(QRect(QPoint(0, 0), box.size())));
    box.resize(whole.size() + QSize(40, 30));
    const QImage grown = shown();
    EXPECT_EQ(grown.copy(QRect(QPoint(0, 0), whole.size())), whole);
    EXPECT_EQ(grown.pixelColor(whole.width() + 20, whole.height() + 10),
              box.palette().color(QPalette::Window));

    // The main window hands its launcher the file, which reads the rest as the frame grows.
    m_main->setLauncherPicture(part, file);
    m_main->resize(whole.size() + QSize(40, 80));
    m_main->picMain()->grab();
    EXPECT_EQ(m_main->picMain()->picture().size(), whole.size());

    // A file gone meanwhile leaves the part shown.
    PictureBox gone;
    gone.setPicturePart(part, file);
    ASSERT_TRUE(QFile::remove(file));
    gone.resize(whole.size());
    const QImage kept = gone.grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(kept.copy(QRect(QPoint(0, 0), start)), whole.copy(QRect(QPoint(0, 0), start)));
}

#include "main_window_test.moc"

// Every window shows the program's icon, not the toolkit's: the main window, a child window's
// frame inside it, the floating document window and the dialogs.
TEST_F(MainWindowTest, EveryWindowShowsTheProgramsIcon) {
    // The process's own names come back afterwards, for the tests after this one.
    struct Restore {
        QString name = QApplication::applicationName();
        QString maker = QApplication::organizationName();
        QString version = QApplication::applicationVersion();
        QIcon icon = QApplication::windowIcon();
        ~Restore() {
            QApplication::setApplicationName(name);
            QApplication::setOrganizationName(maker);
            QApplication::setApplicationVersion(version);
            QApplication::setWindowIcon(icon);
        }
    } restore;
    SetApplicationInfo();
    const QImage expected = ProgramIcon().pixmap(32).toImage();
    ASSERT_FALSE(expected.isNull());
    const auto shows = [&](const QWidget& window) {
        return window.windowIcon().pixmap(32).toImage() == expected;
    };
    frmMain main;
    main.show();
    EXPECT_TRUE(shows(main));
    auto* child = new QWidget;
    QMdiSubWindow* sub = main.showChildWindow(child);
    EXPECT_TRUE(shows(*sub));
    frmFootnote::setDispCanvas(QStringLiteral("RichText"));
    frmFootnote::setDispFile(QStringLiteral("text"));
    frmFootnote::showWindow();
    EXPECT_TRUE(shows(*frmFootnote::instance()));
    frmFootnote::unload();
    frmPreferences preferences(&main);
    EXPECT_TRUE(shows(preferences));
    frmAbout about(&main);
    EXPECT_TRUE(shows(about));
}
