#include "core/DataDrives.h"

#include <QDir>
#include <QFileInfo>
#include <optional>

#include "core/ErrorBox.h"
#include "core/Settings.h"
#include "core/StartModes.h"
#include "core/Tarvo2002.h"
#include "platform/fs/CdDoor.h"
#include "platform/fs/Drives.h"
#include "platform/fs/Paths.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Hourglass.h"
#include "platform/ui/MsgBox.h"

namespace {

const QString kDrivesSection = QStringLiteral("Drives");

bool hasMarker(const QString& letter, const QString& suffix) {
    try {
        return fs::fileExists(letter + suffix + kMarkerFile);
    } catch (...) {
        return false;  // not ready, not mapped: no data drive
    }
}

// The host folder that the data drive is rooted at so that its marker folder (letter & the
// mode's search folder) is `markerFolder`; empty when the folder cannot serve this mode.
QString driveRootFor(const QString& markerFolder, const QString& searchSuffix) {
    QString root = QDir::cleanPath(markerFolder);
    const QStringList tail =
        searchSuffix.mid(2).split(QLatin1Char('\\'), Qt::SkipEmptyParts);  // after ":\"
    for (auto it = tail.crbegin(); it != tail.crend(); ++it) {
        const QDir dir(root);
        if (dir.isRoot() || dir.dirName().compare(*it, Qt::CaseInsensitive) != 0) {
            return QString();
        }
        root = QFileInfo(root).path();
    }
    return root;
}

// The letter rooted at `root`: the table's own when the search walks it (A and B it never
// does), else the first free letter from D on, mapped and kept in the settings, so the next
// start finds the data by itself.
QString letterForRoot(const QString& root) {
    const QList<fs::Drive> table = fs::drives();
    for (const fs::Drive& drive : table) {
        if (drive.letter >= u'C' && QDir::cleanPath(drive.folder) == root) {
            return QString(drive.letter);
        }
    }
    for (char c = 'D'; c <= 'Z'; ++c) {
        const QChar letter = QLatin1Char(c);
        if (fs::driveFolder(letter).isEmpty()) {
            saveAppSetting(kDrivesSection, QString(letter), root);
            fs::loadDrives();
            return QString(letter);
        }
    }
    return QString();
}

// The folder the user chose, when it holds the marker: sets gDriveLetter and gRootSuffix.
// Otherwise the reason, for the user when the search's own message does not say it; empty
// when the folder simply holds no marker.
std::optional<QString> takeChosenFolder(const QString& chosen, const QString& searchSuffix) {
    QString host;
    try {
        host = fs::hostPath(chosen);
    } catch (...) {
        return QString();
    }
    // Without regard to letter case, as on the drives: a disc image in upper case counts.
    if (QDir(host).entryList({kMarkerFile}, QDir::Files).isEmpty()) {
        return QString();
    }
    const QString root = driveRootFor(host, searchSuffix);
    if (root.isEmpty()) {
        const QString folder = searchSuffix.mid(2).chopped(1);  // between ":\" and the last "\"
        return chosen +
               QStringLiteral(
                   " holds the data, but in this start mode the data lie in "
                   "a folder named \"") +
               folder + QStringLiteral("\". Choose the \"") + folder +
               QStringLiteral("\" folder itself.");
    }
    const QString letter = letterForRoot(root);
    if (letter.isEmpty()) {
        return chosen + QStringLiteral(
                            " holds the data, but no drive letter is free for it. Remove a "
                            "drive from the \"Drives\" settings and start again.");
    }
    folders().gDriveLetter = letter;
    folders().gRootSuffix = searchSuffix;
    return std::nullopt;
}

}  // namespace

QString candidateLetters(const QStringList& drives) {
    QString letters;
    for (const QString& drive : drives) {
        for (const QChar c : drive) {
            const QChar upper = c.toUpper();
            if (upper >= QLatin1Char('C') && upper <= QLatin1Char('Z')) {
                letters += upper;
            }
        }
    }
    return letters;
}

bool FindDataDrives() {
    ui::setBusyPointer();
    folders().gDataDrives = Collection<QString>();
    const StartMode& mode = startModeFor(CommandLine());
    fs::setDataMarker(mode.searchSuffix.mid(2) + kMarkerFile);  // below the drive root
    const QString candidates = candidateLetters(fs::driveLetters());
    folders().gRootSuffix = mode.searchSuffix;

    for (const QChar c : candidates) {
        folders().gDriveLetter = QString(c);
        if (hasMarker(folders().gDriveLetter, folders().gRootSuffix)) {
            folders().gDataDrives.tryAdd(folders().gDriveLetter, folders().gDriveLetter);
        }
    }
    folders().gDataDir.clear();

    if (!folders().gDataDrives.isEmpty()) {
        folders().gDriveLetter = folders().gDataDrives.item(1);
    } else {
        ui::restorePointer();
        for (;;) {
            ui::msgBox(QStringLiteral("Can't find the data.\n\n") + candidates,
                       ui::MsgStyle::OKOnly);
            const QString chosen = ui::browseForFolder(QStringLiteral("Select a Directory"));
            if (chosen.isEmpty()) {
                return false;
            }
            folders().gDataDir = chosen;
            const std::optional<QString> refused = takeChosenFolder(chosen, mode.searchSuffix);
            if (!refused) {
                break;
            }
            if (!refused->isEmpty()) {
                ui::msgBox(*refused, ui::MsgStyle::Exclamation);
            }
        }
    }

    DoEvents();
    SetStatus(folders().gDriveLetter, 0);
    ui::restorePointer();
    return true;
}

void EjectCD() {
    fs::ejectCD();
}
