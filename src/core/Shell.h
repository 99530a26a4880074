#pragma once

#include <QFont>
#include <QSize>
#include <QString>
#include <functional>
#include <vector>

struct CompareRequest;
struct GridOpenRequest;
enum class StatusPanels;
class QAction;
class QMenu;
class QMdiSubWindow;
class QObject;
class QWidget;
namespace ui {
struct PicturePart;
}

// The frame's menu commands that the child windows' menus carry too.
enum class FrameCommand {
    FileOpen,
    AboutVelmar,
    DataAvailability,
    Contacts,
    MaterialsContents,
    GeographyReference,
    NaicsCodes,
    Terms,
    Cascade,
    TileHorizontal,
    TileVertical,
    ArrangeIcons,
    HelpContents,
    Faq,
    Metadata,
    HomePage,
    SoftwareUpdate,
    DataFiles,
    WhatsThis,
    About,
};

// What core and the windows ask of the main window: status line, progress, launcher,
// recent-file menu, fonts and the window list. Core declares it so that it never includes a
// window header; the main window implements it and registers itself while it exists. Without
// one (tests of single windows, before start-up) shell() is null and status texts go nowhere.
class Shell {
  public:
    virtual ~Shell() = default;

    // Panel "pnlStatus": shows `text` and repaints at once, so it is visible during the work
    // that follows.
    virtual void showStatusText(const QString& text) = 0;
    virtual QString statusText() const = 0;
    // Panels of `window` (a WindowStatus) shown again when it is the active child window; for
    // a null window, both panels from whichever child window is active, or none.
    virtual void showWindowState(const QWidget* /*window*/, StatusPanels /*panels*/) {}
    // Panel "pnlProgress": 0 hides it, 1 to 100 show the bar, other values change nothing.
    virtual void setProgress(int value) = 0;

    // The launcher panel's picture: the top-left part of the picture in `hostFile`.
    virtual void setLauncherPicture(ui::PicturePart picture, const QString& hostFile) = 0;
    // The most of the launcher's picture the frame can show before it is resized: the larger
    // of its size now and its stored size; empty for the whole picture.
    virtual QSize launcherArea() const { return {}; }
    virtual void setLauncherVisible(bool visible) = 0;

    // The caption of recent-file entry `index` (0..7) as the menu shows it.
    virtual QString mruCaption(int index) const = 0;
    // Fills the recent-file entries from the stored list.
    virtual void LoadMRUMenu() = 0;

    virtual QString GridFont() const = 0;
    virtual QString FontSize() const = 0;
    virtual QFont GlobalFont() const = 0;
    virtual void setGlobalFont(const QFont& font) = 0;
    virtual QString PubSer() const = 0;

    // The child windows' contents, in the order they were opened.
    virtual std::vector<QWidget*> childWindows() const { return {}; }
    // Adds `window` as a child window, not shown yet; null without a frame.
    virtual QMdiSubWindow* addChildWindow(QWidget* /*window*/) { return nullptr; }
    // The active child window; with `lastActive`, the one that was active last also while the
    // frame has no focus.
    virtual QMdiSubWindow* activeChildWindow(bool /*lastActive*/ = false) const { return nullptr; }
    virtual void activateChildWindow(QMdiSubWindow* /*sub*/) {}
    // Runs `then` each time `sub` becomes the active child window, while `context` lives.
    virtual void whenActivated(QMdiSubWindow* /*sub*/, QObject* /*context*/,
                               std::function<void()> /*then*/) {}
    // The Window menu's list of the child windows, placed after `start`.
    virtual void fillWindowList(QMenu& /*menu*/, QAction& /*start*/) const {}
    // Opens a child window maximised in the frame. With `launcherRule`, the launcher comes
    // back when this window closes as the last child window. A window already open comes to
    // the front.
    virtual QMdiSubWindow* showChildWindow(QWidget* window, bool launcherRule) = 0;
    // Opens a child window, with the launcher rule, behind the active one, as if opened just
    // before it: the active window stays in front with the keys, and this one comes back when
    // it closes. With no active window, as showChildWindow.
    virtual QMdiSubWindow* showChildWindowBehind(QWidget* window) {
        return showChildWindow(window, true);
    }
    // The main window itself.
    virtual QWidget* frame() = 0;

    // The finder's reset, loading the finder when it is not loaded (the no-data prompt's
    // "View Data").
    virtual void resetFinder() = 0;

    // Runs the frame's menu command, as the child windows' menus forward their shared items.
    virtual void runCommand(FrameCommand /*command*/) {}
    // The preferences dialog, modal, with its format box disabled unless `formatEnabled`;
    // true when it was confirmed.
    virtual bool runPreferences(bool /*formatEnabled*/) { return false; }
    // Opens a new browse and compare window as a child window (the grid windows' Compare and
    // Columns commands).
    virtual void showCompareWindow(const CompareRequest& /*request*/) {}
    // Opens the request's data file in a new grid window (the finder's View Data).
    virtual void showGridWindow(const GridOpenRequest& /*request*/) {}
    // The footnote and document window, which shows documentShown(). With `display` it takes up
    // what documentShown() holds now (AppError 75 for a text file that cannot be read); then it
    // shows and comes to the front, created when needed.
    virtual void showDocumentWindow(bool /*display*/) {}
    // Closes the footnote and document window when it is open.
    virtual void closeDocumentWindow() {}
    // The file information report of that report name ("FILEINFO": the data file list).
    virtual void showFileInfoReport(const QString& /*reportName*/) {}
};

// The registered main window, or null.
Shell* shell();
// Registers `main` (null: none); returns the one registered before.
Shell* installShell(Shell* main);

// Places `window`, a window of its own not yet shown, with its frame centred over the main
// window and wholly on the screen, so that it opens where the user works and not where the
// window manager finds room; nothing without a main window.
void placeOverMainWindow(QWidget& window);

// The main window's progress bar at `percent` (0 hides it); nothing without a main window.
void showProgress(int percent);
// The bar at `done` of `total`, at least 1 % so that work begun shows; nothing for no total.
void showProgress(qint64 done, qint64 total);
