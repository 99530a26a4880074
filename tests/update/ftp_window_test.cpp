/*
 * Drives the transfer window frmMainFTP through its settings, its saved placement and a loopback
 * FTP server. FtpWindowBase points the settings, drive H (home of the Help folder), the data
 * folder and the temp folder at one temporary directory, so settings, trace, downloads and scratch
 * files land there. FtpWindowTest adds a running LoopbackFtpServer and writes Host, Port and
 * Timeout so each new window reaches it. Most tests run one command at a time through run(), which
 * waits for commandFinished, then check the listing, status line, log and files. Dialogs come from
 * ScriptedDialogs, and the last tests work the window through Qt's accessibility interfaces.
 */
#include <gtest/gtest.h>

#include <QAbstractItemModel>
#include <QAccessible>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include "core/Tarvo2002.h"
#include "platform/fs/Drives.h"
#include "platform/registry/Settings.h"
#include "platform/ui/ScreenFit.h"
#include "platform/ui/Twips.h"
#include "support/FileBytes.h"
#include "support/FtpServer.h"
#include "support/Keyboard.h"
#include "support/OnBus.h"
#include "support/ScriptedDialogs.h"
#include "support/SmallDisk.h"
#include "update/FtpListView.h"
#include "update/TextViewer.h"
#include "update/frmMainFTP.h"

namespace {

using ui::MsgStyle;

// Lets events run until `done` or the time is up.
void spin(int ms, const std::function<bool()>& done) {
    // Events are processed in slices of at most 20 ms, so `done` is checked often; this is used
    // where a message box, not commandFinished, marks the end.
    const QDeadlineTimer deadline(ms);
    while (!done() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

// Writes one value into the SetFTP section, which a window reads when it is made.
void setFtp(const QString& key, const QString& value) {
    registry::saveSetting(QStringLiteral("Tarvo02"), QStringLiteral("SetFTP"), key, value);
}

// Reads the SetFTP\Pos section, where the window stores its placement when it closes.
QString pos(const QString& key) {
    return registry::getSetting(QStringLiteral("Tarvo02"), QStringLiteral("SetFTP\\Pos"), key);
}

// Settings in a temporary folder, the Help folder on drive H of a temporary folder, the
// trace in a temporary data folder.
class FtpWindowBase : public testing::Test {
  protected:
    // Every path is redirected before any window is made; a failed ASSERT here ends the test
    // before its body runs.
    void SetUp() override {
        ASSERT_TRUE(m_home.isValid());
        registry::setConfigFolder(m_home.filePath(QStringLiteral("config")));
        fs::setDrives({{u'H', m_home.path()}});
        m_oldHelp = folders().gHelpDir;
        folders().gHelpDir = QStringLiteral("H:\\Help\\");
        // The trace file lands under XDG_DATA_HOME, which the trace test checks against m_home.
        m_oldData = qgetenv("XDG_DATA_HOME");
        qputenv("XDG_DATA_HOME", m_home.filePath(QStringLiteral("data")).toUtf8());
        // The scratch file's folder, apart from other runs of the program's tests.
        m_oldTemp = qgetenv("TMPDIR");
        ASSERT_TRUE(QDir(m_home.path()).mkdir(QStringLiteral("tmp")));
        qputenv("TMPDIR", m_home.filePath(QStringLiteral("tmp")).toUtf8());
    }
    void TearDown() override {
        folders().gHelpDir = m_oldHelp;
        qputenv("XDG_DATA_HOME", m_oldData);
        // TMPDIR is unset again when it had no value, rather than being left set to an empty
        // string.
        if (m_oldTemp.isNull())
            qunsetenv("TMPDIR");
        else
            qputenv("TMPDIR", m_oldTemp);
    }

    QString update(const QString& name) const {
        return m_home.filePath(QStringLiteral("Help/update/") + name);
    }

    QTemporaryDir m_home;
    QString m_oldHelp;
    QByteArray m_oldData;
    QByteArray m_oldTemp;
};

TEST_F(FtpWindowBase, SettingsAreCheckedBeforeUse) {
    {
        frmMainFTP w;  // no "SetFTP" section at all
        EXPECT_EQ(w.site().Host, QStringLiteral("ftp.harnwick.example"));
        EXPECT_EQ(w.site().Username, QStringLiteral("anonymous"));
        EXPECT_TRUE(w.site().Password.contains(u'@'));
        EXPECT_EQ(w.site().Port, 21);
        EXPECT_TRUE(w.site().PASV);
        EXPECT_EQ(w.site().Timeout, 60);
        EXPECT_EQ(w.site().AvgSpeedRate, 125000);
        EXPECT_EQ(w.windowTitle(), QStringLiteral("Tarvo02"));
        EXPECT_TRUE(w.fraConnect()->isVisibleTo(&w));
        EXPECT_FALSE(w.cmdAbort()->isEnabled());
        EXPECT_EQ(w.lblConnect()->text(),
                  QStringLiteral("\nPlease make sure you are connected to the internet.\n"
                                 "Click the CONNECT button"));
        w.reject();
    }
    // Each case writes one key, opens a window and reads one field through the member pointer;
    // that field may differ from the key written.
    const struct {
        const char* key;
        const char* value;
        int FtpSite::*field;
        int expected;
    } cases[] = {
        {"Port", "0", &FtpSite::Port, 21},
        {"Port", "70000", &FtpSite::Port, 21},
        {"Port", "not a number", &FtpSite::Port, 21},
        {"Port", "2121", &FtpSite::Port, 2121},
        {"MinDataPort", "40000", &FtpSite::MaxDataPort, 40000},  // with MaxDataPort 100
        {"MinDataPort", "0", &FtpSite::MinDataPort, 1},
        {"Timeout", "5000", &FtpSite::Timeout, 5000},
        {"Timeout", "0", &FtpSite::Timeout, 60},
    };
    // MaxDataPort stays at 100 for every case, so MinDataPort 40000 is expected to raise the
    // maximum to 40000.
    setFtp(QStringLiteral("MaxDataPort"), QStringLiteral("100"));
    // Port 0, 70000 and non-numeric text each fall back to 21; MinDataPort 0 rises to 1; Timeout 0
    // falls back to 60 while 5000 is kept at this stage.
    for (const auto& c : cases) {
        setFtp(QLatin1String(c.key), QLatin1String(c.value));
        frmMainFTP w;
        EXPECT_EQ(w.site().*(c.field), c.expected) << c.key << "=" << c.value;
        w.reject();
        // The key is deleted after each case, so the next window sees defaults for everything
        // except MaxDataPort.
        registry::deleteSetting(QStringLiteral("Tarvo02"), QStringLiteral("SetFTP"),
                                QLatin1String(c.key));
    }
    // Passive mode and any data port whatever the settings say; a time-out beyond 999 s
    // passes the first check and goes to the connection as 60.
    setFtp(QStringLiteral("PASV"), QStringLiteral("False"));
    setFtp(QStringLiteral("ManualPort"), QStringLiteral("True"));
    setFtp(QStringLiteral("Timeout"), QStringLiteral("5000"));
    frmMainFTP w;
    EXPECT_TRUE(w.site().PASV);
    EXPECT_FALSE(w.site().ManualPort);
    // SetFtpProperties brings the 5000 s time-out down to 60 and hands the connection 60000 ms.
    w.SetFtpProperties();
    EXPECT_EQ(w.site().Timeout, 60);
    EXPECT_EQ(w.Ftp1().settings().timeoutMs, 60000);
    EXPECT_TRUE(w.Ftp1().settings().passive);
    w.reject();
}

TEST_F(FtpWindowBase, PlacementIsKeptFromTheNormalStateAndMaximisedOpensMaximised) {
    {
        frmMainFTP w;
        w.setGeometry(100, 120, 700, 600);
        w.reject();
    }
    // Closing a normal window stores state 0 and a positive width.
    EXPECT_EQ(pos(QStringLiteral("WindowState")), QStringLiteral("0"));
    const QString width = pos(QStringLiteral("LastWidth"));
    EXPECT_GT(width.toInt(), 0);
    {
        frmMainFTP w;
        w.setWindowState(Qt::WindowMaximized);
        w.reject();
    }
    // A maximised window stores state 2.
    EXPECT_EQ(pos(QStringLiteral("WindowState")), QStringLiteral("2"));
    EXPECT_EQ(pos(QStringLiteral("LastWidth")), width);  // the bounds of the normal state
    frmMainFTP w;
    // The next window reads state 2 and opens maximised.
    EXPECT_TRUE(w.windowState() & Qt::WindowMaximized);
    // Never smaller than 9000 x 8000 twips.
    EXPECT_EQ(w.minimumWidth(), qRound(9000.0 * w.logicalDpiX() / 1440));
    w.reject();
}

// A stored place partly off the screen (from a larger screen) comes back wholly on it, moved
// only as far as it must: a window half below the bottom moves up, and no further.
TEST_F(FtpWindowBase, AStoredPlacePartlyOffTheScreenComesBackWhole) {
    const QRect screen = ui::availableScreenArea({});
    const double dpi = QWidget().logicalDpiX();
    // Placement is stored in twips, so pixel values are converted with this screen's dpi.
    const auto store = [&](const char* key, int pixels) {
        registry::saveSetting(QStringLiteral("Tarvo02"), QStringLiteral("SetFTP\\Pos"),
                              QLatin1String(key), QString::number(ui::pixelsToTwips(pixels, dpi)));
    };
    store("LastLeft", screen.left() + 40);
    // A top 100 px above the bottom with a height of 560 px would run about 460 px off the screen;
    // the window is expected to move up until its bottom meets the screen's, with its left
    // unchanged.
    store("LastTop", screen.bottom() - 100);
    store("LastWidth", 700);
    store("LastHeight", 560);
    frmMainFTP w;
    EXPECT_TRUE(screen.contains(w.geometry())) << w.geometry().bottom();
    EXPECT_EQ(w.geometry().left(), screen.left() + 40);
    EXPECT_EQ(w.geometry().bottom(), screen.bottom());
    w.reject();
}

// Against the loopback server.
class FtpWindowTest : public FtpWindowBase {
  protected:
    void SetUp() override {
        FtpWindowBase::SetUp();
        // If the server can't start, the test is skipped rather than failed.
        const QString failure = m_server.start();
        if (!failure.isEmpty())
            GTEST_SKIP() << failure.toStdString();
        setFtp(QStringLiteral("Host"), QStringLiteral("127.0.0.1"));
        setFtp(QStringLiteral("Port"), QString::number(m_server.port()));
        // A 5 s time-out keeps a stalled test short.
        setFtp(QStringLiteral("Timeout"), QStringLiteral("5"));
    }

    // Without this call the window uses the anonymous defaults.
    void asUser(const QString& password = LoopbackFtpServer::kPassword) {
        setFtp(QStringLiteral("Username"), LoopbackFtpServer::kUser);
        setFtp(QStringLiteral("Password"), password);
    }

    // Runs one command of the window to its end.
    static bool run(frmMainFTP& w, const std::function<void()>& command) {
        // The spy exists before the command runs, so a command that finishes at once is still
        // seen; otherwise run() waits up to 15 s.
        QSignalSpy spy(&w, &frmMainFTP::commandFinished);
        command();
        return !spy.isEmpty() || spy.wait(15000);
    }

    static QStringList rowTexts(const frmMainFTP& w) {
        QStringList texts;
        // Takes column 0 of each top-level row; the up entry's text is empty.
        for (int i = 0; i < w.lvwListing()->topLevelItemCount(); ++i)
            texts << w.lvwListing()->topLevelItem(i)->text(0);
        return texts;
    }

    static QTreeWidgetItem* row(const frmMainFTP& w, const QString& text) {
        // Exact match in column 0, or nullptr when no row matches.
        const auto found = w.lvwListing()->findItems(text, Qt::MatchExactly, 0);
        return found.isEmpty() ? nullptr : found.front();
    }

    static void select(frmMainFTP& w, QTreeWidgetItem* item) {
        // Clearing first leaves exactly this row selected and current.
        w.lvwListing()->clearSelection();
        w.lvwListing()->setCurrentItem(item);
        item->setSelected(true);
    }

    // Sets the check state directly, as a click on the box would; the window's reaction to the
    // change is what the tests check.
    static void tick(QTreeWidgetItem* item) { item->setCheckState(0, Qt::Checked); }

    static QString log(const frmMainFTP& w) { return w.txtLog()->toPlainText(); }

    // Started for each test in SetUp; its root folder holds the files each test writes.
    LoopbackFtpServer m_server;
};

TEST_F(FtpWindowTest, AnonymousLoginListsAndWalksFolders) {
    writeFile(m_server.path(QStringLiteral("notes.txt")), "hello");
    writeFile(m_server.path(QStringLiteral("kilo.zip")), QByteArray(1024, 'k'));
    ASSERT_TRUE(QDir(m_server.root()).mkdir(QStringLiteral("sub")));
    writeFile(m_server.path(QStringLiteral("sub/inner.bin")), "12345678");
    // A symbolic link to sub, listed as a link until the window learns it leads to a folder.
    ASSERT_TRUE(QFile::link(QStringLiteral("sub"), m_server.path(QStringLiteral("latest"))));

    frmMainFTP w;
    ASSERT_TRUE(run(w, [&] { w.cmdConnect()->click(); }));
    EXPECT_FALSE(w.fraConnect()->isVisibleTo(&w));
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Tarvo02 (Connected to: 127.0.0.1)"));
    EXPECT_TRUE(log(w).startsWith(QStringLiteral("Connecting ...\n")));
    EXPECT_TRUE(log(w).contains(QStringLiteral("Connected to: 127.0.0.1\n")));
    EXPECT_TRUE(log(w).contains(QStringLiteral("230 ")));
    EXPECT_EQ(w.CurrentDir(), QStringLiteral("/"));

    // The up entry, the folders, then links and files in the server's order.
    const QStringList texts = rowTexts(w);
    // The rows are the up entry, sub, notes.txt, kilo.zip and latest.
    ASSERT_EQ(texts.size(), 5);
    EXPECT_EQ(texts[0], QString());
    EXPECT_EQ(FtpListView::iconKey(w.lvwListing()->topLevelItem(0)), QStringLiteral("Cdup"));
    EXPECT_EQ(texts[1], QStringLiteral("sub"));
    EXPECT_EQ(FtpListView::iconKey(row(w, QStringLiteral("sub"))), QStringLiteral("FolderClose"));
    EXPECT_EQ(FtpListView::iconKey(row(w, QStringLiteral("notes.txt"))),
              QStringLiteral("TextFile"));
    EXPECT_EQ(row(w, QStringLiteral("notes.txt"))->text(1), QStringLiteral("5 bytes"));
    // 1024 bytes shows as 1.0 KB, as FormatFileSize formats it.
    EXPECT_EQ(row(w, QStringLiteral("kilo.zip"))->text(1), QStringLiteral("1.0 KB"));
    EXPECT_EQ(FtpListView::iconKey(row(w, QStringLiteral("latest"))), QStringLiteral("Link"));
    EXPECT_TRUE(w.lvwListing()->selectedItems().isEmpty());

    // The Actions menu: the up entry offers the four items of a connection only.
    select(w, w.lvwListing()->topLevelItem(0));
    // EnableActions updates the menu from the current selection, so it is called after each
    // select().
    w.EnableActions();
    QStringList enabled;
    for (QAction* item : w.mnuActions()->actions())
        if (!item->isSeparator() && item->isEnabled())
            enabled << item->objectName();
    // The names are compared in the menu's order.
    EXPECT_EQ(enabled,
              QStringList({QStringLiteral("mnuActMakeDir"), QStringLiteral("mnuActStore"),
                           QStringLiteral("mnuActStoreUnique"), QStringLiteral("mnuActRefresh")}));
    select(w, row(w, QStringLiteral("notes.txt")));
    w.EnableActions();
    EXPECT_TRUE(w.action(QStringLiteral("mnuActView"))->isEnabled());
    EXPECT_TRUE(w.action(QStringLiteral("mnuActRename"))->isEnabled());
    // Rename lets the user type and keeps the name, here and on the server.
    w.action(QStringLiteral("mnuActRename"))->trigger();
    row(w, QStringLiteral("notes.txt"))->setText(0, QStringLiteral("renamed.txt"));
    EXPECT_TRUE(row(w, QStringLiteral("notes.txt")));
    EXPECT_TRUE(QFile::exists(m_server.path(QStringLiteral("notes.txt"))));

    // A folder can't be ticked.
    tick(row(w, QStringLiteral("sub")));
    EXPECT_EQ(row(w, QStringLiteral("sub"))->checkState(0), Qt::Unchecked);
    EXPECT_EQ(w.lblLog()->text(), QStringLiteral("Status log: unable to download whole "
                                                 "directories.  Please only select files."));

    select(w, row(w, QStringLiteral("sub")));
    ASSERT_TRUE(run(w, [&] { w.OpenSelectedRow(); }));
    EXPECT_EQ(w.CurrentDir(), QStringLiteral("/sub"));
    EXPECT_EQ(rowTexts(w), QStringList({QString(), QStringLiteral("inner.bin")}));
    // Each row keeps its full remote path in Qt::UserRole.
    EXPECT_EQ(row(w, QStringLiteral("inner.bin"))->data(0, Qt::UserRole).toString(),
              QStringLiteral("/sub/inner.bin"));

    select(w, w.lvwListing()->topLevelItem(0));
    ASSERT_TRUE(run(w, [&] { w.OpenSelectedRow(); }));
    EXPECT_EQ(w.CurrentDir(), QStringLiteral("/"));

    // A link is probed first, then entered.
    select(w, row(w, QStringLiteral("latest")));
    // The first open only finds that the link leads to a folder: its icon changes and the remote
    // directory stays at the root. The second open enters it.
    ASSERT_TRUE(run(w, [&] { w.OpenSelectedRow(); }));
    EXPECT_EQ(FtpListView::iconKey(row(w, QStringLiteral("latest"))), QStringLiteral("FolderLink"));
    EXPECT_EQ(w.Ftp1().remoteDirectory(), QStringLiteral("/"));
    ASSERT_TRUE(run(w, [&] { w.OpenSelectedRow(); }));
    EXPECT_EQ(w.CurrentDir(), QStringLiteral("/sub"));

    // Logout; File > Close while not connected does nothing wrong.
    ASSERT_TRUE(run(w, [&] { w.action(QStringLiteral("mnuFileLogout"))->trigger(); }));
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Tarvo02"));
    EXPECT_EQ(w.lvwListing()->topLevelItemCount(), 0);
    EXPECT_TRUE(log(w).endsWith(QStringLiteral("Connection Closed\n")));
    // Closing again after logout must leave Login available.
    w.action(QStringLiteral("mnuFileClose"))->trigger();
    EXPECT_TRUE(w.action(QStringLiteral("mnuFileLogin"))->isEnabled());
    w.reject();
}

TEST_F(FtpWindowTest, UserLoginWithATraceThatNeverHoldsThePassword) {
    asUser();
    setFtp(QStringLiteral("RemoteDir"), QStringLiteral("/no such folder"));
    frmMainFTP w;
    // The RemoteDir setting names a folder the server doesn't have.
    ASSERT_TRUE(run(w, [&] { w.LoginToSite(); }));
    EXPECT_EQ(w.Ftp1().state(), ftp::State::Connected);
    // A refused folder silently becomes the one the server started in.
    EXPECT_EQ(w.site().RemoteDir, QStringLiteral("/"));
    EXPECT_EQ(w.CurrentDir(), QStringLiteral("/"));
    w.reject();

    // The trace is read only after the window has closed.
    const QString trace = QString::fromUtf8(readAll(w.TraceFile()));
    EXPECT_TRUE(w.TraceFile().startsWith(m_home.path()));
    EXPECT_TRUE(trace.contains(QStringLiteral("\n---> USER tester"))) << trace.toStdString();
    // The user name is traced as sent, the password only as four stars.
    EXPECT_TRUE(trace.contains(QStringLiteral("\n---> PASS ****")));
    EXPECT_FALSE(trace.contains(LoopbackFtpServer::kPassword));
    EXPECT_FALSE(log(w).contains(LoopbackFtpServer::kPassword));
}

TEST_F(FtpWindowTest, AWrongPasswordIsReportedAndTheWindowStaysUsable) {
    asUser(QStringLiteral("wrong-word"));
    ScriptedDialogs dialogs;
    dialogs.expectMsgBox(ui::Answer::OK);
    frmMainFTP w;
    ASSERT_TRUE(run(w, [&] { w.LoginToSite(); }));
    ASSERT_EQ(dialogs.shown().size(), 1u);
    EXPECT_EQ(dialogs.last().title, QStringLiteral("Tarvo02"));
    EXPECT_EQ(dialogs.last().style, MsgStyle::Exclamation);
    EXPECT_TRUE(dialogs.last().text.contains(QStringLiteral("127.0.0.1")));
    // The log repeats the box text followed by " 12003".
    EXPECT_TRUE(log(w).contains(dialogs.last().text + QStringLiteral(" 12003\n")));
    EXPECT_FALSE(dialogs.last().text.contains(QStringLiteral("wrong-word")));
    // The attempt's connection closed: said once, like the end of any connection.
    EXPECT_EQ(log(w).count(QStringLiteral("Connection Closed\n")), 1) << log(w).toStdString();
    EXPECT_EQ(w.Ftp1().state(), ftp::State::Closed);
    EXPECT_TRUE(w.action(QStringLiteral("mnuFileLogin"))->isEnabled());
    w.reject();
}

TEST_F(FtpWindowTest, TickedFilesDownloadIntoTheUpdateFolderWithProgress) {
    QByteArray big(600000, '\0');
    for (int i = 0; i < big.size(); ++i)
        big[i] = static_cast<char>(i % 253 == 0 ? '\r' : i % 251);
    writeFile(m_server.path(QStringLiteral("big.bin")), big);
    writeFile(m_server.path(QStringLiteral("small.txt")), "small\r\n");
    // A name that would climb out of the update folder on the original platform.
    writeFile(m_server.path(QStringLiteral("..\\evil.txt")), "evil");

    frmMainFTP w;
    ASSERT_TRUE(run(w, [&] { w.LoginToSite(); }));
    QSignalSpy progress(w.Progress(), &QProgressBar::valueChanged);
    tick(row(w, QStringLiteral("big.bin")));
    tick(row(w, QStringLiteral("small.txt")));
    tick(row(w, QStringLiteral("..\\evil.txt")));
    tick(w.lvwListing()->topLevelItem(0));  // the up entry never stops the downloads
    EXPECT_EQ(w.lvwListing()->selectedFileCount(), 4);
    // selectedFileCount counts every ticked row, up entry included, while GetFileCnt counts only
    // the files to fetch: 4 against 3.
    EXPECT_EQ(w.GetFileCnt(), 3);
    // The status line uses the first of the two counts.
    EXPECT_TRUE(w.lblLog()->text().startsWith(QStringLiteral("Status log: 4 file selected.")));

    ASSERT_TRUE(run(w, [&] { w.cmdStart()->click(); }));
    EXPECT_EQ(readAll(update(QStringLiteral("big.bin"))), big);
    EXPECT_EQ(readAll(update(QStringLiteral("small.txt"))), QByteArray("small\r\n"));
    // The server's backslash name is saved under its last part, evil.txt, in the update folder,
    // and nothing lands in Help.
    EXPECT_EQ(readAll(update(QStringLiteral("evil.txt"))), QByteArray("evil"));
    EXPECT_FALSE(QFile::exists(m_home.filePath(QStringLiteral("Help/evil.txt"))));
    for (int i = 0; i < w.lvwListing()->topLevelItemCount(); ++i)
        EXPECT_EQ(w.lvwListing()->topLevelItem(i)->checkState(0), Qt::Unchecked) << i;
    EXPECT_TRUE(w.cmdStart()->isVisibleTo(&w));
    EXPECT_FALSE(progress.isEmpty());
    // Progress moved during the transfer and is back at 0 afterwards.
    EXPECT_EQ(w.Progress()->value(), 0);
    EXPECT_TRUE(w.transfers().current().Overwrite);
    EXPECT_EQ(w.transfers().current().TransferType, 1);
    EXPECT_EQ(w.lblLog()->text(), QStringLiteral("Status log: 3 of 3 files downloaded."));
    w.reject();
}

TEST_F(FtpWindowTest, AnAbortedDownloadLeavesNoFile) {
    // 64 MiB, so the transfer is still running when the first progress value arrives.
    writeFile(m_server.path(QStringLiteral("huge.bin")), QByteArray(64 << 20, 'h'));
    frmMainFTP w;
    ASSERT_TRUE(run(w, [&] { w.LoginToSite(); }));
    // Abort is clicked on the first positive progress value, while it is still enabled.
    QObject::connect(w.Progress(), &QProgressBar::valueChanged, &w, [&](int value) {
        if (value > 0 && w.cmdAbort()->isEnabled())
            w.cmdAbort()->click();
    });
    select(w, row(w, QStringLiteral("huge.bin")));
    // Opening a file row downloads it.
    ASSERT_TRUE(run(w, [&] { w.OpenSelectedRow(); }));
    EXPECT_TRUE(log(w).contains(QStringLiteral("Transfer aborted\n")));
    // Each button keeps its own caption, whole within its width.
    EXPECT_EQ(w.cmdAbort()->text(), QStringLiteral("&Abort"));
    EXPECT_EQ(w.cmdStart()->text(), QStringLiteral("&Start Download"));
    EXPECT_GE(w.cmdAbort()->width(), w.cmdAbort()->sizeHint().width());
    // Hidden files are listed too, so neither a partial nor a temporary file may remain.
    EXPECT_TRUE(QDir(m_home.filePath(QStringLiteral("Help/update")))
                    .entryList(QDir::Files | QDir::Hidden)
                    .isEmpty());
    // Aborting a transfer keeps the connection.
    EXPECT_EQ(w.Ftp1().state(), ftp::State::Connected);
    w.reject();
}

// A full disk fails the download with the disk's reason in the status line and the log; the
// earlier file stays and no temporary file is left.
TEST_F(FtpWindowTest, AFullDiskFailsTheDownloadAndKeepsTheEarlierFile) {
    writeFile(m_server.path(QStringLiteral("big.bin")), QByteArray(600000, 'b'));
    ASSERT_TRUE(QDir().mkpath(m_home.filePath(QStringLiteral("Help/update"))));
    writeFile(update(QStringLiteral("big.bin")), "earlier");
    frmMainFTP w;
    ASSERT_TRUE(run(w, [&] { w.LoginToSite(); }));
    tick(row(w, QStringLiteral("big.bin")));
    {
        // The full disk lasts only for the download inside this scope.
        SmallDisk disk(0);
        ASSERT_TRUE(run(w, [&] { w.cmdStart()->click(); }));
    }
    // The expected reason names the final path in the update folder.
    const QString reason = QStringLiteral("Cannot write '%1': No space left on device")
                               .arg(update(QStringLiteral("big.bin")));
    EXPECT_EQ(w.lblLog()->text(), QStringLiteral("Status log: big.bin not downloaded: ") + reason);
    EXPECT_TRUE(log(w).contains(reason + u'\n'));
    EXPECT_EQ(readAll(update(QStringLiteral("big.bin"))), QByteArray("earlier"));
    EXPECT_EQ(
        QDir(m_home.filePath(QStringLiteral("Help/update"))).entryList(QDir::Files | QDir::Hidden),
        QStringList{QStringLiteral("big.bin")});
    w.reject();
}

TEST_F(FtpWindowTest, StoreReplacesTheRemoteFileAndStoreUniqueKeepsBoth) {
    asUser();
    const QByteArray older = "nineteen bytes old\n";
    const QByteArray newer = "forty-six bytes of the newer copy of the file\n";
    ASSERT_EQ(older.size(), 19);
    ASSERT_EQ(newer.size(), 46);
    // The server holds the older 19-byte file and the local folder the newer 46-byte one.
    writeFile(m_server.path(QStringLiteral("up.dat")), older);
    const QString local = m_home.filePath(QStringLiteral("up.dat"));
    writeFile(local, newer);
    ScriptedDialogs dialogs;
    frmMainFTP w;
    ASSERT_TRUE(run(w, [&] { w.cmdConnect()->click(); }));
    QAction* store = w.action(QStringLiteral("mnuActStore"));

    // Nothing downloaded in this opening, the remote file listed and shorter: replaced.
    dialogs.expectFileOpen(local);
    ASSERT_TRUE(run(w, [&] { store->trigger(); }));
    EXPECT_EQ(readAll(m_server.path(QStringLiteral("up.dat"))), newer);
    // The listing is refreshed after the store and shows the new size.
    EXPECT_EQ(row(w, QStringLiteral("up.dat"))->text(1), QStringLiteral("46 bytes"));

    // A listed remote file longer than the local one: replaced too, no refusal.
    writeFile(local, "short");
    dialogs.expectFileOpen(local);
    ASSERT_TRUE(run(w, [&] { store->trigger(); }));
    EXPECT_EQ(readAll(m_server.path(QStringLiteral("up.dat"))), QByteArray("short"));

    // StoreUnique keeps both.
    writeFile(local, "unique");
    dialogs.expectFileOpen(local);
    ASSERT_TRUE(run(w, [&] { w.action(QStringLiteral("mnuActStoreUnique"))->trigger(); }));
    // The server named the unique copy up.dat.1 and left up.dat untouched.
    EXPECT_EQ(readAll(m_server.path(QStringLiteral("up.dat"))), QByteArray("short"));
    EXPECT_EQ(readAll(m_server.path(QStringLiteral("up.dat.1"))), QByteArray("unique"));

    // A file not listed is stored plainly; a missing one is refused.
    const QString fresh = m_home.filePath(QStringLiteral("fresh.dat"));
    writeFile(fresh, "fresh");
    dialogs.expectFileOpen(fresh);
    ASSERT_TRUE(run(w, [&] { store->trigger(); }));
    EXPECT_EQ(readAll(m_server.path(QStringLiteral("fresh.dat"))), QByteArray("fresh"));
    // A chosen file that doesn't exist is refused with a critical box.
    dialogs.expectFileOpen(m_home.filePath(QStringLiteral("absent.dat")));
    dialogs.expectMsgBox(ui::Answer::OK);
    ASSERT_TRUE(run(w, [&] { store->trigger(); }));
    EXPECT_EQ(dialogs.last().text, QStringLiteral("File does not exist!"));
    EXPECT_EQ(dialogs.last().style, MsgStyle::Critical);
    // A cancelled file choice still finishes the command, without storing anything.
    dialogs.expectCancel();
    ASSERT_TRUE(run(w, [&] { store->trigger(); }));
    w.reject();
}

// After a store or a view the status line says what came of it, not an empty download time;
// a store the server refuses says that.
TEST_F(FtpWindowTest, TheStatusLineSaysWhatATransferDid) {
    writeFile(m_server.path(QStringLiteral("readme.txt")), "line one\n");
    writeFile(m_server.path(QStringLiteral("gone.txt")), "soon gone\n");
    const QString local = m_home.filePath(QStringLiteral("up.dat"));
    writeFile(local, QByteArray(300000, 'u'));
    ScriptedDialogs dialogs;
    frmMainFTP w;
    ASSERT_TRUE(run(w, [&] { w.cmdConnect()->click(); }));  // anonymous: may not write

    dialogs.expectFileOpen(local);
    ASSERT_TRUE(run(w, [&] { w.action(QStringLiteral("mnuActStore"))->trigger(); }));
    // The anonymous store fails, and the line starts with the upload failure.
    EXPECT_TRUE(w.lblLog()->text().startsWith(QStringLiteral("Status log: up.dat not uploaded: ")))
        << w.lblLog()->text().toStdString();

    select(w, row(w, QStringLiteral("readme.txt")));
    ASSERT_TRUE(run(w, [&] { w.action(QStringLiteral("mnuActView"))->trigger(); }));
    EXPECT_EQ(w.lblLog()->text(), QStringLiteral("Status log: readme.txt shown."));

    // The file is removed after the listing, so its row is still shown but viewing it fails.
    ASSERT_TRUE(QFile::remove(m_server.path(QStringLiteral("gone.txt"))));
    select(w, row(w, QStringLiteral("gone.txt")));
    ASSERT_TRUE(run(w, [&] { w.action(QStringLiteral("mnuActView"))->trigger(); }));
    EXPECT_TRUE(w.lblLog()->text().startsWith(QStringLiteral("Status log: gone.txt not shown: ")))
        << w.lblLog()->text().toStdString();
    w.reject();

    asUser();
    frmMainFTP user;
    ASSERT_TRUE(run(user, [&] { user.cmdConnect()->click(); }));
    dialogs.expectFileOpen(local);
    ASSERT_TRUE(run(user, [&] { user.action(QStringLiteral("mnuActStore"))->trigger(); }));
    EXPECT_EQ(user.lblLog()->text(), QStringLiteral("Status log: up.dat uploaded."));
    // A logged-in user may write, and all 300000 bytes arrive.
    EXPECT_EQ(readAll(m_server.path(QStringLiteral("up.dat"))).size(), 300000);
    user.reject();
}

// A connection that failed leaves nothing enabled that needs one, and says it is not
// connected; a connection made enables them.
TEST_F(FtpWindowTest, WithoutAConnectionNothingThatNeedsOneIsEnabled) {
    const int serverPort = m_server.port();
    // freePort gives a port with no server behind it, so the connect fails.
    setFtp(QStringLiteral("Port"), QString::number(LoopbackFtpServer::freePort()));
    ScriptedDialogs dialogs;
    dialogs.expectMsgBox(ui::Answer::OK);
    {
        frmMainFTP w;
        // Start Download is disabled before any connection.
        EXPECT_FALSE(w.cmdStart()->isEnabled());
        ASSERT_TRUE(run(w, [&] { w.cmdConnect()->click(); }));
        ASSERT_EQ(dialogs.shown().size(), 1u);
        EXPECT_EQ(w.Ftp1().state(), ftp::State::Closed);
        EXPECT_FALSE(w.cmdStart()->isEnabled());
        EXPECT_FALSE(w.action(QStringLiteral("mnuFileLogout"))->isEnabled());
        EXPECT_TRUE(w.action(QStringLiteral("mnuFileLogin"))->isEnabled());
        EXPECT_TRUE(w.lblLog()->text().startsWith(QStringLiteral("Status log: not connected")))
            << w.lblLog()->text().toStdString();
        w.reject();
    }
    setFtp(QStringLiteral("Port"), QString::number(serverPort));
    frmMainFTP w;
    ASSERT_TRUE(run(w, [&] { w.cmdConnect()->click(); }));
    // A connection that succeeds enables Start Download and Logout.
    EXPECT_TRUE(w.cmdStart()->isEnabled());
    EXPECT_TRUE(w.action(QStringLiteral("mnuFileLogout"))->isEnabled());
    EXPECT_EQ(w.lblLog()->text(), QStringLiteral("Status log: connected to 127.0.0.1."));
    // Closing the connection takes them away again.
    w.action(QStringLiteral("mnuFileClose"))->trigger();
    EXPECT_FALSE(w.cmdStart()->isEnabled());
    EXPECT_FALSE(w.action(QStringLiteral("mnuFileLogout"))->isEnabled());
    EXPECT_TRUE(w.lblLog()->text().startsWith(QStringLiteral("Status log: not connected")));
    w.reject();
}

// Every text the accessibility bus can read from `object` and the objects under it.
void accessibleTexts(QAccessibleInterface* object, QStringList& texts) {
    // Recurses through the children; a null interface ends the branch.
    if (!object)
        return;
    for (const auto kind : {QAccessible::Name, QAccessible::Value, QAccessible::Description})
        texts << object->text(kind);
    // Editable text is read through the text interface as well, since Name and Value need not hold
    // it.
    if (QAccessibleTextInterface* text = object->textInterface())
        texts << text->text(0, text->characterCount());
    for (int i = 0; i < object->childCount(); ++i)
        accessibleTexts(object->child(i), texts);
}

TEST_F(FtpWindowTest, ThePasswordIsInNoWidgetAndNothingTheAccessibilityBusReads) {
    asUser();
    frmMainFTP w;
    // The window is shown so its accessibility tree covers the visible widgets.
    w.show();
    ASSERT_TRUE(run(w, [&] { QTest::mouseClick(w.cmdConnect(), Qt::LeftButton); }));
    ASSERT_EQ(w.Ftp1().state(), ftp::State::Connected);  // the password was used
    QStringList texts;
    accessibleTexts(QAccessible::queryAccessibleInterface(&w), texts);
    // More than 10 texts shows the walk reached the window's children and not only its top.
    EXPECT_GT(texts.size(), 10);
    for (const QString& text : texts)
        EXPECT_FALSE(text.contains(LoopbackFtpServer::kPassword)) << text.toStdString();
    // Line edits are checked directly as well.
    for (const QLineEdit* box : w.findChildren<QLineEdit*>())
        EXPECT_FALSE(box->text().contains(LoopbackFtpServer::kPassword))
            << box->objectName().toStdString();
    w.reject();
}

TEST_F(FtpWindowTest, AListingAtTheCapGoesIntoTheListInOneInsertion) {
    // The server lists the folder as these lines: one more file than the window takes.
    QByteArray listing;
    const int files = 100001;
    // About 64 bytes a line, so the buffer grows once.
    listing.reserve(files * 64);
    for (int i = 0; i < files; ++i)
        listing += "-rw-r--r--   1 ftp      ftp          1234 Dec 14 11:21 file" +
                   QByteArray::number(i) + ".dat\r\n";
    writeFile(m_server.path(QStringLiteral(".listing")), listing);
    frmMainFTP w;
    QSignalSpy inserted(w.lvwListing()->model(), &QAbstractItemModel::rowsInserted);
    ASSERT_TRUE(run(w, [&] { w.cmdConnect()->click(); }));
    EXPECT_EQ(w.lvwListing()->topLevelItemCount(), 100001);  // the up entry and 100,000 files
    // All rows arrive in one rowsInserted signal, not one per row.
    EXPECT_EQ(inserted.size(), 1);
    // Row 100000 holds the last kept file, file99999.dat; file100000.dat is dropped.
    EXPECT_EQ(w.lvwListing()->topLevelItem(100000)->text(0), QStringLiteral("file99999.dat"));
    EXPECT_EQ(w.lvwListing()->topLevelItem(100000)->data(0, Qt::UserRole).toString(),
              QStringLiteral("/file99999.dat"));
    // The log counts the dropped entries.
    EXPECT_TRUE(log(w).contains(QStringLiteral("Listing cut: 1 more entries not shown\n")));
    w.reject();
}

// The window closes by Ctrl+F4 and Ctrl+W, as the program's other windows do.
TEST_F(FtpWindowTest, CtrlF4AndCtrlWCloseTheWindow) {
    for (const Qt::Key key : {Qt::Key_F4, Qt::Key_W}) {
        frmMainFTP w;
        // The window must be shown and active for the shortcut to reach it.
        ASSERT_TRUE(keyboard::showActive(w));
        keyboard::press(key, Qt::ControlModifier);
        EXPECT_FALSE(w.isVisible()) << key;
    }
}

TEST_F(FtpWindowTest, ViewShowsTheFileInTheProgramsViewerAndTheScratchFileGoes) {
    writeFile(m_server.path(QStringLiteral("readme.txt")), "line one\nline two\n");
    frmMainFTP w;
    ASSERT_TRUE(run(w, [&] { w.LoginToSite(); }));
    ASSERT_TRUE(run(w, [&] { w.ViewItem(row(w, QStringLiteral("readme.txt"))); }));
    // The viewer is a child object of the window but a separate top-level window.
    const auto viewers = w.findChildren<TextViewer*>();
    ASSERT_EQ(viewers.size(), 1);
    EXPECT_EQ(viewers.front()->text()->toPlainText(), QStringLiteral("line one\nline two\n"));
    EXPECT_TRUE(viewers.front()->isWindow());
    const QString scratch = w.ScratchFile();
    EXPECT_TRUE(QFile::exists(scratch));
    // The scratch file lives in the test's TMPDIR and its name starts with the program's prefix.
    EXPECT_TRUE(scratch.startsWith(m_home.filePath(QStringLiteral("tmp/tarvo02-"))));
    w.reject();
    // Closing the window deletes the scratch file.
    EXPECT_FALSE(QFile::exists(scratch));
}

TEST_F(FtpWindowTest, AServerThatStopsAnsweringEndsTheConnectionWithAWarning) {
    // A 1 s time-out makes the frozen server time out quickly.
    setFtp(QStringLiteral("Timeout"), QStringLiteral("1"));
    ScriptedDialogs dialogs;
    frmMainFTP w;
    ASSERT_TRUE(run(w, [&] { w.LoginToSite(); }));
    // The server stops answering after login, so the next command waits for its time-out.
    m_server.freeze();
    dialogs.expectMsgBox(ui::Answer::OK);
    ASSERT_TRUE(run(w, [&] { w.RefreshListing(); }));
    m_server.resume();
    EXPECT_EQ(dialogs.last().text, QStringLiteral("The server did not answer in time"));
    // The time-out closes the connection and resets the title.
    EXPECT_EQ(w.Ftp1().state(), ftp::State::Closed);
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Tarvo02"));
    w.reject();
}

TEST_F(FtpWindowTest, TheOnlineTestWarnsOnceWhenTheSiteCannotBeReached) {
    setFtp(QStringLiteral("Port"), QString::number(LoopbackFtpServer::freePort()));
    ScriptedDialogs dialogs;
    dialogs.expectMsgBox(ui::Answer::OK);
    frmMainFTP w;
    // CheckOnline returns at once and its box comes later, so the test spins until a box is shown
    // or 5 s pass.
    w.CheckOnline();
    spin(5000, [&] { return !dialogs.shown().empty(); });
    ASSERT_EQ(dialogs.shown().size(), 1u);
    EXPECT_EQ(dialogs.last().title, QStringLiteral("Internet Connection Status"));
    EXPECT_EQ(dialogs.last().text, QStringLiteral("You are not connected to the Internet."));
    EXPECT_EQ(dialogs.last().style, MsgStyle::OKOnly);
    w.CheckOnline();  // no second box
    // Lets events run for 300 ms, so a second box, if any, would have shown.
    spin(300, [] { return false; });
    EXPECT_EQ(dialogs.shown().size(), 1u);
    w.reject();
}

}  // namespace

// Without a mouse: the connect button, then Tab to the listing, arrows to a folder and Return
// lists it.
TEST_F(FtpWindowTest, AFolderListedFromTheKeyboard) {
    ASSERT_TRUE(QDir(m_server.root()).mkdir(QStringLiteral("sub")));
    writeFile(m_server.path(QStringLiteral("sub/inner.bin")), "12345678");
    frmMainFTP w;
    ASSERT_TRUE(keyboard::showActive(w));
    // Space presses the focused connect button.
    ASSERT_TRUE(keyboard::tabTo(w.cmdConnect()));
    ASSERT_TRUE(run(w, [] { keyboard::press(Qt::Key_Space); }));
    ASSERT_EQ(rowTexts(w), QStringList({QString(), QStringLiteral("sub")}));
    ASSERT_TRUE(keyboard::tabTo(w.lvwListing()));
    // Home goes to the up entry, Down moves to sub, and Return opens it.
    keyboard::press({Qt::Key_Home, Qt::Key_Down});
    ASSERT_TRUE(run(w, [] { keyboard::press(Qt::Key_Return); }));
    EXPECT_EQ(w.CurrentDir(), QStringLiteral("/sub"));
    EXPECT_EQ(rowTexts(w), QStringList({QString(), QStringLiteral("inner.bin")}));
    w.reject();
}

// No server: after OK on the box the keys are on the prompt, and Tab walks only what the prompt
// shows, never the listing and log under it.
TEST_F(FtpWindowTest, WithNoServerTheKeysStayOnThePrompt) {
    setFtp(QStringLiteral("Port"), QString::number(LoopbackFtpServer::freePort()));
    ScriptedDialogs dialogs;
    dialogs.expectMsgBox(ui::Answer::OK);
    frmMainFTP w;
    ASSERT_TRUE(keyboard::showActive(w));  // the window's activation tries the site
    spin(5000, [&] { return !dialogs.shown().empty(); });
    ASSERT_EQ(dialogs.shown().size(), 1u);
    // Four Tabs, with focus checked to stay inside fraConnect before each one.
    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(w.fraConnect()->isAncestorOf(keyboard::focus()))
            << i << ": " << keyboard::describe(keyboard::focus());
        keyboard::press(Qt::Key_Tab);
    }
    w.reject();
}

// Rows ticked and unticked with Space: the count says how many rows are ticked, the time of a
// few small files still shows a value, and Start Download (its shortcut) fetches those rows.
TEST_F(FtpWindowTest, TicksFromTheKeyboardAreCountedAndDownloaded) {
    for (const char* name : {"a.txt", "b.txt", "c.txt", "d.txt"})
        writeFile(m_server.path(QLatin1String(name)), "small\n");
    frmMainFTP w;
    ASSERT_TRUE(keyboard::showActive(w));
    ASSERT_TRUE(run(w, [&] { w.cmdConnect()->click(); }));
    FtpListView& list = *w.lvwListing();
    ASSERT_EQ(rowTexts(w), QStringList({QString(), "a.txt", "b.txt", "c.txt", "d.txt"}));
    ASSERT_TRUE(keyboard::tabTo(&list));
    keyboard::press(Qt::Key_Home);
    // Starting on the up entry, Down then Space ticks rows 1 to 4 one by one.
    for (int i = 0; i < 4; ++i)
        keyboard::press({Qt::Key_Down, Qt::Key_Space});
    for (int row = 1; row <= 4; ++row)
        EXPECT_EQ(list.topLevelItem(row)->checkState(0), Qt::Checked) << row;
    // Four 6-byte files are 24 bytes, far under a second at the window's rate, yet the time shows
    // 1.
    EXPECT_EQ(w.lblLog()->text(),
              QStringLiteral("Status log: 4 file selected.  download time = (1 secords)"));
    // From row 4, Up and Space untick c.txt, then b.txt, leaving a.txt and d.txt ticked.
    keyboard::press({Qt::Key_Up, Qt::Key_Space, Qt::Key_Up, Qt::Key_Space});
    EXPECT_TRUE(w.lblLog()->text().startsWith(QStringLiteral("Status log: 2 file selected.")))
        << w.lblLog()->text().toStdString();

    // Alt+S is Start Download's shortcut.
    ASSERT_TRUE(run(w, [] { keyboard::press(Qt::Key_S, Qt::AltModifier); }));
    EXPECT_EQ(w.lblLog()->text(), QStringLiteral("Status log: 2 of 2 files downloaded."));
    for (const char* name : {"a.txt", "d.txt"})
        EXPECT_TRUE(QFile::exists(update(QLatin1String(name)))) << name;
    for (const char* name : {"b.txt", "c.txt"})
        EXPECT_FALSE(QFile::exists(update(QLatin1String(name)))) << name;
    w.reject();
}

// The accessibility bus's Toggle on a row's first cell ticks and unticks the file as a click on
// its box does, counted in the status line and fetched by Start Download; on a folder it is
// refused. The row's other cells still select the row.
TEST_F(FtpWindowTest, TheBusTogglesATick) {
    ASSERT_TRUE(QDir(m_server.root()).mkdir(QStringLiteral("sub")));
    for (const char* name : {"a.txt", "b.txt"})
        writeFile(m_server.path(QLatin1String(name)), "small\n");
    frmMainFTP w;
    ASSERT_TRUE(keyboard::showActive(w));
    ASSERT_TRUE(run(w, [&] { w.cmdConnect()->click(); }));
    FtpListView& list = *w.lvwListing();
    ASSERT_EQ(rowTexts(w), QStringList({QString(), "sub", "a.txt", "b.txt"}));
    QAccessibleInterface* table = QAccessible::queryAccessibleInterface(&list);
    ASSERT_NE(table, nullptr);
    ASSERT_NE(table->tableInterface(), nullptr);
    // Finds a cell through the table interface and checks that it has actions and the row's text.
    const auto cell = [&](int row, int column) {
        QAccessibleInterface* found = table->tableInterface()->cellAt(row, column);
        EXPECT_NE(found, nullptr);
        EXPECT_NE(found ? found->actionInterface() : nullptr, nullptr);
        EXPECT_EQ(found ? found->text(QAccessible::Name) : QString(),
                  list.topLevelItem(row)->text(column));
        return found;
    };
    // True when the bus reports the first cell as checkable and checked.
    const auto busChecked = [&](int row) {
        QAccessibleInterface* found = cell(row, 0);
        return found && found->state().checkable && found->state().checked;
    };
    // Runs Toggle on the given cell; column 0 holds the tick.
    const auto toggle = [&](int row, int column = 0) {
        if (QAccessibleInterface* found = cell(row, column))
            found->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    };

    // Rows 2 and 3 are a.txt and b.txt; row 1 is the folder sub.
    toggle(2);
    toggle(3);
    EXPECT_EQ(list.topLevelItem(2)->checkState(0), Qt::Checked);
    EXPECT_EQ(list.topLevelItem(3)->checkState(0), Qt::Checked);
    EXPECT_TRUE(busChecked(3));
    EXPECT_TRUE(w.lblLog()->text().startsWith(QStringLiteral("Status log: 2 file selected.")))
        << w.lblLog()->text().toStdString();
    toggle(3);
    EXPECT_EQ(list.topLevelItem(3)->checkState(0), Qt::Unchecked);
    EXPECT_FALSE(busChecked(3));
    EXPECT_TRUE(w.lblLog()->text().startsWith(QStringLiteral("Status log: 1 file selected.")));
    // Toggle on the folder is refused with the directories message.
    toggle(1);
    EXPECT_EQ(list.topLevelItem(1)->checkState(0), Qt::Unchecked);
    EXPECT_EQ(w.lblLog()->text(),
              QStringLiteral(
                  "Status log: unable to download whole directories.  Please only select files."));
    const bool selected = list.topLevelItem(3)->isSelected();
    // Toggle on another column flips the selection, not the tick.
    toggle(3, 1);
    EXPECT_NE(list.topLevelItem(3)->isSelected(), selected);
    EXPECT_EQ(list.topLevelItem(3)->checkState(0), Qt::Unchecked);

    // Only a.txt is still ticked, so only a.txt is downloaded.
    ASSERT_TRUE(run(w, [&] { w.cmdStart()->click(); }));
    EXPECT_TRUE(QFile::exists(update(QStringLiteral("a.txt"))));
    EXPECT_FALSE(QFile::exists(update(QStringLiteral("b.txt"))));
    w.reject();
}

// The same through the real accessibility bus, as a screen reader works the window: Toggle on
// a file's first cell ticks it (on a folder it is refused), and Start Download's Press fetches
// the ticked file. Runs under tests/browser/run-on-a11y-bus (FtpAccessibilityBus).
TEST_F(FtpWindowTest, TheBusTicksAFileAndStartsItsDownloadOnTheBus) {
    // onbus::available is false outside the bus runner, and then the test is skipped.
    if (!onbus::available())
        GTEST_SKIP() << "runs under tests/browser/run-on-a11y-bus";
    ASSERT_TRUE(QDir(m_server.root()).mkdir(QStringLiteral("sub")));
    for (const char* name : {"a.txt", "b.txt"})
        writeFile(m_server.path(QLatin1String(name)), "small\n");
    // As in the program, the bridge is on the bus before the window is made.
    ASSERT_TRUE(QTest::qWaitFor([] { return QAccessible::isActive(); }, 10000));
    frmMainFTP w;
    ASSERT_TRUE(keyboard::showActive(w));
    ASSERT_TRUE(run(w, [&] { w.cmdConnect()->click(); }));
    FtpListView& list = *w.lvwListing();
    ASSERT_EQ(rowTexts(w), QStringList({QString(), "sub", "a.txt", "b.txt"}));

    const QString table = QStringLiteral("table:Files on the server");
    // Each command names a cell by table, row, column and action: row 3 is b.txt and row 1 is the
    // folder sub.
    onbus::Outcome outcome =
        onbus::run({"cell|" + table + "|3|0|Toggle", "cell|" + table + "|1|0|Toggle"});
    // The runner may skip by itself, and the test skips with it.
    if (outcome.skipped)
        GTEST_SKIP() << outcome.failure.toStdString();
    ASSERT_TRUE(outcome.failure.isEmpty()) << outcome.failure.toStdString();
    ASSERT_EQ(list.topLevelItem(3)->checkState(0), Qt::Checked);
    EXPECT_EQ(list.topLevelItem(1)->checkState(0), Qt::Unchecked);
    EXPECT_EQ(list.topLevelItem(2)->checkState(0), Qt::Unchecked);

    // The spy is made before Press, so a quick finish is still caught.
    QSignalSpy finished(&w, &frmMainFTP::commandFinished);
    outcome = onbus::run({QStringLiteral("act|push button:Start Download|Press")});
    ASSERT_TRUE(outcome.failure.isEmpty()) << outcome.failure.toStdString();
    ASSERT_TRUE(!finished.isEmpty() || finished.wait(15000));
    EXPECT_EQ(w.lblLog()->text(), QStringLiteral("Status log: b.txt downloaded."));
    EXPECT_EQ(readAll(update(QStringLiteral("b.txt"))), QByteArray("small\n"));
    EXPECT_FALSE(QFile::exists(update(QStringLiteral("a.txt"))));
    w.reject();
}
