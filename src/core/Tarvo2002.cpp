#include "core/Tarvo2002.h"

#include <QApplication>
#include <QDir>
#include <QWidget>
#include <future>
#include <utility>

#include "core/AppHelpFile.h"
#include "core/DDConnections.h"
#include "core/DataDrives.h"
#include "core/ErrorBox.h"
#include "core/FinderCriteria.h"
#include "core/HashMod.h"
#include "core/InstanceChannel.h"
#include "core/Shell.h"
#include "core/StartModes.h"
#include "core/StartupUpkeep.h"
#include "core/SymbolArrays.h"
#include "core/TempFolder.h"
#include "platform/base/AppError.h"
#include "platform/db/ScratchFolder.h"
#include "platform/fs/Files.h"
#include "platform/fs/Paths.h"
#include "platform/ui/Hourglass.h"
#include "platform/ui/PicturePart.h"

namespace {

const QString kFixedProgramFolder = QStringLiteral("c:\\tarvo02\\");
constexpr long kInvalidPicture = 481;

// One step of InitApplication: its failure is reported and the next step still runs, so one
// bad dictionary row cannot leave the program half set up. A missing file is no failure.
template <typename Step>
void runStep(Step&& step) {
    try {
        step();
    } catch (const AppError& error) {
        if (error.number() != err::FileNotFound) {
            ShowError(error);
            ui::setBusyPointer();
        }
    } catch (...) {
        ShowError();
        ui::setBusyPointer();
    }
    DoEvents();  // keeps the splash painted while the dictionary loads
}

}  // namespace

void DoEvents() {
    Shell* main = shell();
    const bool starting = main == nullptr || !main->frame()->isVisible();
    QCoreApplication::processEvents(starting ? QEventLoop::AllEvents
                                             : QEventLoop::ExcludeUserInputEvents);
}

QString CommandLine() {
    if (const std::optional<QString>& given = folders().commandLine) {
        return *given;
    }
    return QCoreApplication::arguments().mid(1).join(QLatin1Char(' '));
}

void SetStartModeFolders(const QString& commandLine) {
    const StartMode& mode = startModeFor(commandLine);
    folders().gRootSuffix = mode.rootSuffix;
    const QString dataRoot = folders().gDriveLetter + folders().gRootSuffix;
    QString programFolders;
    switch (mode.programFolders) {
        case StartMode::ProgramFolders::DataRoot:
            programFolders = dataRoot;
            break;
        case StartMode::ProgramFolders::FixedFolder:
            programFolders = kFixedProgramFolder;
            break;
        case StartMode::ProgramFolders::ProgramFolder:
            programFolders = folders().gAppPath;
            break;
    }
    folders().gReportDir = programFolders + QStringLiteral("Report\\");
    folders().gAuxilDir = programFolders + QStringLiteral("Auxil\\");
    folders().gHelpDir = programFolders + QStringLiteral("Help\\");
    folders().gDataDir = dataRoot + QStringLiteral("Data\\");
    folders().gMapsDir = dataRoot + QStringLiteral("Help\\Maps\\");
    // The areas' description texts lie beside their maps.
    folders().gMapTextDir = folders().gMapsDir;
    folders().gHtmlDir = dataRoot + QStringLiteral("Help\\Html\\");
    folders().gProgramHelpDir = dataRoot + QStringLiteral("Help\\Program\\");
}

void StartApplication() {
    ui::setBusyPointer();
    const QString commandLine = CommandLine();
    const StartMode& mode = startModeFor(commandLine);

    runStep(NewLookupCaches);
    runStep([] { QDir::setCurrent(QCoreApplication::applicationDirPath()); });
    runStep([] {
        const QString folder = fs::windowsPath(QCoreApplication::applicationDirPath());
        if (folder.isEmpty()) {
            throw AppError(err::PathNotFound);  // on no drive of the table
        }
        folders().gAppPath = fs::withBackslash(folder);
    });
    runStep([&] { SetStartModeFolders(commandLine); });
    // The launcher's picture is decoded beside the steps below; the first paint shows it. Only
    // the part the frame can show is decoded now; the launcher reads the rest if it grows.
    const QString picturePath = folders().gAuxilDir + mode.launcherPicture;
    QString pictureFile;
    std::future<ui::PicturePart> picture;
    runStep([&] {
        pictureFile = fs::hostPath(picturePath);
        const QSize area = shell() ? shell()->launcherArea() : QSize();
        picture = std::async(std::launch::async, [pictureFile, area] {
            return ui::readPicturePart(pictureFile, area);
        });
    });
    runStep([] {
        folders().gTempDir = GetTempFolder();
        if (folders().gTempDir.isEmpty()) {
            throw AppError(
                err::PathNotFound,
                QStringLiteral("No private temporary folder could be made in ") + QDir::tempPath());
        }
        // The database layer's scratch files go beside it; what crashed runs left is removed.
        const QString scratchBase = privateTempFolder();
        db::setScratchBase(scratchBase);
        db::removeStaleScratch(scratchBase);
        removeEndedCopyFolders();
    });
    runStep([] { setAppHelpFile(folders().gHelpDir + QStringLiteral("Tarvo97.hlp")); });
    runStep([] { finderCriteria().setStartDefaults(); });
    runStep([] {
        AttachDDTable(QStringLiteral("DD_FIELD"), QStringLiteral("DD_VALIDVAL"),
                      QStringLiteral("DD_VALIDVAL"));
    });
    runStep([] { OpenDDConnections(ReportConnection::Later); });
    runStep(OpenDDStartupConnections);
    runStep(LoadSymbolArrays);
    lookups().gGeoRecsPending = mode.loadGeoRecords;
    for (void (*load)() :
         {LoadGeoTypeTitles, LoadProdTitles, LoadNaicsTitles, LoadSectorTitles, LoadSeriesTitles,
          LoadProgTitles, LoadSymbolTitles, LoadUnitTitles, LoadRaceGroupTitles}) {
        runStep(load);
    }
    runStep(LoadFieldHeadings);
    runStep(CloseSurvInstParConnection);
    runStep([] {
        const QString seal = folders().gAuxilDir + QStringLiteral("hwk_seal.png");
        if (folders().gTempDir.isEmpty() || !fs::fileExists(seal)) {
            throw AppError(err::FileNotFound);  // also when the whole folder is missing
        }
        fs::copyFile(seal, folders().gTempDir + QStringLiteral("hwk_seal.png"));
    });
    // Last: the picture is still being decoded.
    runStep([&] {
        ui::PicturePart decoded = picture.valid() ? picture.get() : ui::PicturePart();
        if (Shell* main = shell()) {
            if (!fs::fileExists(picturePath)) {
                throw AppError(err::FileNotFound);
            }
            if (decoded.image.isNull()) {
                throw AppError(kInvalidPicture, QStringLiteral("Invalid picture"));
            }
            main->setLauncherPicture(std::move(decoded), pictureFile);
        }
    });
    ui::restorePointer();
}

void FinishStartUp() {
    const ui::Hourglass busy;
    // The compaction needs the report database closed, so its connection opens afterwards.
    runStep(CompactQuickReportDB);
    runStep(OpenReportConnection);
    runStep(LoadPendingGeoRecords);
}

void InitApplication() {
    StartApplication();
    FinishStartUp();
}

bool CheckPrevInstance(InstanceChannel& channel) {
    if (channel.handOverToRunningCopy()) {
        return true;
    }
    if (channel.listen()) {
        return false;
    }
    // A copy started at the same moment got the channel first.
    return channel.handOverToRunningCopy();
}
