/*
 * Runs the FTP window's downloads, views and uploads one at a time through the host's command
 * runner. Each operation fills m_current and the progress range, calls begin, then passes the
 * session call and a completion callback to m_host.command. The callback logs any error, shows the
 * outcome, ends the transfer and calls finish with the continuation. Retrieving ticked files
 * chains downloads, each completion resuming the walk after its row. showProgress, called during a
 * transfer, reads the same m_current and m_kind to update the bar, rate and time left.
 */
#include "update/FtpTransfers.h"

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <limits>

#include "core/Settings.h"
#include "core/Tarvo2002.h"
#include "platform/fs/Paths.h"
#include "platform/ftp/LocalName.h"
#include "platform/ui/Dialogs.h"
#include "update/FtpListView.h"
#include "update/FtpTexts.h"
#include "update/TextViewer.h"

FtpTransferQueue::FtpTransferQueue(FtpCommandHost& host, FtpTransferControls controls,
                                   QObject* parent)
    : QObject(parent), m_host(host), m_controls(controls) {}

QString FtpTransferQueue::updateFolder() {
    return folders().gHelpDir + QStringLiteral("update\\");
}

void FtpTransferQueue::setProgressMaximum(qint64 maximum) {
    m_progressMaximum = qMax<qint64>(maximum, 0);
    m_progressShift = 0;
    // QProgressBar takes int, so the maximum is halved until it fits: 5 GiB, 5368709120, needs a
    // shift of 2 and gives 1342177280. Values are shifted by the same amount.
    while ((m_progressMaximum >> m_progressShift) > std::numeric_limits<int>::max())
        ++m_progressShift;
    m_controls.progress->setRange(0, static_cast<int>(m_progressMaximum >> m_progressShift));
}

void FtpTransferQueue::setProgressValue(qint64 value) {
    value = qBound<qint64>(0, value, m_progressMaximum);
    m_controls.progress->setValue(static_cast<int>(value >> m_progressShift));
}

void FtpTransferQueue::begin(Kind kind) {
    m_kind = kind;
    m_lastSucceeded = false;
    m_host.setBusy(true);
    // The settings reach the session before every command, and the timer starts the rate and
    // time-left figures.
    m_host.applySettings();
    m_startTime.start();
}

void FtpTransferQueue::showOutcome(const QString& name, long number, const QString& description) {
    // The entries are indexed by the kind's value, so they follow Kind's order.
    static const char* const done[] = {"downloaded", "shown", "uploaded"};
    const QString what = QLatin1String(done[static_cast<int>(m_kind)]);
    // retrieveFrom reads this flag after each download to count the successes.
    m_lastSucceeded = number == 0;
    m_controls.log->setText(
        number == 0 ? QStringLiteral("Status log: %1 %2.").arg(name, what)
                    : QStringLiteral("Status log: %1 not %2: %3").arg(name, what, description));
}

void FtpTransferQueue::endTransfer() {
    setProgressValue(0);
    m_controls.rate->clear();
    m_host.setBusy(false);
}

void FtpTransferQueue::download(QTreeWidgetItem* row, FtpCommandHost::Then then) {
    m_current.RemoteFileName = FtpListView::remotePath(row);
    // The size comes from the listed text, so an unreadable one gives 0 and leaves the previous
    // range in place.
    m_current.RemoteFileSize = ConvertFileSize(row->text(1));
    m_current.Overwrite = true;
    m_current.TransferType = 1;
    // With no local bytes, showProgress counts the download from nothing.
    m_current.LocalFileSize = 0;
    if (m_current.RemoteFileSize > 0)
        setProgressMaximum(m_current.RemoteFileSize);
    setProgressValue(0);
    QString local;
    try {
        // The listed name can never place the file outside the update folder.
        m_current.LocalFileName = updateFolder() + ftp::safeLocalName(row->text(0));
        const QString folder = fs::hostPath(updateFolder());
        if (!QDir().mkpath(folder))
            throw AppError(err::PathNotFound, QStringLiteral("Cannot create %1").arg(folder));
        local = fs::hostPath(m_current.LocalFileName);
    } catch (const AppError& e) {
        // begin has not run yet, so the kind is set here for showOutcome's wording.
        m_kind = Kind::Download;
        m_host.AddLog(e.description() + u'\n');
        showOutcome(row->text(0), e.number(), e.description());
        endTransfer();
        m_host.finish(then);
        return;
    }
    begin(Kind::Download);
    // The remote name is read from m_current when the command runs.
    m_host.command([this, local] { m_host.session().getFile(m_current.RemoteFileName, local); },
                   [this, then](long number, const QString& description) {
                       if (number != 0)
                           m_host.AddLog(description + u'\n');
                       showOutcome(FileNameOnly(m_current.LocalFileName), number, description);
                       endTransfer();
                       m_host.finish(then);
                   });
}

void FtpTransferQueue::retrieve(FtpCommandHost::Then then) {
    // Ticks made from the keyboard leave their rows unselected (a tick toggles the selection
    // the arrow keys gave), so ticked rows count as well as selected ones.
    if (m_controls.listing->selectedItems().isEmpty() &&
        m_controls.listing->selectedFileCount() == 0) {
        m_host.finish(then);
        return;
    }
    // These counters add up across the whole chain for the final summary.
    m_retrieveTried = 0;
    m_retrieveDone = 0;
    // The row count is taken once, so rows added during the walk are not visited.
    retrieveFrom(0, m_controls.listing->topLevelItemCount(), std::move(then));
}

void FtpTransferQueue::retrieveFrom(int index, int count, FtpCommandHost::Then then) {
    FtpListView& listing = *m_controls.listing;
    for (; index < count; ++index) {
        QTreeWidgetItem* row = listing.topLevelItem(index);
        if (!row)
            break;  // the connection closed and took the list with it
        if (row->checkState(0) != Qt::Checked)
            continue;
        // The up entry has nothing to download and never stops the others.
        const QString key = FtpListView::iconKey(row);
        if (key == QLatin1String("Cdup") || key == QLatin1String("FolderClose")) {
            listing.untick(row);
            continue;
        }
        // The continuation captures the index, not the row: the row is looked up again and
        // null-checked because the list may have changed or closed by then.
        download(row, [this, index, count, then] {
            ++m_retrieveTried;
            m_retrieveDone += m_lastSucceeded ? 1 : 0;
            if (QTreeWidgetItem* done = m_controls.listing->topLevelItem(index))
                m_controls.listing->untick(done);
            retrieveFrom(index + 1, count, then);
        });
        // Only one download runs at a time; the walk resumes in the continuation.
        return;
    }
    // One file says its own outcome; several are summed up.
    if (m_retrieveTried > 1)
        m_controls.log->setText(QStringLiteral("Status log: %1 of %2 files downloaded.")
                                    .arg(m_retrieveDone)
                                    .arg(m_retrieveTried));
    m_host.finish(then);
}

void FtpTransferQueue::startDownload() {
    // Totals the ticked bytes into m_totBytes before any download starts; showProgress subtracts
    // from that total.
    countTicked();
    m_controls.start->hide();
    // The start button stays hidden for the whole chain and comes back when the last download
    // finishes.
    retrieve([this] {
        m_controls.start->show();
        m_host.finish({});
    });
}

void FtpTransferQueue::abort() {
    // The button stays disabled until the next progress report enables it again.
    m_controls.abort->setEnabled(false);
    m_host.session().abortTransfer();
}

void FtpTransferQueue::view(QTreeWidgetItem* row, const QString& scratchFile) {
    m_current.RemoteFileName = FtpListView::remotePath(row);
    m_current.RemoteFileSize = ConvertFileSize(row->text(1));
    if (m_current.RemoteFileSize > 0)
        setProgressMaximum(m_current.RemoteFileSize);
    setProgressValue(0);
    const QString name = FileNameOnly(m_current.RemoteFileName);
    // An empty scratch file name reports PathNotFound without starting a command.
    if (scratchFile.isEmpty()) {
        const QString reason = QStringLiteral("No private temporary folder for the file");
        m_kind = Kind::View;
        m_host.AddLog(reason + u'\n');
        showOutcome(name, err::PathNotFound, reason);
        endTransfer();
        m_host.finish({});
        return;
    }
    begin(Kind::View);
    const QString title = name + QStringLiteral(" - ") + kAppTitle;
    m_host.command(
        [this, scratchFile] { m_host.session().getFile(m_current.RemoteFileName, scratchFile); },
        [this, name, title, scratchFile](long number, const QString& description) {
            // The viewer opens only after a successful download.
            if (number != 0)
                m_host.AddLog(description + u'\n');
            else
                TextViewer::open(m_controls.window, scratchFile, title);
            showOutcome(name, number, description);
            endTransfer();
            m_host.finish({});
        });
}

void FtpTransferQueue::upload(bool unique) {
    ui::FileDialogRequest request;
    request.filter = QStringLiteral("All Files (*.*)|*.*");
    const QString chosen = ui::showOpen(request).fileName;
    if (chosen.isEmpty()) {
        m_host.finish({});
        return;
    }
    QString local;
    try {
        // A path that cannot be mapped leaves local empty, which the check below reports as a
        // missing file.
        local = fs::hostPath(chosen);
    } catch (const AppError&) {
    }
    const QFileInfo info(local);
    if (local.isEmpty() || !info.isFile()) {
        ui::msgBox(QStringLiteral("File does not exist!"), ui::MsgStyle::Critical, kAppTitle);
        m_host.finish({});
        return;
    }
    ftp::Session& session = m_host.session();
    // The file keeps its name and is placed in the session's current remote folder.
    m_current.RemoteFileName = JoinRemote(session.remoteDirectory(), FileNameOnly(chosen));
    m_current.LocalFileName = chosen;
    m_current.LocalFileSize = info.size();
    const ftp::StoreMode mode = unique ? ftp::StoreMode::Unique : ftp::StoreMode::Overwrite;
    // With no remote bytes, upload progress counts from nothing.
    m_current.RemoteFileSize = 0;
    if (m_current.LocalFileSize > 0) {
        setProgressMaximum(m_current.LocalFileSize);
        setProgressValue(0);
    }
    begin(Kind::Upload);
    m_host.command(
        [this, local, mode] { m_host.session().putFile(m_current.RemoteFileName, local, mode); },
        [this, chosen](long number, const QString& description) {
            if (number != 0)
                m_host.AddLog(description + u'\n');
            showOutcome(FileNameOnly(chosen), number, description);
            // The listing is refreshed before the window stops being busy, so the new file shows.
            m_host.refresh([this] {
                endTransfer();
                m_host.finish({});
            });
        });
}

void FtpTransferQueue::showProgress(ftp::Operation operation, qint64 count) {
    // Counts from other operations are not transfer bytes.
    if (operation != ftp::Operation::Download && operation != ftp::Operation::Upload)
        return;
    m_controls.abort->setEnabled(true);
    setProgressValue(operation == ftp::Operation::Download
                         ? m_current.LocalFileSize + count
                         : qMax<qint64>(m_current.RemoteFileSize, 0) + count);
    // Rounded to the nearest second: 1499 ms gives 1 and 1500 ms gives 2.
    const qint64 elapsed = (m_startTime.elapsed() + 500) / 1000;
    m_controls.rate->setText(TransferRateText(count, elapsed));
    m_bytesDownloaded = count;
    // The ticked files' bytes for a download; a file viewed or stored counts its own size.
    const qint64 left = m_kind == Kind::Download ? m_totBytes - m_bytesDownloaded
                        : m_kind == Kind::View   ? m_current.RemoteFileSize - count
                                                 : m_current.LocalFileSize - count;
    // The time left uses m_avgSpeedRate, not the measured rate shown beside it.
    m_controls.log->setText((m_kind == Kind::Upload
                                 ? QStringLiteral("Status log: upload time = (")
                                 : QStringLiteral("Status log: download time = (")) +
                            RemainingTimeText(left, m_avgSpeedRate) + u')');
}

int FtpTransferQueue::countTicked() {
    // Returns the number of ticked files, and their bytes go to m_totBytes.
    return m_controls.listing->tickedFiles(m_totBytes);
}
