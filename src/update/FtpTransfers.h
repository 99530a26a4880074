#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <functional>

#include "platform/ftp/Session.h"

class FtpListView;
class QLabel;
class QProgressBar;
class QPushButton;
class QTreeWidgetItem;
class QWidget;

// What a transfer needs of the FTP window: its session and command runner, its log and busy
// state, and a fresh listing after an upload.
class FtpCommandHost {
  public:
    using Then = std::function<void()>;
    using Answer = std::function<void(long number, const QString& description)>;

    virtual ftp::Session& session() = 0;
    // Hands the settings of the moment to the session.
    virtual void applySettings() = 0;
    // Runs one session command; `answer` gets its end.
    virtual void command(const Then& start, Answer answer) = 0;
    // Goes on with `then`, or ends the window's command when there is none.
    virtual void finish(const Then& then) = 0;
    virtual void setBusy(bool busy) = 0;
    virtual void AddLog(const QString& text) = 0;
    virtual void refresh(Then then) = 0;

  protected:
    ~FtpCommandHost() = default;
};

// The controls a transfer shows itself in.
struct FtpTransferControls {
    FtpListView* listing = nullptr;
    QProgressBar* progress = nullptr;
    QPushButton* abort = nullptr;
    QLabel* rate = nullptr;
    QLabel* log = nullptr;  // the status line above the log
    QPushButton* start = nullptr;
    QWidget* window = nullptr;  // owner of the text viewer
};

// The file being moved, as the last transfer left it.
struct FtpTransfer {
    QString LocalFileName;
    QString RemoteFileName;
    qint64 LocalFileSize = 0;
    qint64 RemoteFileSize = 0;
    bool Overwrite = false;
    int TransferType = 0;  // 1: download
};

// The FTP window's transfers: the ticked files downloaded one after the other into the Help
// folder's "update\", a remote file shown in the text viewer, an upload, with the progress
// bar, the rate and Abort.
class FtpTransferQueue : public QObject {
    Q_OBJECT
  public:
    FtpTransferQueue(FtpCommandHost& host, FtpTransferControls controls, QObject* parent);

    // Downloads the ticked files.
    void retrieve(FtpCommandHost::Then then);
    // The Start Download button: hidden while the files come.
    void startDownload();
    void download(QTreeWidgetItem* row, FtpCommandHost::Then then);
    // Shows a remote file in the viewer, through the private scratch file.
    void view(QTreeWidgetItem* row, const QString& scratchFile);
    // Store replaces the remote file, listed or not; StoreUnique (`unique`) keeps both.
    void upload(bool unique);
    void abort();
    // The session's progress during a download or upload.
    void showProgress(ftp::Operation operation, qint64 count);

    // Bytes a second the time estimates count on.
    void setAverageRate(qint64 rate) { m_avgSpeedRate = rate; }
    // Counts the ticked files and their bytes for the time estimates.
    int countTicked();
    qint64 totalBytes() const { return m_totBytes; }
    const FtpTransfer& current() const { return m_current; }
    // Where downloads go: the Help folder's "update\".
    static QString updateFolder();

  private:
    enum class Kind { Download, View, Upload };

    void retrieveFrom(int index, int count, FtpCommandHost::Then then);
    void begin(Kind kind);
    void endTransfer();
    // The status line after a transfer: what came of it, by its error number and description.
    void showOutcome(const QString& name, long number, const QString& description);
    void setProgressMaximum(qint64 maximum);
    void setProgressValue(qint64 value);

    FtpCommandHost& m_host;
    FtpTransferControls m_controls;
    FtpTransfer m_current;
    Kind m_kind = Kind::Download;
    bool m_lastSucceeded = false;
    int m_retrieveTried = 0;  // files of the running Retrieve, and those that came
    int m_retrieveDone = 0;
    qint64 m_totBytes = 0;
    qint64 m_bytesDownloaded = 0;
    qint64 m_avgSpeedRate = 0;
    QElapsedTimer m_startTime;
    qint64 m_progressMaximum = 0;
    int m_progressShift = 0;  // the bar counts in units of 2^shift bytes beyond 31 bits
};
