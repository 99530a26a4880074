#include "core/Tarvo2002.h"

#include <QApplication>
#include <QDir>
#include <QWidget>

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
#include "platform/fs/Files.h"
#include "platform/fs/Paths.h"
#include "platform/ui/Hourglass.h"

QString gDriveLetter;
QString gRootSuffix;
QString gAppPath;
QString gDataDir;
QString gReportDir;
QString gAuxilDir;
QString gHelpDir;
QString gMapsDir;
QString gHtmlDir;
QString gProgramHelpDir;
QString gTempDir;
QString gMapTextDir;
QString gCurrentFile;
QString gCurrentShortName;

namespace {

std::optional<QString> g_commandLineForTest;

const QString kFixedProgramFolder = QStringLiteral("c:\\tarvo02\\");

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
    if (g_commandLineForTest) {
        return *g_commandLineForTest;
    }
    return QCoreApplication::arguments().mid(1).join(QLatin1Char(' '));
}

void setCommandLineForTest(const std::optional<QString>& commandLine) {
    g_commandLineForTest = commandLine;
}

void SetStartModeFolders(const QString& commandLine) {
    const StartMode& mode = startModeFor(commandLine);
    gRootSuffix = mode.rootSuffix;
    const QString dataRoot = gDriveLetter + gRootSuffix;
    QString programFolders;
    switch (mode.programFolders) {
        case StartMode::ProgramFolders::DataRoot:
            programFolders = dataRoot;
            break;
        case StartMode::ProgramFolders::FixedFolder:
            programFolders = kFixedProgramFolder;
            break;
        case StartMode::ProgramFolders::ProgramFolder:
            programFolders = gAppPath;
            break;
    }
    gReportDir = programFolders + QStringLiteral("Report\\");
    gAuxilDir = programFolders + QStringLiteral("Auxil\\");
    gHelpDir = programFolders + QStringLiteral("Help\\");
    gDataDir = dataRoot + QStringLiteral("Data\\");
    gMapsDir = dataRoot + QStringLiteral("Help\\Maps\\");
    gHtmlDir = dataRoot + QStringLiteral("Help\\Html\\");
    gProgramHelpDir = dataRoot + QStringLiteral("Help\\Program\\");
}

void InitApplication() {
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
        gAppPath = fs::withBackslash(folder);
    });
    runStep([&] { SetStartModeFolders(commandLine); });
    runStep([] {
        gTempDir = GetTempFolder();
        if (gTempDir.isEmpty()) {
            throw AppError(
                err::PathNotFound,
                QStringLiteral("No private temporary folder could be made in ") + QDir::tempPath());
        }
    });
    runStep([] { setAppHelpFile(gHelpDir + QStringLiteral("Tarvo97.hlp")); });
    runStep([] { finderCriteria().setStartDefaults(); });
    runStep(CompactQuickReportDB);
    runStep([] {
        AttachDDTable(QStringLiteral("DD_FIELD"), QStringLiteral("DD_VALIDVAL"),
                      QStringLiteral("DD_VALIDVAL"));
    });
    runStep(OpenDDConnections);
    runStep(OpenDDStartupConnections);
    runStep(LoadSymbolArrays);
    if (mode.loadGeoRecords) {
        runStep(LoadGeoRecords);
    }
    for (void (*load)() :
         {LoadGeoTypeTitles, LoadProdTitles, LoadNaicsTitles, LoadSectorTitles, LoadSeriesTitles,
          LoadProgTitles, LoadSymbolTitles, LoadUnitTitles, LoadRaceGroupTitles}) {
        runStep(load);
    }
    runStep(LoadFieldHeadings);
    runStep(CloseSurvInstParConnection);
    runStep([&] {
        if (Shell* main = shell()) {
            main->setLauncherPicture(gAuxilDir + mode.launcherPicture);
        }
    });
    runStep([] {
        const QString seal = gAuxilDir + QStringLiteral("hwk_seal.png");
        if (gTempDir.isEmpty() || !fs::fileExists(seal)) {
            throw AppError(err::FileNotFound);  // also when the whole folder is missing
        }
        fs::copyFile(seal, gTempDir + QStringLiteral("hwk_seal.png"));
    });
    ui::restorePointer();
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
