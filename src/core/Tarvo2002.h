#pragma once

#include <QString>
#include <optional>

#include "platform/base/Collection.h"

class InstanceChannel;

// The no-data prompt's message, series and answer.
struct AvailPrompt {
    QString msgText;
    QString pubSer;
    bool cancelled = true;
};

// The program's folders, its start mode and the data file being opened: one of the context
// objects (core/AppContext.h).
struct Folders {
    // The command line the start modes read; none: the program's own arguments.
    std::optional<QString> commandLine;

    // Folders end in "\"; the data root is gDriveLetter & gRootSuffix.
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
    QString gMapTextDir;  // the areas' description texts (the maps folder)
    QString helpFile;     // the application help file (AppHelpFile.h)

    // The letters whose marker folder holds the marker file, in drive order.
    Collection<QString> gDataDrives;

    // The availability code of the last no-data case (one character, or none); the no-data
    // prompt reads it when its window loads.
    QString gAvailCode;
    // What the no-data prompt was given and how it was left; it outlives the window.
    AvailPrompt availPrompt;
    // A confirmed column choice waits for the browse window (the column chooser's lists).
    bool gColSelPending = false;
};

// The current context's folders.
Folders& folders();

// The program's arguments joined by single blanks, as the start modes compare them (or the
// command line the context was given).
QString CommandLine();

// True when another copy runs; it has been asked to come to the front. Otherwise `channel`
// now listens for later copies.
bool CheckPrevInstance(InstanceChannel& channel);

// Folders, finder defaults, data-dictionary upkeep and connections, lookup caches, launcher
// picture and the seal copy. A failing step is reported and the next one still runs.
// StartApplication is what the main window's first paint needs; FinishStartUp the rest (the
// report database's compaction and connection, the geography records), which the main window
// runs once it has painted. InitApplication runs both, as a change of data drive does.
void StartApplication();
void FinishStartUp();
void InitApplication();

// Lets pending window events run. While the main window is not yet shown only the splash
// takes input (a key closes it); afterwards user input waits, so a click cannot start another
// command in the middle of this one.
void DoEvents();

// Sets gRootSuffix and every folder but gTempDir from the start mode that `commandLine`
// selects, gDriveLetter and gAppPath.
void SetStartModeFolders(const QString& commandLine);
