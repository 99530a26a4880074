#pragma once

#include <QDialog>
#include <functional>
#include <utility>
#include <vector>

#include "platform/ftp/Session.h"
#include "update/FtpSite.h"
#include "update/FtpTransfers.h"

class FtpListView;
class OnlineProbe;
class QAction;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QMenuBar;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QTreeWidgetItem;

// The FTP window: lists the agency's FTP site, downloads ticked files into the Help folder's
// "update\", shows a remote text file in the program's own viewer and uploads files. Shown
// modally; every opening reads its settings afresh. The FTP commands run on the session's
// thread; each command of the window goes on from the session's answer, so the window keeps
// taking input (Abort, Close) while one runs. The window wires its parts: the settings
// (FtpSite), the listing (FtpListView) and the transfers (FtpTransferQueue).
class frmMainFTP : public QDialog, private FtpCommandHost {
    Q_OBJECT
  public:
    // `showAbout` shows the about window for Help > About over the given parent.
    explicit frmMainFTP(QWidget* parent = nullptr, std::function<void(QWidget*)> showAbout = {});
    ~frmMainFTP() override;

    FtpSite& site() { return m_site; }
    const FtpTransferQueue& transfers() const { return *m_transfers; }

    void SetFtpProperties();
    void AddLog(const QString& text) override;
    void ClearLog();
    // The ticked files, and their bytes for the estimates.
    int GetFileCnt();

    // The commands; each ends with `commandFinished`.
    void LoginToSite();
    void LogoutFromSite();
    void RefreshListing();
    void Retrieve();
    void UploadFile(bool unique);
    void ViewItem(QTreeWidgetItem* row);
    // Double-click or Enter on the selected row.
    void OpenSelectedRow();
    // The online test; a failure is shown once per opening.
    void CheckOnline();
    // The Actions menu's items for the current state and selection.
    void EnableActions();

    ftp::Session& Ftp1() { return m_ftp; }
    QString ScratchFile() const { return m_scratchFile; }
    QString CurrentDir() const { return m_currentDir; }
    QString TraceFile() const { return m_traceFile; }

    QGroupBox* fraConnect() const { return m_fraConnect; }
    QLabel* lblConnect() const { return m_lblConnect; }
    QPushButton* cmdConnect() const { return m_cmdConnect; }
    QPushButton* cmdCancel() const { return m_cmdCancel; }
    FtpListView* lvwListing() const { return m_lvwListing; }
    QLabel* lblLog() const { return m_lblLog; }
    QPlainTextEdit* txtLog() const { return m_txtLog; }
    QProgressBar* Progress() const { return m_progress; }
    QPushButton* cmdAbort() const { return m_cmdAbort; }
    QLabel* lblRate() const { return m_lblRate; }
    QPushButton* cmdStart() const { return m_cmdStart; }
    QMenu* mnuActions() const { return m_mnuActions; }
    QAction* action(const QString& name) const;
    QLineEdit* hiddenText(const QString& name) const;

  signals:
    void commandFinished();

  public slots:
    void done(int result) override;

  protected:
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    // What the transfers use of the window.
    ftp::Session& session() override { return m_ftp; }
    void applySettings() override { SetFtpProperties(); }
    void command(const Then& start, Answer answer) override;
    void finish(const Then& then) override;
    void setBusy(bool busy) override;
    // Logout and Start Download: enabled while connected and no command runs.
    void enableConnectedCommands();
    void refresh(Then then) override;

    void buildControls();
    void buildMenus(QMenuBar* bar);
    void showSite();
    void showListing(const ftp::Listing& listing);
    void layoutControls();
    void setCovered(bool covered);
    void ShowFtpError(const QString& description, long number);
    void ChangeDir(const QString& path, Then then);
    void ChangeToParent(Then then);
    // Runs the directory change `change`, then lists the folder it entered.
    void enter(const Then& change, Then then);
    void ProbeLink(const QString& rowText, Then then);
    void fileClose();
    void ticksChanged(bool folderRefused);
    void Ftp1_StateChanged();

    ftp::Session m_ftp;
    FtpSite m_site;
    FtpPlacementKeeper m_placement;
    std::function<void(QWidget*)> m_showAbout;
    Answer m_answer;
    OnlineProbe* m_probe;
    FtpTransferQueue* m_transfers = nullptr;
    bool m_onlineShown = false;
    bool m_busy = false;
    bool m_columnsSized = false;
    QString m_scratchFile;
    QString m_traceFile;
    QString m_currentDir;

    QWidget* m_client = nullptr;
    QGroupBox* m_fraConnect = nullptr;
    std::vector<std::pair<QWidget*, Qt::FocusPolicy>> m_covered;  // Tab stops under the prompt
    QLabel* m_lblConnect = nullptr;
    QPushButton* m_cmdConnect = nullptr;
    QPushButton* m_cmdCancel = nullptr;
    FtpListView* m_lvwListing = nullptr;
    QLabel* m_lblLog = nullptr;
    QPlainTextEdit* m_txtLog = nullptr;
    QProgressBar* m_progress = nullptr;
    QPushButton* m_cmdAbort = nullptr;
    QLabel* m_lblRate = nullptr;
    QPushButton* m_cmdStart = nullptr;
    QMenu* m_mnuActions = nullptr;
    QMenu* m_mnuOptions = nullptr;
};
