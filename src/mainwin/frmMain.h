#pragma once

#include <QFont>
#include <QMainWindow>
#include <QPointer>
#include <QString>
#include <array>
#include <functional>
#include <memory>

#include "core/Shell.h"
#include "mainwin/ReadingProgress.h"

#include "mainwin/Launcher.h"
#include "mainwin/MainMenus.h"
#include "mainwin/WindowArrangement.h"
#include "platform/ui/PaintPace.h"

class CProgres;
class QAction;
class QLabel;
class QMdiArea;
class QMdiSubWindow;
class PictureBox;

// The MDI frame of the program: launcher panel, menus, status bar. Its load (Form_Load) runs
// the start-up; closing it runs the shutdown.
class frmMain : public QMainWindow, public Shell {
    Q_OBJECT
  public:
    explicit frmMain(QWidget* parent = nullptr);
    ~frmMain() override;

    // The start-up half of the load; false when the user gave up finding the data, and the
    // program is to end without showing anything.
    bool Form_Load();

    QMdiArea* mdiArea() const { return m_mdi; }
    std::vector<QWidget*> childWindows() const override;
    QMdiSubWindow* addChildWindow(QWidget* window) override;
    QMdiSubWindow* activeChildWindow(bool lastActive = false) const override;
    void activateChildWindow(QMdiSubWindow* sub) override;
    void whenActivated(QMdiSubWindow* sub, QObject* context, std::function<void()> then) override;
    void fillWindowList(QMenu& menu, QAction& start) const override;
    QWidget* frame() override { return this; }
    void resetFinder() override;
    void runCommand(FrameCommand command) override;
    // Runs the menu item of that control name ("mnuIAboutVelmar"); an unknown name does nothing.
    void runMenuItem(const QString& name);
    bool runPreferences(bool formatEnabled) override;
    void showCompareWindow(const CompareRequest& request) override;
    void showGridWindow(const GridOpenRequest& request) override;
    void showDocumentWindow(bool display) override;
    void closeDocumentWindow() override;
    void showFileInfoReport(const QString& reportName) override;

    // Panel "pnlStatus".
    void showStatusText(const QString& text) override;
    QString statusText() const override;
    void showWindowState(const QWidget* window, StatusPanels panels) override;

    QString Status() const { return m_status; }
    void setStatus(const QString& text);

    QString GridFont() const override { return m_gridFont; }
    void setGridFont(const QString& name) { m_gridFont = name; }
    QString FontSize() const override { return m_fontSize; }
    void setFontSize(const QString& size) { m_fontSize = size; }
    QFont GlobalFont() const override { return m_globalFont; }
    void setGlobalFont(const QFont& font) override { m_globalFont = font; }
    QString PubSer() const override { return QString(); }  // nothing ever sets it

    // Position of the frame and size of the window, in pixels.
    QRect placement() const;
    void setPlacement(const QRect& rect);

    // Recent-file entries mnuFileMRU(0..7): captions are full paths.
    QAction* mnuFileMRU(int index) const { return m_mru.at(static_cast<size_t>(index)); }
    QString mruCaption(int index) const override;
    void setMRUCaption(int index, const QString& path);
    void setMRUEntryVisible(int index, bool visible);
    // The entries from the stored recent files.
    void LoadMRUMenu() override;

    void setLauncherPicture(ui::PicturePart picture, const QString& hostFile) override;
    QSize launcherArea() const override;
    Launcher* picMain() const { return m_picMain; }
    bool launcherVisible() const;
    void setLauncherVisible(bool visible) override;
    // The launcher entries; a label does what its button does.
    void cmdMain_Click(int index);
    void lblMain_Click(int index) { cmdMain_Click(index); }

    // Opens a child window maximised in the frame. With `launcherRule`, the launcher comes
    // back when this window closes as the last child window. A window already open comes to
    // the front.
    QMdiSubWindow* showChildWindow(QWidget* window, bool launcherRule = true) override;
    QMdiSubWindow* showChildWindowBehind(QWidget* window) override;
    void Arrange(ArrangeCode how);

    // File Open: the file dialog, then the chosen table's window.
    void mnuFileOpen_Click();
    // A recent-file entry opens its path without a dialog; an empty entry does nothing.
    void mnuFileMRU_Click(int index);
    // Each dropped file opens in its own window; more than one are cascaded.
    void dropFiles(const QStringList& hostPaths);
    MainMenus& menus() const { return *m_menus; }

    // Panel 2: 0 hides it, 1 to 100 show the bar, other values change nothing.
    int Progress() const { return m_progress; }
    void setProgress(int value) override;
    // None until Progress is first set.
    CProgres* ProgressBar() const { return m_progressBar.get(); }
    // The status bar's panels: "pnlStatus", "pnlProgress", "pnlRecs".
    QLabel* panel(const QString& key) const;

    // Raises the window, as a later copy of the program asks.
    void bringToFront();

    // The shutdown, run when the window is asked to close. A window busy with a long command
    // puts it off: the command stops and tells what it left, the window closes, and the
    // shutdown runs again then. True when it ran to the end; false while it is under way.
    bool TerminateProgram();

    // What File Open, the recent files and dropped files run on the file chosen: a new grid
    // window unless another opener is given (an empty function restores it).
    void setTableWindowOpener(std::function<void(const QString& file)> opener) {
        m_tableWindowOpener = std::move(opener);
    }

  signals:
    void broughtToFront();

  protected:
    void closeEvent(QCloseEvent* event) override;

    void resizeEvent(QResizeEvent* event) override;

  private:
    QMdiSubWindow* adoptChildWindow(QWidget* window, bool launcherRule);
    void buildStatusBar();
    // Hides the launcher and opens `file` with the table-window opener.
    void openTableWindow(const QString& file);
    void childClosed(QObject* subWindow);
    // A window the shutdown waited for has gone: the shutdown runs again.
    void closeWhenFree();
    // The one place that decides the status line and the records panel: the active child
    // window's state, or the idle text and no records when there is none.
    void showActiveWindowState(StatusPanels panels);

    QMdiArea* m_mdi;
    // The child window whose state the status bar took last; none at first.
    QPointer<QMdiSubWindow> m_stateShownFor;
    bool m_noStateShown = true;
    Launcher* m_picMain;
    MainMenus* m_menus = nullptr;
    QLabel* m_pnlStatus = nullptr;
    ui::PaintPace m_statusPace;
    QLabel* m_pnlProgress = nullptr;
    QLabel* m_pnlRecs = nullptr;
    std::array<QAction*, 8> m_mru{};
    QString m_status;
    QString m_gridFont;
    QString m_fontSize;
    QFont m_globalFont;
    bool m_terminating = false;
    bool m_closeWaiting = false;  // the shutdown waits for a busy window
    bool m_closingSelf = false;   // the shutdown closes the window
    int m_progress = 0;
    std::unique_ptr<CProgres> m_progressBar;
    std::function<void(const QString& file)> m_tableWindowOpener;
    bool m_finderComing = false;  // to be made behind the table opened, once it has painted
    ReadingProgress m_reading{this};
};
