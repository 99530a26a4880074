#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "core/DDConnections.h"
#include "core/DictFixture.h"
#include "core/DictQuery.h"
#include "core/StartupUpkeep.h"
#include "core/Tarvo2002.h"
#include "platform/base/AppError.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/db/jet/JetBuilder.h"
#include "support/FileBytes.h"
#include "support/ReadOnlyMedium.h"
#include "support/ScopedEnv.h"
#include "support/ScriptedDialogs.h"
#include "support/SqliteWaits.h"

using dictfixture::makeDb;
using dictfixture::openCount;
using dictfixture::queryText;

namespace {

using DictFolder = dictfixture::DictFolder;

}  // namespace

TEST_F(DictFolder, EveryDatabaseOpensWithoutMessage) {
    ScriptedDialogs dialogs;
    OpenDDConnections();
    OpenDDStartupConnections();
    EXPECT_EQ(openCount(), 18);
    EXPECT_TRUE(IsOpen(ddConnections().gConnDDSurvInstPar));
    EXPECT_TRUE(dialogs.shown().empty());
    // Only the report database is writable.
    EXPECT_NO_THROW(ddConnections().gConnQuickRpt->execute(
        QStringLiteral("insert into QuickRpt values ('a')")));
    EXPECT_THROW(
        ddConnections().gConnDDUnits->execute(QStringLiteral("insert into DD_UNITS values ('a')")),
        AppError);

    CloseSurvInstParConnection();
    EXPECT_FALSE(ddConnections().gConnDDSurvInstPar);
    CloseDDConnections();
    EXPECT_EQ(openCount(), 0);
}

TEST_F(DictFolder, MissingDatabaseCostsOneBoxAndOnlyItsConnection) {
    ASSERT_TRUE(QFile::remove(file("DD_UNITS")));
    ScriptedDialogs dialogs;
    dialogs.expectMsgBox(ui::Answer::OK);
    OpenDDConnections();
    ASSERT_EQ(dialogs.shown().size(), 1u);
    EXPECT_TRUE(dialogs.last().text.contains(QStringLiteral("DD_UNITS")));
    EXPECT_FALSE(IsOpen(ddConnections().gConnDDUnits));
    EXPECT_EQ(openCount(), 17);
    CloseDDConnections();  // silent for the one that never opened
    EXPECT_EQ(dialogs.shown().size(), 1u);
}

TEST_F(DictFolder, MissingProgrammeDatabaseIsReportedOnce) {
    ASSERT_TRUE(QFile::remove(file("DD_SURVINSTPAR")));
    ScriptedDialogs dialogs;
    dialogs.expectMsgBox(ui::Answer::OK);
    OpenDDConnections();
    OpenDDStartupConnections();
    CloseSurvInstParConnection();
    EXPECT_EQ(dialogs.shown().size(), 1u);
    EXPECT_TRUE(IsOpen(ddConnections().gConnDDPubSer));
}

TEST_F(DictFolder, ValidValuesLinkWritesNothingIntoTheFieldDatabase) {
    ScriptedDialogs dialogs;
    const QByteArray before = [&] {
        QFile f(file("DD_FIELD"));
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }();
    AttachDDTable(QStringLiteral("DD_FIELD"), QStringLiteral("DD_VALIDVAL"),
                  QStringLiteral("DD_VALIDVAL"));
    AttachDDTable(QStringLiteral("DD_FIELD"), QStringLiteral("DD_VALIDVAL"),
                  QStringLiteral("DD_VALIDVAL"));  // a later start: nothing shown
    OpenDDConnections();
    EXPECT_TRUE(dialogs.shown().empty());
    QString code;
    FirstRow(ddConnections().gConnDDField, QStringLiteral("select code from DD_VALIDVAL"),
             [&](const DictRow& row) { code = TextOf(row(QStringLiteral("code"))); });
    EXPECT_EQ(code, "x");
    QFile f(file("DD_FIELD"));
    f.open(QIODevice::ReadOnly);
    EXPECT_EQ(f.readAll(), before);
}

TEST_F(DictFolder, AfterAChangeOfDriveEveryConnectionAndTheLinkUseTheNewFolder) {
    ScriptedDialogs dialogs;
    auto start = [] {
        AttachDDTable(QStringLiteral("DD_FIELD"), QStringLiteral("DD_VALIDVAL"),
                      QStringLiteral("DD_VALIDVAL"));
        OpenDDConnections();
    };
    auto linkedCode = [] {
        QString code;
        FirstRow(ddConnections().gConnDDField, QStringLiteral("select code from DD_VALIDVAL"),
                 [&](const DictRow& row) { code = TextOf(row(QStringLiteral("code"))); });
        return code;
    };
    start();
    EXPECT_EQ(linkedCode(), "x");

    QTemporaryDir other;
    for (const char* name : dictfixture::kDictionaryFiles) {
        makeDb(other.filePath(QLatin1String(name) + QStringLiteral(".mdb")),
               {QStringLiteral("create table %1 (code text)").arg(QLatin1String(name))});
    }
    makeDb(other.filePath(QStringLiteral("DD_VALIDVAL.mdb")),
           {"insert into DD_VALIDVAL values ('y')"});
    CloseDDConnections();
    folders().gAuxilDir = other.path() + QLatin1Char('/');
    start();
    for (DDConnection DDConnections::*member : dictfixture::kOpenedAtStart) {
        const DDConnection& conn = ddConnections().*member;
        ASSERT_TRUE(IsOpen(conn));
        EXPECT_TRUE(conn->hostPath().startsWith(other.path())) << conn->hostPath().toStdString();
    }
    EXPECT_EQ(linkedCode(), "y");
    EXPECT_TRUE(dialogs.shown().empty());
}

TEST_F(DictFolder, LinkToMissingSourceIsReported) {
    ASSERT_TRUE(QFile::remove(file("DD_VALIDVAL")));
    ScriptedDialogs dialogs;
    dialogs.expectMsgBox(ui::Answer::OK);
    AttachDDTable(QStringLiteral("DD_FIELD"), QStringLiteral("DD_VALIDVAL"),
                  QStringLiteral("DD_VALIDVAL"));
    EXPECT_EQ(dialogs.shown().size(), 1u);
}

namespace {

// A report database with free space to reclaim, and its row count.
void makeReportDb(const QString& path) {
    makeDb(path, {"create table rpt (v text)",
                  "with recursive n(i) as (select 1 union all select i + 1 from n where i < 2000) "
                  "insert into rpt select printf('%0500d', i) from n",
                  "delete from rpt where rowid > 10"});
}

QString rowCount(const QString& path) {
    return queryText(path, QStringLiteral("select count(*) from rpt"));
}

}  // namespace

// Published dictionary files are Jet files and never written: the report database is one of
// ours in the user's data folder, made from the published one, and the valid-values link is the
// program's own.
TEST_F(DictFolder, PublishedJetDictionaryFilesAreNeverWritten) {
    using namespace jettest;
    QTemporaryDir userData;
    ScopedEnv xdg("XDG_DATA_HOME", QFile::encodeName(userData.path()));
    const auto writeJet = [&](const char* name, const QByteArray& table, const QList<Col>& cols,
                              const QList<Row>& rows) {
        JetBuilder jet;
        jet.tableName = table;
        const QByteArray bytes = jet.build(cols, rows);
        QFile f(file(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
        return bytes;
    };
    const QByteArray report = writeJet(
        "QuickRpt", "RptLines", {{jt::Text, "LINE", 40}, {jt::Long, "N"}}, {{"published", 1}});
    const QByteArray field = writeJet("DD_FIELD", "DD_FIELD", {{jt::Text, "code", 20}}, {{"f"}});
    const QString own = userData.path() + QStringLiteral("/Tarvo02/QuickRpt.mdb");
    ScriptedDialogs dialogs;
    for (int start = 0; start < 2; ++start) {
        CompactQuickReportDB();
        AttachDDTable(QStringLiteral("DD_FIELD"), QStringLiteral("DD_VALIDVAL"),
                      QStringLiteral("DD_VALIDVAL"));
        OpenDDConnections();
        ASSERT_TRUE(dialogs.shown().empty()) << dialogs.last().describe().toStdString();
        ASSERT_TRUE(IsOpen(ddConnections().gConnQuickRpt));
        if (start == 0) {
            // A report refills its table.
            ddConnections().gConnQuickRpt->execute(QStringLiteral("delete from RptLines"));
            ddConnections().gConnQuickRpt->execute(
                QStringLiteral("insert into RptLines values ('ours', 2)"));
        }
        QString line, code;
        FirstRow(ddConnections().gConnQuickRpt, QStringLiteral("select LINE from RptLines"),
                 [&](const DictRow& row) { line = TextOf(row(QStringLiteral("LINE"))); });
        FirstRow(ddConnections().gConnDDField, QStringLiteral("select code from DD_VALIDVAL"),
                 [&](const DictRow& row) { code = TextOf(row(QStringLiteral("code"))); });
        EXPECT_EQ(line, "ours") << "the own report database lasts from start to start";
        EXPECT_EQ(code, "x");
        CloseDDConnections();
    }
    EXPECT_EQ(ReportDatabasePath(), own);
    for (const auto& [name, bytes] :
         {std::pair{"QuickRpt", report}, std::pair{"DD_FIELD", field}}) {
        QFile f(file(name));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), bytes) << name;
    }
}

// A report database this user cannot write, or whose folder they cannot write (read-only
// media; or a file they may write in a folder where the engine cannot make its rollback
// journal), is not written through starts and reports: they use a copy in the user's data
// folder.
TEST_F(DictFolder, AReportDatabaseThatCannotBeWrittenIsCopiedAndLeftAsItWas) {
    using Reach = WriteProtected::Reach;
    const QString shipped = file("QuickRpt");
    const QByteArray before = readAll(shipped);
    for (const auto& [protectedPath, reach] :
         {std::pair{m_dir.path(), Reach::WithContents}, std::pair{m_dir.path(), Reach::Alone},
          std::pair{shipped, Reach::WithContents}}) {
        SCOPED_TRACE(protectedPath.toStdString() + (reach == Reach::Alone ? " alone" : ""));
        QTemporaryDir userData;
        ScopedEnv xdg("XDG_DATA_HOME", QFile::encodeName(userData.path()));
        const WriteProtected readOnly(protectedPath, reach);
        ScriptedDialogs dialogs;
        for (int start = 0; start < 2; ++start) {
            CompactQuickReportDB();
            OpenDDConnections();
            ASSERT_TRUE(IsOpen(ddConnections().gConnQuickRpt));
            if (start == 0) {
                ddConnections().gConnQuickRpt->execute(
                    QStringLiteral("insert into QuickRpt values ('built')"));
            }
            QString code;
            FirstRow(ddConnections().gConnQuickRpt, QStringLiteral("select code from QuickRpt"),
                     [&](const DictRow& row) { code = TextOf(row(QStringLiteral("code"))); });
            EXPECT_EQ(code, "built");
            CloseDDConnections();
        }
        EXPECT_EQ(ReportDatabasePath(), userData.path() + QStringLiteral("/Tarvo02/QuickRpt.mdb"));
        EXPECT_TRUE(dialogs.shown().empty()) << dialogs.last().describe().toStdString();
        EXPECT_EQ(readAll(shipped), before);
    }
}

namespace {

// A start as far as the report database goes: compaction, then the connections.
void startReports() {
    CompactQuickReportDB();
    OpenDDConnections(ReportConnection::Later);
    OpenReportConnection();
}

// The first code of the report database's table, "" for none; 3078 without the table.
QString firstReportCode(const QString& table = QStringLiteral("QuickRpt")) {
    QString code;
    FirstRow(ddConnections().gConnQuickRpt, QStringLiteral("select code from ") + table,
             [&](const DictRow& row) { code = TextOf(row(QStringLiteral("code"))); });
    return code;
}

// An Auxil folder on read-only media: the reports are built in the user's copy.
class ReadOnlyAuxil : public DictFolder {
  protected:
    QTemporaryDir userData;
    ScopedEnv xdg{"XDG_DATA_HOME", QFile::encodeName(userData.path())};
    WriteProtected readOnly{m_dir.path()};
    const QString own = userData.path() + QStringLiteral("/Tarvo02/QuickRpt.mdb");
    ScriptedDialogs dialogs;
};

}  // namespace

// The user's copy holds only reports that can be built again: a changed Auxil file (a new
// disc, a new table in it) is copied again at the next start; an unchanged one is kept, with
// the reports built in it.
TEST_F(ReadOnlyAuxil, TheUsersCopyIsMadeAgainWhenTheAuxilFileChanges) {
    startReports();
    ddConnections().gConnQuickRpt->execute(QStringLiteral("insert into QuickRpt values ('built')"));
    CloseDDConnections();
    startReports();
    EXPECT_EQ(firstReportCode(), "built");
    CloseDDConnections();

    makeDb(file("QuickRpt"),
           {"create table NewRpt (code text)", "insert into NewRpt values ('n')"});
    startReports();
    EXPECT_EQ(firstReportCode(QStringLiteral("NewRpt")), "n");
    EXPECT_EQ(firstReportCode(), "");
    EXPECT_EQ(ReportDatabasePath(), own);
    EXPECT_TRUE(dialogs.shown().empty()) << dialogs.last().describe().toStdString();
}

// The copy is replaced only while nothing reads or writes it: not under the program's own open
// connection, nor while a report is being read from it (here or in another program); and a new
// copy that cannot be made leaves the old one in use. Each time it is made at a later start.
TEST_F(ReadOnlyAuxil, AChangedAuxilFileReplacesTheCopyOnlyWhenTheCopyIsFree) {
    startReports();
    ddConnections().gConnQuickRpt->execute(QStringLiteral("insert into QuickRpt values ('built')"));
    makeDb(file("QuickRpt"), {"create table NewRpt (code text)"});
    const QByteArray changed = readAll(file("QuickRpt"));
    const auto stillOld = [&] {
        EXPECT_EQ(firstReportCode(), "built");
        EXPECT_THROW(firstReportCode(QStringLiteral("NewRpt")), AppError);
    };

    EXPECT_EQ(ReportDatabasePath(), own);  // asked for while the connection is open
    stillOld();
    CloseDDConnections();

    for (const bool inTransaction : {true, false}) {
        SCOPED_TRACE(inTransaction ? "a report being read" : "another program's connection");
        db::Connection reader;
        reader.setMode(db::ConnectMode::Read);
        reader.open(QStringLiteral("Data Source=") + db::quoteConnectionValue(own));
        db::Recordset rows;
        if (inTransaction) {
            reader.beginTrans();
            rows.openForwardOnly(QStringLiteral("select code from QuickRpt"), {}, reader);
        }
        startReports();
        stillOld();
        CloseDDConnections();
    }

    {
        QFile damaged(file("QuickRpt"));
        ASSERT_TRUE(damaged.open(QIODevice::WriteOnly | QIODevice::Truncate));
        damaged.write(QByteArray(4096, 'x'));
    }
    startReports();
    stillOld();
    CloseDDConnections();

    {
        QFile repaired(file("QuickRpt"));
        ASSERT_TRUE(repaired.open(QIODevice::WriteOnly | QIODevice::Truncate));
        repaired.write(changed);
    }
    startReports();
    EXPECT_EQ(firstReportCode(), "");
    EXPECT_EQ(firstReportCode(QStringLiteral("NewRpt")), "");
    EXPECT_TRUE(dialogs.shown().empty()) << dialogs.last().describe().toStdString();
    EXPECT_EQ(
        QDir(userData.path() + QStringLiteral("/Tarvo02")).entryList(QDir::Files),
        QStringList({"QuickRpt.mdb", "QuickRpt.mdb-shm", "QuickRpt.mdb-wal", "QuickRpt.source"}));
}

// A copy that no longer opens is replaced when the Auxil file changes, and the log an
// interrupted run left beside it is not read into the new one.
TEST_F(ReadOnlyAuxil, ADamagedCopyIsReplacedWithoutTheFilesBesideIt) {
    startReports();
    CloseDDConnections();
    {
        // Another database's log, with rows in it, as a crash leaves it.
        QTemporaryDir other;
        const QString file = other.filePath(QStringLiteral("other.mdb"));
        makeDb(file, {"pragma journal_mode = wal", "create table QuickRpt (code text)"});
        sqlite3* h = nullptr;
        ASSERT_EQ(sqlite3_open(QFile::encodeName(file).constData(), &h), SQLITE_OK);
        sqlite3_exec(h, "pragma wal_autocheckpoint = 0; insert into QuickRpt values ('stale')",
                     nullptr, nullptr, nullptr);
        QFile::remove(own + QStringLiteral("-wal"));
        EXPECT_TRUE(QFile::copy(file + QStringLiteral("-wal"), own + QStringLiteral("-wal")));
        sqlite3_close(h);
    }
    {
        QFile damaged(own);
        ASSERT_TRUE(damaged.open(QIODevice::WriteOnly | QIODevice::Truncate));
        damaged.write(QByteArray(4096, 'x'));
    }
    makeDb(file("QuickRpt"), {"insert into QuickRpt values ('new')"});
    startReports();
    EXPECT_EQ(firstReportCode(), "new");
    EXPECT_TRUE(dialogs.shown().empty()) << dialogs.last().describe().toStdString();
}

// A copy that no longer opens (its first bytes overwritten) is made again from its unchanged
// source at the next start, without a word: it held only reports that can be built again. So
// is one damaged while the program runs, when Quick Reports asks for it again.
TEST_F(ReadOnlyAuxil, ACopyThatNoLongerOpensIsMadeAgainFromItsSource) {
    const auto damage = [&] {
        QFile file(own);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        file.write(QByteArray(100, 'x'));
    };
    startReports();
    ddConnections().gConnQuickRpt->execute(QStringLiteral("insert into QuickRpt values ('built')"));
    CloseDDConnections();
    damage();
    startReports();
    ASSERT_TRUE(IsOpen(ddConnections().gConnQuickRpt));
    EXPECT_EQ(firstReportCode(), "");
    CloseDDConnections();

    damage();
    OpenDDConnections(ReportConnection::Later);
    OpenReportDatabase();
    EXPECT_EQ(firstReportCode(), "");
    EXPECT_TRUE(dialogs.shown().empty()) << dialogs.last().describe().toStdString();
}

// Asking where the report database is makes nothing and replaces nothing: the copy is made and
// made again by start-up's upkeep alone.
TEST_F(ReadOnlyAuxil, TheReportDatabasePathOnlyAnswers) {
    EXPECT_EQ(ReportDatabasePath(), own);
    EXPECT_FALSE(QFileInfo::exists(own));
    startReports();
    CloseDDConnections();
    makeDb(file("QuickRpt"), {"create table NewRpt (code text)"});
    const QByteArray copy = readAll(own);
    const QByteArray record = readAll(userData.path() + QStringLiteral("/Tarvo02/QuickRpt.source"));
    EXPECT_EQ(ReportDatabasePath(), own);
    EXPECT_EQ(readAll(own), copy);
    EXPECT_EQ(readAll(userData.path() + QStringLiteral("/Tarvo02/QuickRpt.source")), record);
    startReports();
    EXPECT_EQ(firstReportCode(QStringLiteral("NewRpt")), "");
}

// With neither the Auxil folder nor the user's data folder writable there is no report
// database: start-up says nothing, and the reports, when asked for, name the folder.
TEST_F(DictFolder, WithoutAPlaceForTheReportDatabaseOnlyTheReportsSaySo) {
    QTemporaryDir home;
    {
        QFile inTheWay(home.filePath(QStringLiteral("file")));
        ASSERT_TRUE(inTheWay.open(QIODevice::WriteOnly));
    }
    const QString data = home.filePath(QStringLiteral("file/data"));
    ScopedEnv xdg("XDG_DATA_HOME", QFile::encodeName(data));
    const WriteProtected readOnly(m_dir.path());
    ScriptedDialogs dialogs;
    startReports();
    OpenDDConnections();
    EXPECT_TRUE(dialogs.shown().empty()) << dialogs.last().describe().toStdString();
    EXPECT_FALSE(IsOpen(ddConnections().gConnQuickRpt));
    try {
        OpenReportDatabase();
        ADD_FAILURE() << "the report database opened";
    } catch (const AppError& e) {
        EXPECT_EQ(e.number(), err::PathFileAccess);
        EXPECT_TRUE(e.description().contains(data + QStringLiteral("/Tarvo02")))
            << e.description().toStdString();
    }
}

// The Auxil folder's report database is written by the reports alone: opening it leaves every
// byte, and after a build a copy of it still opens from read-only media.
TEST_F(DictFolder, TheAuxilReportDatabaseKeepsItsJournalAndOpensFromReadOnlyMedia) {
    const QString shipped = file("QuickRpt");
    const QByteArray before = readAll(shipped);
    ScriptedDialogs dialogs;
    OpenDDConnections();
    ASSERT_EQ(ReportDatabasePath(), shipped);
    CloseDDConnections();
    EXPECT_EQ(readAll(shipped), before);

    OpenDDConnections();
    ddConnections().gConnQuickRpt->execute(QStringLiteral("insert into QuickRpt values ('a')"));
    CloseDDConnections();
    QTemporaryDir medium;
    const QString copy = medium.filePath(QStringLiteral("QuickRpt.mdb"));
    ASSERT_TRUE(QFile::copy(shipped, copy));
    EXPECT_EQ(openErrorOnReadOnlyMedium(copy), QString());
    EXPECT_TRUE(dialogs.shown().empty());
}

TEST_F(DictFolder, CompactionShrinksAndKeepsTheReportDatabase) {
    const QString live = file("QuickRpt");
    QFile::remove(live);
    makeReportDb(live);
    const qint64 before = QFileInfo(live).size();
    ScriptedDialogs dialogs;

    // While the program holds it open it is left alone.
    OpenDDConnections();
    CompactQuickReportDB();
    EXPECT_EQ(QFileInfo(live).size(), before);
    CloseDDConnections();

    CompactQuickReportDB();
    EXPECT_LT(QFileInfo(live).size(), before);
    EXPECT_EQ(rowCount(live), "10");
    EXPECT_TRUE(dialogs.shown().empty());
}

TEST_F(DictFolder, InterruptedCompactionLosesNothing) {
    const QString live = file("QuickRpt");
    const QString copy = file("Quick2Rpt");
    ScriptedDialogs dialogs;

    // Interrupted while the copy was written: the unfinished copy goes, the database stays.
    QFile::remove(live);
    makeReportDb(live);
    {
        QFile partial(copy);
        ASSERT_TRUE(partial.open(QIODevice::WriteOnly));
        partial.write("SQLite format 3\0 truncated", 26);
    }
    CompactQuickReportDB();
    EXPECT_EQ(rowCount(live), "10");
    EXPECT_FALSE(QFileInfo::exists(copy));

    // Interrupted after the database was removed and before the copy was renamed.
    ASSERT_TRUE(QFile::rename(live, copy));
    CompactQuickReportDB();
    EXPECT_EQ(rowCount(live), "10");
    EXPECT_FALSE(QFileInfo::exists(copy));

    // A compaction that fails midway leaves the database byte for byte.
    QFile::remove(live);
    {
        QFile notADatabase(live);
        ASSERT_TRUE(notADatabase.open(QIODevice::WriteOnly));
        notADatabase.write(QByteArray(4096, 'x'));
    }
    CompactQuickReportDB();
    EXPECT_EQ(QFileInfo(live).size(), 4096);
    EXPECT_TRUE(dialogs.shown().empty());
}

// Another connection to the report database (another copy of the program) keeps what it
// writes after a compaction; while it is writing there is no compaction and no wait; scratch
// copies of interrupted compactions go at start-up.
TEST_F(DictFolder, CompactionKeepsOtherConnectionsWhole) {
    const QString live = file("QuickRpt");
    QFile::remove(live);
    makeReportDb(live);
    const qint64 before = QFileInfo(live).size();
    ScriptedDialogs dialogs;
    db::Connection other;
    other.open(QStringLiteral("Data Source=") + db::quoteConnectionValue(live));

    CompactQuickReportDB();
    EXPECT_LT(QFileInfo(live).size(), before);
    other.execute(QStringLiteral("insert into rpt values ('after')"));
    EXPECT_EQ(rowCount(live), "11");

    other.execute(QStringLiteral("insert into rpt select v from rpt"));
    other.execute(QStringLiteral("delete from rpt where rowid > 11"));
    const qint64 grown = QFileInfo(live).size();
    other.beginTrans();
    other.execute(QStringLiteral("insert into rpt values ('pending')"));
    {
        const SqliteWaits waits;
        CompactQuickReportDB();
        EXPECT_EQ(waits.count(), 0);
    }
    other.commitTrans();
    EXPECT_GE(QFileInfo(live).size(), grown);
    EXPECT_EQ(rowCount(live), "12");

    const QStringList leftovers{".QuickRpt.mdb.compact-0123abcd",
                                ".QuickRpt.mdb.compact-0123abcd-journal"};
    for (const QString& name : leftovers + QStringList{".DD_FIELD.mdb.compact-1"}) {
        QFile f(m_dir.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    CompactQuickReportDB();
    for (const QString& name : leftovers) {
        EXPECT_FALSE(QFileInfo::exists(m_dir.filePath(name))) << name.toStdString();
    }
    EXPECT_TRUE(QFileInfo::exists(m_dir.filePath(".DD_FIELD.mdb.compact-1")));
    EXPECT_EQ(rowCount(live), "12");
    EXPECT_TRUE(dialogs.shown().empty());
}

// A program folder whose name holds ";" (the connection texts quote their file).
TEST_F(DictFolder, FolderNameHoldingASemicolonOpens) {
    QTemporaryDir parent;
    const QString folder = parent.filePath(QStringLiteral("semi;colon"));
    ASSERT_TRUE(QDir().mkpath(folder));
    for (const QString& name : QDir(m_dir.path()).entryList({QStringLiteral("*.mdb")})) {
        ASSERT_TRUE(QFile::copy(m_dir.filePath(name), folder + QLatin1Char('/') + name));
    }
    folders().gAuxilDir = folder + QLatin1Char('/');
    ScriptedDialogs dialogs;
    OpenDDConnections();
    OpenDDStartupConnections();
    EXPECT_EQ(openCount(), 18);
    EXPECT_TRUE(dialogs.shown().empty());
}
