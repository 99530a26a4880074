#pragma once

#include <QString>

// The start modes: the whole command line, upper-cased, names one of them exactly; anything
// else is the normal mode.
struct StartMode {
    // Where the program's own folders (Report, Auxil, Help) lie.
    enum class ProgramFolders {
        DataRoot,       // under the data root
        FixedFolder,    // under "c:\tarvo02\"
        ProgramFolder,  // under gAppPath
    };

    QString commandLine;   // the upper-cased command line that selects it; empty: normal mode
    QString searchSuffix;  // where the marker file is looked for on each drive
    QString rootSuffix;    // gRootSuffix: the data root after the drive letter
    ProgramFolders programFolders;
    bool loadGeoRecords;
    QString launcherPicture;  // file in the Auxil folder
};

// The mode the command line selects; compared whole after upper-casing, so "TARVO02 X" is the
// normal mode.
const StartMode& startModeFor(const QString& commandLine);
