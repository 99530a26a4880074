/*
 * Builds the drive-letter table and keeps it in per-platform state guarded by a mutex. drives()
 * returns the cached table, or first runs loadDrives(), which gathers settings, environment,
 * mounts, sample disc and data marker and passes them to buildDriveTable. setDrives() stores a
 * table directly and marks it as from the hook, so that setDataMarker() leaves it in place; a
 * built table is otherwise dropped when the marker changes. buildDriveTable feeds its sources to
 * TableBuilder in precedence order, and the first source to claim a letter keeps it.
 */
#include "platform/fs/Drives.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMutex>
#include <algorithm>

#include "platform/base/PlatformState.h"
#include "platform/fs/Mounts.h"
#include "platform/fs/Paths.h"
#include "platform/registry/Settings.h"

namespace fs {

namespace {

// While `built` is false, the next drives() call rebuilds the table through loadDrives().
struct DriveState {
    QMutex mutex;
    bool built = false;
    QList<Drive> table;     // in letter order
    bool fromHook = false;  // set by the test hook: kept until loadDrives()
    QString sampleDisc;     // set through the hook; empty for the default
    QString dataMarker;
};

DriveState& state() {
    return platformState().of<DriveState>();
}

// Makes the folder absolute before cleaning it, e.g. "/media/cdrom/" becomes "/media/cdrom"; a
// relative folder is resolved against the current directory.
QString cleanFolder(const QString& folder) {
    return QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
}

class TableBuilder {
  public:
    // A mapping from settings or environment: one letter A-Z and a folder; else ignored.
    void add(const QString& letter, const QString& folder) {
        const QString l = letter.trimmed().toUpper();
        const QString f = folder.trimmed();
        if (l.size() == 1 && l[0] >= u'A' && l[0] <= u'Z' && !f.isEmpty()) {
            addDrive(l[0], cleanFolder(f));
        }
    }

    // A folder that needs a letter: the first free one from `from`, unless already mapped.
    void addFolder(const QString& folder, QChar from) {
        // A folder already on any letter is not given a second one.
        const QString f = cleanFolder(folder);
        const bool mapped = std::any_of(m_table.begin(), m_table.end(),
                                        [&](const Drive& d) { return d.folder == f; });
        if (mapped) {
            return;
        }
        // When every letter from `from` to Z is taken, the folder is dropped without notice.
        for (char16_t l = from.unicode(); l <= u'Z'; ++l) {
            if (!taken(l)) {
                addDrive(l, f);
                return;
            }
        }
    }

    // Only the first drive to claim a letter stays; later claims are ignored.
    void addDrive(QChar letter, const QString& folder) {
        if (!taken(letter)) {
            m_table.append(Drive{letter, folder});
        }
    }

    QChar lastLetter() const {
        // An empty table gives 'A'.
        QChar last = u'A';
        for (const Drive& d : m_table) {
            last = std::max(last, d.letter);
        }
        return last;
    }

    // True when the relative path names a file below any mapped folder.
    bool anyHolds(const QString& relativePath) const {
        return std::any_of(m_table.begin(), m_table.end(), [&](const Drive& d) {
            return QFileInfo(hostPathBelow(d.folder, relativePath)).isFile();
        });
    }

    QList<Drive> sorted() const {
        QList<Drive> t = m_table;
        std::sort(t.begin(), t.end(),
                  [](const Drive& a, const Drive& b) { return a.letter < b.letter; });
        return t;
    }

  private:
    bool taken(QChar letter) const {
        return std::any_of(m_table.begin(), m_table.end(),
                           [&](const Drive& d) { return d.letter == letter; });
    }

    QList<Drive> m_table;
};

}  // namespace

QList<Drive> buildDriveTable(const DriveSources& sources) {
    TableBuilder b;
    for (const auto& [letter, folder] : sources.settings) {
        b.add(letter, folder);
    }
    // Items look like "D=/media/cdrom"; one without a letter before '=' (e.g. "=/x" or "D") is
    // skipped, and mid keeps any further '=' in the folder.
    for (const QString& item : sources.environment.split(u';', Qt::SkipEmptyParts)) {
        const qsizetype eq = item.indexOf(u'=');
        if (eq > 0) {
            b.add(item.left(eq), item.mid(eq + 1));
        }
    }
    for (const QString& folder : sources.media) {
        b.addFolder(folder, u'D');
    }
    // Every host path, the program's and the temporary folder among them, lies on a drive.
    b.addDrive(u'C', QStringLiteral("/"));
    b.addFolder(QStringLiteral("/"), u'D');
    // Checked after the root is mapped, so a marker below "/" counts as real data.
    const bool realData = !sources.dataMarker.isEmpty() && b.anyHolds(sources.dataMarker);
    if (!sources.sampleDisc.isEmpty() && !realData) {
        // E.g. with C, D and E taken the disc goes on F; when Z is taken, the letter after it lies
        // past Z and the disc is dropped.
        b.addFolder(sources.sampleDisc, QChar(b.lastLetter().unicode() + 1));
    }
    return b.sorted();
}

void loadDrives() {
    DriveSources sources;
    sources.settings =
        registry::getAllSettings(QStringLiteral("Tarvo02"), QStringLiteral("Drives"));
    sources.environment = qEnvironmentVariable("TARVO02_DRIVES");
    for (const MountEntry& m : mountedRemovableMedia()) {
        sources.media.append(m.folder);
    }
    sources.sampleDisc = sampleDiscFolder();
    {
        DriveState& s = state();
        QMutexLocker lock(&s.mutex);
        sources.dataMarker = s.dataMarker;
    }
    // Built outside the lock, since it checks files on disk.
    const QList<Drive> table = buildDriveTable(sources);

    DriveState& s = state();
    QMutexLocker lock(&s.mutex);
    s.table = table;
    s.built = true;
    // A table built here replaces any hook table, so later marker changes rebuild it again.
    s.fromHook = false;
}

void setDrives(const QList<Drive>& table) {
    // Passing through add upper-cases letters, drops invalid letters and empty folders, and keeps
    // the first of duplicate letters; no root or sample disc is added.
    TableBuilder b;
    for (const Drive& d : table) {
        b.add(QString(d.letter), d.folder);
    }
    DriveState& s = state();
    QMutexLocker lock(&s.mutex);
    s.table = b.sorted();
    s.built = true;
    s.fromHook = true;
}

void setDataMarker(const QString& relativePath) {
    DriveState& s = state();
    QMutexLocker lock(&s.mutex);
    if (s.dataMarker != relativePath) {
        s.dataMarker = relativePath;
        // Only a table from loadDrives() is dropped; a hook table stays until loadDrives().
        s.built = s.built && s.fromHook;
    }
}

QList<Drive> drives() {
    DriveState& s = state();
    {
        QMutexLocker lock(&s.mutex);
        if (s.built) {
            return s.table;
        }
    }
    // The lock is released first, since loadDrives() takes it itself.
    loadDrives();
    QMutexLocker lock(&s.mutex);
    return s.table;
}

QStringList driveLetters() {
    QStringList letters;
    for (const Drive& d : drives()) {
        letters.append(QString(d.letter));
    }
    return letters;
}

QString driveFolder(QChar letter) {
    // Letters are matched regardless of case.
    const QChar upper = letter.toUpper();
    for (const Drive& d : drives()) {
        if (d.letter == upper) {
            return d.folder;
        }
    }
    return {};
}

void setSampleDiscFolder(const QString& folder) {
    DriveState& s = state();
    QMutexLocker lock(&s.mutex);
    s.sampleDisc = folder;
}

QString sampleDiscFolder() {
    {
        DriveState& s = state();
        QMutexLocker lock(&s.mutex);
        if (!s.sampleDisc.isEmpty()) {
            return s.sampleDisc;
        }
    }
    // Without an application object there is no executable folder to look beside.
    if (!QCoreApplication::instance()) {
        return {};
    }
    const QString disc = QCoreApplication::applicationDirPath() + QStringLiteral("/disc");
    return QFileInfo(disc).isDir() ? disc : QString();
}

}  // namespace fs
