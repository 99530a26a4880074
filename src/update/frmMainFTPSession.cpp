// The FTP window's session commands: login and logout, the listing of the remote folder and
// the moves between folders.
#include "update/frmMainFTP.h"

#include <QLabel>
#include <QPlainTextEdit>

#include "core/Settings.h"
#include "platform/fs/UserData.h"
#include "update/FtpListView.h"

// Login runs in steps: clear the log and listing, start the trace, log in, then move to the site's
// folder if one is set. The final callback always clears busy and emits commandFinished, whether
// login fails or the listing completes.
void frmMainFTP::LoginToSite() {
    ClearLog();
    m_lvwListing->clear();
    setBusy(true);
    AddLog(QStringLiteral("Connecting ...\n"));
    SetFtpProperties();
    // The trace lives in the per-user data folder; a trace that cannot be written costs the
    // trace, never the login.
    const QString folder = fs::userDataFolder();
    if (!folder.isEmpty()) {
        m_traceFile = folder + QStringLiteral("/Tarvo02.log");
        m_ftp.startTrace(m_traceFile, QStringLiteral("\n---> "), QStringLiteral("\n<--- "));
    }
    command([this] { m_ftp.login(); },
            [this](long number, const QString& description) {
                // Only a positive number counts as a failed login; zero or a negative number goes
                // on to enter the folder.
                if (number > 0) {
                    AddLog(description + u' ' + QString::number(number) + u'\n');
                    m_lblLog->setText(QStringLiteral("Status log: not connected: ") + description);
                    ShowFtpError(description, number);
                    setBusy(false);
                    emit commandFinished();
                    return;
                }
                // Entering sets m_currentDir from the site's folder and lists it. Busy is cleared
                // and commandFinished emitted only once the listing has finished.
                auto enter = [this] {
                    m_currentDir = m_site.RemoteDir;
                    refresh([this] {
                        setBusy(false);
                        emit commandFinished();
                    });
                };
                // With no folder configured, the server's starting folder becomes the site's
                // folder and no change of directory is sent.
                if (m_site.RemoteDir.isEmpty()) {
                    m_site.RemoteDir = m_ftp.remoteDirectory();
                    enter();
                    return;
                }
                // Whatever the change returns, the site's folder is read back from
                // remoteDirectory(), so the listing shows wherever the server now is.
                command([this] { m_ftp.changeDirectory(m_site.RemoteDir); },
                        [this, enter](long failed, const QString&) {
                            // A refused folder: the one the server started in.
                            m_site.RemoteDir = m_ftp.remoteDirectory();
                            Q_UNUSED(failed);
                            enter();
                        });
            });
}

void frmMainFTP::LogoutFromSite() {
    AddLog(QStringLiteral("Logging out ...\n"));
    SetFtpProperties();
    command([this] { m_ftp.logout(); },
            [this](long number, const QString& description) {
                // A failed logout is reported, but the window still leaves its busy state and
                // signals completion.
                if (number != 0)
                    ShowFtpError(description, number);
                setBusy(false);
                emit commandFinished();
            });
}

void frmMainFTP::fileClose() {
    m_ftp.close();
    setBusy(false);
}

// The title, log and status label follow the connection state. Any state other than Connected also
// empties the listing before the commands are re-enabled.
void frmMainFTP::Ftp1_StateChanged() {
    if (m_ftp.state() == ftp::State::Connected) {
        setWindowTitle(kAppTitle + QStringLiteral(" (Connected to: ") + m_ftp.serverHost() + u')');
        AddLog(QStringLiteral("Connected to: ") + m_ftp.serverHost() + u'\n');
        m_lblLog->setText(QStringLiteral("Status log: connected to ") + m_ftp.serverHost() + u'.');
    } else {
        setWindowTitle(kAppTitle);
        m_lvwListing->clear();
        AddLog(QStringLiteral("Connection Closed\n"));
        m_lblLog->setText(
            QStringLiteral("Status log: not connected.  File > Login connects again."));
    }
    enableConnectedCommands();
}

// ---- listing and navigation

void frmMainFTP::RefreshListing() {
    // An empty continuation: the listing is refreshed with nothing chained after it.
    refresh({});
}

void frmMainFTP::refresh(Then then) {
    // When not connected no list is requested, but the continuation still runs, so chains started
    // by login or enter() always finish.
    if (m_ftp.state() != ftp::State::Connected) {
        setBusy(false);
        finish(then);
        return;
    }
    setBusy(true);
    SetFtpProperties();
    command([this] { m_ftp.list(); },
            [this, then](long number, const QString& description) {
                if (number != 0)
                    ShowFtpError(description, number);
                else
                    showListing(m_ftp.listing());
                setBusy(false);
                finish(then);
            });
}

void frmMainFTP::showListing(const ftp::Listing& listing) {
    m_lvwListing->showListing(listing, m_ftp.remoteDirectory());
    // The cut is logged only when every row was parsed. For example, unparsedCount 0 with
    // entriesCut 12 logs "12 more entries not shown".
    if (listing.unparsedCount == 0 && listing.entriesCut > 0)
        AddLog(QStringLiteral("Listing cut: %1 more entries not shown\n").arg(listing.entriesCut));
}

void frmMainFTP::OpenSelectedRow() {
    QTreeWidgetItem* row = m_lvwListing->selectedCurrent();
    // Ignored while disconnected, while a command runs, or with no row selected.
    if (m_ftp.state() != ftp::State::Connected || m_ftp.isBusy() || !row)
        return;
    // The row's icon key picks the action: Cdup goes up, a folder opens by its shown name, a
    // folder link by its full remote path, a link is probed, and anything else is downloaded.
    const QString key = FtpListView::iconKey(row);
    if (key == QLatin1String("Cdup"))
        ChangeToParent({});
    else if (key == QLatin1String("FolderClose"))
        ChangeDir(row->text(0), {});
    else if (key == QLatin1String("FolderLink"))
        ChangeDir(FtpListView::remotePath(row), {});
    else if (key == QLatin1String("Link"))
        ProbeLink(row->text(0), {});
    else
        m_transfers->download(row, {});
}

void frmMainFTP::ChangeDir(const QString& path, Then then) {
    setBusy(true);
    SetFtpProperties();
    enter([this, path] { m_ftp.changeDirectory(path); }, std::move(then));
}

void frmMainFTP::ChangeToParent(Then then) {
    SetFtpProperties();
    setBusy(true);
    enter([this] { m_ftp.cdUp(); }, std::move(then));
}

// Runs the given directory change. On failure m_currentDir is left as it was and nothing is
// listed; on success m_currentDir is taken from the server before the refresh, and the
// continuation runs after it.
void frmMainFTP::enter(const Then& change, Then then) {
    command(change, [this, then](long number, const QString& description) {
        if (number != 0) {
            ShowFtpError(description, number);
            setBusy(false);
            finish(then);
            return;
        }
        m_currentDir = m_ftp.remoteDirectory();
        refresh([this, then] {
            setBusy(false);
            finish(then);
        });
    });
}

void frmMainFTP::ProbeLink(const QString& rowText, Then then) {
    // The row is found again by its name: the list may have changed while the probe ran.
    auto setIcon = [this, rowText](const QString& key) { m_lvwListing->setLinkIcon(rowText, key); };
    setBusy(true);
    SetFtpProperties();
    command([this, rowText] { m_ftp.changeDirectory(rowText); },
            [this, then, setIcon](long number, const QString&) {
                // A link the server cannot enter is marked as a file.
                if (number != 0) {
                    setIcon(QStringLiteral("File"));
                    setBusy(false);
                    finish(then);
                    return;
                }
                // A link that can be entered is marked as a folder link, and the session returns
                // to m_currentDir. The result of that return is ignored, and the continuation runs
                // either way.
                setIcon(QStringLiteral("FolderLink"));
                command([this] { m_ftp.changeDirectory(m_currentDir); },
                        [this, then](long, const QString&) {
                            setBusy(false);
                            finish(then);
                        });
            });
}
