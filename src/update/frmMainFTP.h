#pragma once

#include <QDialog>
#include <QElapsedTimer>
#include <QHash>
#include <QIcon>
#include <functional>

#include "platform/ftp/Session.h"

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
class QTreeWidget;
class QTreeWidgetItem;

// The FTP window: lists the agency's FTP site, downloads ticked files into the Help folder's
// "update\", shows a remote text file in the program's own viewer and uploads files. Shown
// modally; every opening reads its settings afresh. The FTP commands run on the session's
// thread; each command of the window goes on from the session's answer, so the window keeps
// taking input (Abort, Close) while one runs.
class frmMainFTP : public QDialog {
    Q_OBJECT
  public:
    // `showAbout` shows the about window for Help > About over the given parent.
    explicit frmMainFTP(QWidget* parent = nullptr, std::function<void(QWidget*)> showAbout = {});
    ~frmMainFTP() override;

    // Public variables.
    QString Host;
    int Port = 21;
    int MinDataPort = 0;
    int MaxDataPort = 0;
    QString Username;
    QString Password;
    QString ProxyHost;
    int ProxyPort = 1080;
    QString ProxyUsername;
    QString ProxyPassword;
    int ProxyType = 0;
    QString RemoteDir;
    bool PASV = true;
    bool ManualPort = false;
    int Timeout = 60;
    qint64 AvgSpeedRate = 125000;
    qint64 TotBytes = 0;
    qint64 BytesDownloaded = 0;
    qint64 LocalFileSize = 0;
    qint64 RemoteFileSize = 0;
    QString LocalFileName;
    QString RemoteFileName;
    bool Overwrite = false;
    int TransferType = 0;
    int SelFileCnt = 0;

    void DefaultSite();
    void SetFtpProperties();
    void SaveSettings(bool PosOnly);
    void AddLog(const QString& text);
    void ClearLog();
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
    QTreeWidget* lvwListing() const { return m_lvwListing; }
    QLabel* lblLog() const { return m_lblLog; }
    QPlainTextEdit* txtLog() const { return m_txtLog; }
    QProgressBar* Progress() const { return m_progress; }
    QPushButton* cmdAbort() const { return m_cmdAbort; }
    QLabel* lblRate() const { return m_lblRate; }
    QPushButton* cmdStart() const { return m_cmdStart; }
    QMenu* mnuActions() const { return m_mnuActions; }
    QAction* action(const QString& name) const;
    QLineEdit* hiddenText(const QString& name) const;

    // Icon key of a row: "Cdup", "FolderClose", "Link", "FolderLink", "File", "TextFile" ...
    static QString iconKey(const QTreeWidgetItem* row);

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
    using Then = std::function<void()>;
    using Answer = std::function<void(long number, const QString& description)>;

    void buildControls();
    void buildMenus(QMenuBar* bar);
    void LoadFtpSettings();
    void applyPlacement();
    void layoutControls();
    void keepBounds();
    void SetBusy(bool busy);
    void ShowFtpError(const QString& description, long number);
    void ShowListing(const ftp::Listing& listing);
    void ShowListingWarning(const QString& lines);
    void ChangeDir(const QString& path, Then then);
    void ChangeToParent(Then then);
    // Runs the directory change `change`, then lists the folder it entered.
    void enter(const Then& change, Then then);
    void ProbeLink(const QString& rowText, Then then);
    void DownloadItem(QTreeWidgetItem* row, Then then);
    void refresh(Then then);
    void retrieveFrom(int index, int count, Then then);
    void fileClose();
    void itemCheckChanged(QTreeWidgetItem* row);
    void untick(QTreeWidgetItem* row);
    void cmdAbort_Click();
    void cmdStart_Click();
    void renameSelected();
    void endTransfer();
    void setProgressMaximum(qint64 maximum);
    void setProgressValue(qint64 value);
    void Ftp1_StateChanged();
    void Ftp1_TransferProgress(ftp::Operation operation, qint64 count);
    // Runs one session command; `answer` gets its end (the silent 11101 for "not connected").
    void command(const Then& start, Answer answer);
    void finish(const Then& then);
    QTreeWidgetItem* makeRow(const QString& text, const QString& icon, const QString& size,
                             const QString& date) const;
    QString updateFolder() const;

    ftp::Session m_ftp;
    std::function<void(QWidget*)> m_showAbout;
    Answer m_answer;
    OnlineProbe* m_probe;
    bool m_onlineShown = false;
    bool m_columnsSized = false;
    QString m_scratchFile;
    QString m_traceFile;
    QString m_currentDir;
    QElapsedTimer m_startTime;
    qint64 m_progressMaximum = 0;
    int m_progressShift = 0;  // the bar counts in units of 2^shift bytes beyond 31 bits
    QRect m_savedBounds;      // twips, of the normal state; empty until a normal-state resize
    QString m_renamingText;
    QTreeWidgetItem* m_renaming = nullptr;
    QHash<QString, QIcon> m_imgSmallIcon;

    QWidget* m_client = nullptr;
    QGroupBox* m_fraConnect = nullptr;
    QLabel* m_lblConnect = nullptr;
    QPushButton* m_cmdConnect = nullptr;
    QPushButton* m_cmdCancel = nullptr;
    QTreeWidget* m_lvwListing = nullptr;
    QLabel* m_lblLog = nullptr;
    QPlainTextEdit* m_txtLog = nullptr;
    QProgressBar* m_progress = nullptr;
    QPushButton* m_cmdAbort = nullptr;
    QLabel* m_lblRate = nullptr;
    QPushButton* m_cmdStart = nullptr;
    QMenu* m_mnuActions = nullptr;
    QMenu* m_mnuOptions = nullptr;
};
