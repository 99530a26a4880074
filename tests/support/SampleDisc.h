#pragma once

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <map>
#include <memory>

#include "core/DDConnections.h"
#include "core/DataDrives.h"
#include "core/DictFixture.h"
#include "core/DisplayPrefs.h"
#include "core/FinderCriteria.h"
#include "core/Tarvo2002.h"
#include "platform/fs/Drives.h"
#include "platform/registry/Settings.h"

// Data drives for a test, each a temporary copy of the sample disc's layout in the "TARVO02"
// start mode (data root and program folders in D:\Tarvo02\): the marker, the dictionary and
// only the data files a test copies onto it. start() initialises the program on the first.
class SampleDisc {
  public:
    explicit SampleDisc(const QStringList& letters = {QStringLiteral("D")}) : m_letters(letters) {
        registry::setConfigFolder(m_config.path());
        QList<fs::Drive> table{{u'C', QStringLiteral("/")}};
        folders().gDataDrives = Collection<QString>();  // a test may make several in turn
        for (const QString& letter : letters) {
            auto dir = std::make_unique<QTemporaryDir>();
            const QString root = dir->path() + QStringLiteral("/Tarvo02");
            QDir().mkpath(root + QStringLiteral("/Auxil"));
            QDir().mkpath(root + QStringLiteral("/Data"));
            QFile marker(root + QStringLiteral("/Tarvo02.txt"));
            EXPECT_TRUE(marker.open(QIODevice::WriteOnly));
            const QDir auxil(QStringLiteral(TARVO02_BUILD_DIR "/Auxil"));
            for (const QString& name : auxil.entryList(QDir::Files)) {
                QFile::copy(auxil.filePath(name), root + QStringLiteral("/Auxil/") + name);
            }
            table.append({letter.at(0), dir->path()});
            folders().gDataDrives.add(letter, letter);
            m_dirs[letter] = std::move(dir);
        }
        fs::setDrives(table);
        folders().commandLine = QStringLiteral("TARVO02");
        folders().gDriveLetter = letters.first();
    }

    ~SampleDisc() { CloseDDConnections(); }

    // Dictionary, caches and folders on the first drive; the finder's choices back to "any".
    void start() {
        InitApplication();
        finderCriteria().reset();
    }

    // The host folder of a drive's data root.
    QString root(const QString& letter) const {
        return m_dirs.at(letter)->path() + QStringLiteral("/Tarvo02");
    }
    QString auxil(const QString& name, const QString& letter = QStringLiteral("D")) const {
        return root(letter) + QStringLiteral("/Auxil/") + name + QStringLiteral(".mdb");
    }

    // Copies a data file of the sample disc onto a drive (from the file `source` when given);
    // returns its Windows path there.
    QString addDataFile(const QString& dbdir, const QString& shortName,
                        const QString& letter = QStringLiteral("D"),
                        const QString& source = QString()) {
        const QString folder = root(letter) + QStringLiteral("/Data/") + dbdir;
        QDir().mkpath(folder);
        const QString file = shortName + QStringLiteral(".mdb");
        const QString from = (source.isEmpty() ? shortName : source) + QStringLiteral(".mdb");
        EXPECT_TRUE(QFile::copy(
            QStringLiteral(TARVO02_BUILD_DIR "/disc/Data/") + dbdir + QLatin1Char('/') + from,
            folder + QLatin1Char('/') + file))
            << from.toStdString();
        return dataPath(dbdir, shortName, letter);
    }

    // Copies the sample disc's reference pages and maps (its Help folder) onto a drive.
    void addHelp(const QString& letter = QStringLiteral("D")) const {
        const QString source = QStringLiteral(TARVO02_BUILD_DIR "/disc/Help");
        QDirIterator it(source, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString file = it.next();
            const QString target =
                root(letter) + QStringLiteral("/Help/") + file.mid(source.size() + 1);
            QDir().mkpath(target.left(target.lastIndexOf(QLatin1Char('/'))));
            EXPECT_TRUE(QFile::copy(file, target)) << file.toStdString();
        }
    }

    // The Windows path of a data file on a drive, whether it is there or not.
    static QString dataPath(const QString& dbdir, const QString& shortName,
                            const QString& letter = QStringLiteral("D")) {
        return letter + QStringLiteral(":\\Tarvo02\\Data\\") + dbdir + QLatin1Char('\\') +
               shortName + QStringLiteral(".mdb");
    }

    QString hostDataFile(const QString& dbdir, const QString& shortName,
                         const QString& letter = QStringLiteral("D")) const {
        return root(letter) + QStringLiteral("/Data/") + dbdir + QLatin1Char('/') + shortName +
               QStringLiteral(".mdb");
    }

    // Runs statements on a database file with the engine itself (before the program opens it).
    static void exec(const QString& file, const QStringList& statements) {
        dictfixture::makeDb(file, statements);
    }

  private:
    QTemporaryDir m_config;
    QStringList m_letters;
    std::map<QString, std::unique_ptr<QTemporaryDir>> m_dirs;
};
