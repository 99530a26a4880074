#pragma once

#include <QChar>
#include <QList>
#include <QString>
#include <QStringList>
#include <utility>

// The drive table: upper-case letters mapped to host folders. Letters come, in this order of
// precedence, from the per-user settings (section "Drives", key = letter, value = folder),
// the TARVO02_DRIVES environment variable ("D=/media/cdrom;E=/srv/disc2"), the removable
// media mounted now (from D on), the host root on C (on the first free letter from D when C
// is taken, so every host path lies on a drive), and last the bundled sample disc on the first
// free letter after all others. A letter taken by an earlier source stays. The sample disc
// joins only when no other drive holds the data marker: generated figures never stand in for
// a table missing from a real disc.
namespace fs {

struct Drive {
    QChar letter;    // 'A' to 'Z'
    QString folder;  // absolute, clean, no trailing "/" (except the root itself)

    bool operator==(const Drive&) const = default;
};

// What the table is built from; each list in its own order.
struct DriveSources {
    QList<std::pair<QString, QString>> settings;  // letter, folder
    QString environment;                          // TARVO02_DRIVES form
    QStringList media;                            // mount folders of removable media
    QString sampleDisc;                           // empty when there is none
    QString dataMarker;  // relative path of the data marker; empty: the sample disc always joins
};

QList<Drive> buildDriveTable(const DriveSources& sources);

// (Re)builds the table from the settings, the environment, the mount table and the sample
// disc. The first use of the table builds it when nothing has yet.
void loadDrives();
// Test hook: the table as given (letters upper-cased, folders cleaned).
void setDrives(const QList<Drive>& table);

QList<Drive> drives();       // in letter order
QStringList driveLetters();  // "C", "D", ... in letter order: what the data-drive search walks
QString driveFolder(QChar letter);  // empty when the letter is not mapped

// The data marker as the data-drive search looks for it below a drive's folder ("Tarvo02.txt",
// "Tarvo02\Tarvo02.txt"); the table is built again at its next use when the marker changes.
void setDataMarker(const QString& relativePath);

// The bundled sample disc: <folder of the executable>/disc when it exists, unless set here
// (empty: back to that default). Takes effect at the next loadDrives().
void setSampleDiscFolder(const QString& folder);
QString sampleDiscFolder();

}  // namespace fs
