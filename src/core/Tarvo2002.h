#pragma once

#include <QString>
#include <optional>

class InstanceChannel;

// Folder globals. Folders end in "\"; the data root is gDriveLetter & gRootSuffix.
extern QString gDriveLetter;
extern QString gRootSuffix;
extern QString gAppPath;
extern QString gDataDir;
extern QString gReportDir;
extern QString gAuxilDir;
extern QString gHelpDir;
extern QString gMapsDir;
extern QString gHtmlDir;
extern QString gProgramHelpDir;
extern QString gTempDir;
extern QString gMapTextDir;  // never assigned: geography text files lie beside nothing

// The data file the next grid or browse window opens, and the table name of the last one opened.
extern QString gCurrentFile;
extern QString gCurrentShortName;

// The program's arguments joined by single blanks, as the start modes compare them.
QString CommandLine();
// Replaces the command line for tests; an empty optional goes back to the real arguments.
void setCommandLineForTest(const std::optional<QString>& commandLine);

// True when another copy runs; it has been asked to come to the front. Otherwise `channel`
// now listens for later copies.
bool CheckPrevInstance(InstanceChannel& channel);

// Folders, finder defaults, data-dictionary upkeep and connections, lookup caches, launcher
// picture and the seal copy. A failing step is reported and the next one still runs.
void InitApplication();

// Lets pending window events run. While the main window is not yet shown only the splash
// takes input (a key closes it); afterwards user input waits, so a click cannot start another
// command in the middle of this one.
void DoEvents();

// Sets gRootSuffix and every folder but gTempDir from the start mode that `commandLine`
// selects, gDriveLetter and gAppPath.
void SetStartModeFolders(const QString& commandLine);
