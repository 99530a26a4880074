#pragma once

#include <sqlite3.h>

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include "core/DDConnections.h"
#include "core/Tarvo2002.h"
#include "platform/db/JetSql.h"

// Small dictionary databases for the loader tests, written with the engine directly.
namespace dictfixture {

// Creates (or extends) the database file at path with the given statements.
inline void makeDb(const QString& path, const QStringList& statements) {
    sqlite3* h = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(path).constData(), &h), SQLITE_OK);
    sqlite3_exec(h, "pragma synchronous = off", nullptr, nullptr, nullptr);
    for (const QString& sql : statements) {
        char* msg = nullptr;
        const int rc = sqlite3_exec(h, sql.toUtf8().constData(), nullptr, nullptr, &msg);
        EXPECT_EQ(rc, SQLITE_OK) << sql.toStdString() << ": " << (msg ? msg : "");
        sqlite3_free(msg);
    }
    sqlite3_close(h);
}

// One value of one query, as text ("" for none).
inline QString queryText(const QString& path, const QString& sql) {
    sqlite3* h = nullptr;
    QString result;
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &h, SQLITE_OPEN_READONLY, nullptr) ==
        SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(h, sql.toUtf8().constData(), -1, &st, nullptr) == SQLITE_OK &&
            sqlite3_step(st) == SQLITE_ROW) {
            result = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
        }
        sqlite3_finalize(st);
    }
    sqlite3_close(h);
    return result;
}

// The number of rows of a count statement on the database file at path, its "?" bound to
// `value`, read by the engine directly with the program's LIKE (the engine's own LIKE reads a
// pattern only up to a NUL); -1 when it cannot run.
inline qint64 boundCount(const QString& path, const QString& sql, const QString& value) {
    sqlite3* h = nullptr;
    qint64 count = -1;
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &h, SQLITE_OPEN_READONLY, nullptr) ==
        SQLITE_OK) {
        db::registerDialect(h);
        sqlite3_stmt* st = nullptr;
        const QByteArray text = value.toUtf8();
        if (sqlite3_prepare_v2(h, sql.toUtf8().constData(), -1, &st, nullptr) == SQLITE_OK &&
            sqlite3_bind_text(st, 1, text.constData(), int(text.size()), SQLITE_TRANSIENT) ==
                SQLITE_OK &&
            sqlite3_step(st) == SQLITE_ROW) {
            count = sqlite3_column_int64(st, 0);
        }
        sqlite3_finalize(st);
    }
    sqlite3_close(h);
    return count;
}

// The sample disc's Auxil folder copied into a temporary folder, to alter or remove files.
class AuxilCopy {
  public:
    AuxilCopy() {
        const QDir source(QStringLiteral(TARVO02_BUILD_DIR "/Auxil"));
        for (const QString& name : source.entryList(QDir::Files)) {
            QFile::copy(source.filePath(name), m_dir.filePath(name));
        }
    }
    // The folder as gAuxilDir holds it: ending in a separator.
    QString folder() const { return m_dir.path() + QLatin1Char('/'); }
    QString file(const QString& name) const { return m_dir.filePath(name); }

  private:
    QTemporaryDir m_dir;
};

inline const char* const kDictionaryFiles[] = {
    "DD_CDQPXFILEFLD", "DD_CDQPXFILE", "DD_FOOTNOTES",    "DD_GEOREF",      "HelpFile",
    "DD_VALIDVAL",     "DD_NAICS2002", "DD_NAICS2002BDG", "DD_NAICS1997",   "DD_NAICS1997BDG",
    "DD_VALSYN",       "DD_PRODSERV",  "QuickRpt",        "DD_SYMBOLS",     "DD_SURVINSTSECT",
    "DD_PUBSER",       "DD_FIELD",     "DD_UNITS",        "DD_SURVINSTPAR",
};

// The connections OpenDDConnections makes, and how many of them are open.
inline constexpr DDConnection DDConnections::*kOpenedAtStart[] = {
    &DDConnections::gConnDDCDQpxFileFld, &DDConnections::gConnDDCDQpxFile,
    &DDConnections::gConnDDFootnotes,    &DDConnections::gConnDDGeoRef,
    &DDConnections::gConnHelpFile,       &DDConnections::gConnDDValidVal,
    &DDConnections::gConnDDNaics2002,    &DDConnections::gConnDDNaics2002Bdg,
    &DDConnections::gConnDDNaics1997,    &DDConnections::gConnDDNaics1997Bdg,
    &DDConnections::gConnDDValSyn,       &DDConnections::gConnDDProdServ,
    &DDConnections::gConnQuickRpt,       &DDConnections::gConnDDSymbols,
    &DDConnections::gConnDDSurvInstSect, &DDConnections::gConnDDPubSer,
    &DDConnections::gConnDDField,        &DDConnections::gConnDDUnits,
};

inline int openCount() {
    int n = 0;
    for (DDConnection DDConnections::*c : kOpenedAtStart) {
        n += IsOpen(ddConnections().*c) ? 1 : 0;
    }
    return n;
}

// An Auxil folder of one small database per dictionary file, each with a one-column table of
// its name; gAuxilDir points at it while the test runs. Tests replace tables as they need.
class DictFolder : public ::testing::Test {
  protected:
    void SetUp() override {
        m_savedAuxil = folders().gAuxilDir;
        folders().gAuxilDir = m_dir.path() + QLatin1Char('/');
        for (const char* name : kDictionaryFiles) {
            makeDb(file(name), {QStringLiteral("create table %1 (code text)").arg(name)});
        }
        makeDb(file("DD_VALIDVAL"), {"insert into DD_VALIDVAL values ('x')"});
    }
    void TearDown() override {
        CloseSurvInstParConnection();
        CloseDDConnections();
        folders().gAuxilDir = m_savedAuxil;
    }
    QString file(const char* name) const {
        return m_dir.filePath(QLatin1String(name) + QStringLiteral(".mdb"));
    }
    // Replaces the table of a database file by one built from the statements.
    void replaceTable(const char* name, const QStringList& statements) {
        QStringList all{QStringLiteral("drop table if exists %1").arg(QLatin1String(name))};
        makeDb(file(name), all + statements);
    }

    QTemporaryDir m_dir;
    QString m_savedAuxil;
};

}  // namespace dictfixture
