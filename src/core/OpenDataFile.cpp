/*
 * Opens a data file's table on a Jet connection. When the file is missing, it retries: it asks for
 * a ready CD drive, finds the table's CD in the catalogue, tries each data drive in turn and then
 * prompts for that CD. Each missing-file retry calls changeDrive first. The loop ends when the
 * file is open and added to the MRU list, when the user cancels, or when an error is shown in the
 * error box; the status bar is cleared on every exit.
 */
#include "core/OpenDataFile.h"

#include <QScopeGuard>

#include "core/DDConnections.h"
#include "core/DataDrives.h"
#include "core/DictQuery.h"
#include "core/ErrorBox.h"
#include "core/Settings.h"
#include "core/Tarvo2002.h"
#include "platform/base/AppError.h"
#include "platform/db/Connection.h"
#include "platform/db/JetSql.h"
#include "platform/fs/Paths.h"
#include "platform/ui/MsgBox.h"

namespace {

// Returned by catalogueCdNumber for a table on no CD; OpenDataFile then gives up with a message
// instead of asking for a CD.
const QString kNotAvailable = QStringLiteral("NOTAVAIL");

// The catalogue's CD number of a table: "0" when the catalogue does not list it, "NOTAVAIL"
// when it is on no CD (an empty number or one beginning with a blank).
QString catalogueCdNumber(const QString& shortName) {
    // "0" is the result when the catalogue has no row for the table; OpenDataFile then rethrows
    // the missing-file error.
    QString cdnum = QStringLiteral("0");
    FirstRow(ddConnections().gConnDDCDQpxFile,
             QStringLiteral("Select cdnum from DD_CDQPXFILE where ") +
                 db::textEquals(QStringLiteral("cshrtname"), shortName),
             [&](const DictRow& row) {
                 cdnum = TextOf(row(QStringLiteral("cdnum")));
                 // Only a leading blank counts: " 3" means no CD, while "3 " is kept as a number.
                 if (cdnum.isEmpty() || cdnum.startsWith(QLatin1Char(' '))) {
                     cdnum = kNotAvailable;
                 }
             });
    return cdnum;
}

// The file is there but cannot be opened (damaged, not a database, unreadable): no other CD
// will help.
bool fileIsPresent(const QString& path) {
    // A check that itself fails, such as on an unmapped drive, counts as an absent file, so the CD
    // search goes ahead.
    try {
        return fs::fileExists(path);
    } catch (const AppError&) {
        return false;
    }
}

// Only these errors may mean the file is not at this path, and only they lead on to other drives
// or CDs.
bool isMissingFileError(long number) {
    return number == err::ProviderFailure || number == err::DbFileNotFound;
}

bool isDriveNotReadyError(long number) {
    return number == err::DeviceUnavailable || number == err::DiskOrNetwork;
}

}  // namespace

QString DataFileShortName(const QString& path) {
    // Both separators are checked. With neither present the maximum is -1, and mid(0) makes the
    // whole string the file name.
    const qsizetype slash =
        std::max(path.lastIndexOf(QLatin1Char('\\')), path.lastIndexOf(QLatin1Char('/')));
    const QString fileName = path.mid(slash + 1);
    const qsizetype dot = fileName.indexOf(QLatin1Char('.'));
    // The name is cut at the first dot, so "D:\x\abc.def.mdb" gives "abc"; a file name without a
    // dot gives an empty short name, which OpenDataFile refuses.
    return dot < 0 ? QString() : fileName.left(dot);
}

void ReinitialiseForDataDrive() {
    CloseDDConnections();
    InitApplication();
}

std::optional<OpenedFile> OpenDataFile(const QString& requested, db::Connection& connection,
                                       const std::function<void()>& changeDrive) {
    QString cdnum = QStringLiteral("0");
    // A 1-based position in gDataDrives: the next drive to try without asking.
    qsizetype driveIndex = 1;
    QString path = requested.trimmed();
    SetStatus(QStringLiteral("Opening DataBase"), 1);
    // However the open ends (opened, cancelled, refused), nothing is left to wait for.
    const auto idle = qScopeGuard([] { SetStatus(QString(), 0); });
    const QString shortName = DataFileShortName(path);

    try {
        // Thrown as a missing-file error into the outer handler, which shows it in the error box.
        if (shortName.isEmpty()) {
            throw AppError(err::ProviderFailure,
                           QStringLiteral("'%1' is not a valid data file name.").arg(path));
        }
        for (;;) {
            try {
                connection.setCursorLocation(db::CursorLocation::Client);
                // A data file holds the table of its name: a Jet file's shows as soon as it is
                // read.
                connection.setTable(shortName);
                connection.open(QStringLiteral("PROVIDER=Microsoft.Jet.OLEDB.4.0;Data Source=") +
                                db::quoteConnectionValue(path) + QLatin1Char(';'));
                break;
            } catch (const AppError& error) {
                // Drive not ready: the same path is tried again while the user picks Retry,
                // without calling changeDrive and without counting a drive.
                if (isDriveNotReadyError(error.number())) {
                    const ui::Answer answer = ui::msgBox(
                        QStringLiteral("Please check to make sure the CD is available. "),
                        ui::MsgStyle::RetryCancel, QStringLiteral("CD Drive not ready"));
                    if (answer != ui::Answer::Retry) {
                        return std::nullopt;
                    }
                    continue;
                }
                // Any other error, or a file that exists but will not open, goes to the outer
                // handler, since no other CD would help.
                if (!isMissingFileError(error.number()) || fileIsPresent(path)) {
                    throw;
                }
                // The catalogue is read at most once; later passes reuse the number.
                if (cdnum == QLatin1String("0")) {
                    cdnum = catalogueCdNumber(shortName);
                }
                if (cdnum == kNotAvailable) {
                    ui::msgBox(path + QStringLiteral(
                                          " can't be opened.  Please check file and try again."),
                               ui::MsgStyle::OKOnly | ui::MsgStyle::Information,
                               path + QStringLiteral(" can't be opened"));
                    return std::nullopt;
                }
                if (cdnum == QLatin1String("0")) {
                    throw;
                }
                const qsizetype drives = folders().gDataDrives.count();
                bool ask = true;
                // Each pass replaces the path's first character, its drive letter, with the next
                // drive: "D:\x.mdb" with drive E becomes "E:\x.mdb". With three drives, the passes
                // try drives 1, 2 and 3; the fourth pass ejects the CD, asks the user and resets
                // the index to 1.
                if (drives > 1 && driveIndex <= drives) {
                    // Silently the next data drive, starting again from the first.
                    const QString letter = folders().gDataDrives.item(driveIndex);
                    path = letter + path.mid(1);
                    folders().gDriveLetter = letter;
                    ++driveIndex;
                    ask = false;
                } else if (drives > 1) {
                    EjectCD();
                }
                if (ask) {
                    const ui::Answer answer =
                        ui::msgBox(QStringLiteral("Can't find: ") + path +
                                       QStringLiteral("\nPlease insert CD number: ") + cdnum,
                                   ui::MsgStyle::RetryCancel, QStringLiteral("File not found."));
                    if (drives > 1) {
                        driveIndex = 1;
                    }
                    if (answer != ui::Answer::Retry) {
                        return std::nullopt;
                    }
                }
                // Runs before every retry after a missing file, whether the switch was silent or
                // the user was asked, so the caller can follow the new drive.
                changeDrive();
            }
        }
        // Only a successful open reaches this point, so only opened paths enter the MRU list.
        AddToMRU(path);
        return OpenedFile{path, shortName};
    } catch (const AppError& error) {
        // The connection is closed before the error is handled.
        connection.close();
        if (error.number() == err::DialogCancelled) {
            SetStatus(QString(), 0);  // the user stopped the reading: nothing to report
            return std::nullopt;
        }
        ShowError(error);
        return std::nullopt;
    }
}
