/*
 * Checks that a command line picks a start mode (its search suffix, geo-record flag and launcher
 * picture), and that SetStartModeFolders derives every folder from it. Before each call the drive
 * is set to D and the program folder to C:\prog\. Each kModes row gives the expected root suffix
 * and program folder. Data folders are expected as "D" + root + subfolder and program folders as
 * program + subfolder. For NETWORK this gives gDataDir "D:\TarvoDissProd\Tarvo02\Data\" and
 * gReportDir "D:\TarvoDissProd\Tarvo02\Report\".
 */
#include <gtest/gtest.h>

#include "core/StartModes.h"
#include "core/Tarvo2002.h"
#include "support/QStringPrinter.h"

namespace {

// The rows show that the whole line must match a known mode, ignoring case. "TARVO02 x", "TARVO02
// " with a trailing space, an empty line and an unknown word all get the fallback row, whose
// program folder is gAppPath.
struct ModeCase {
    const char* commandLine;
    const char* marker;   // where the marker is looked for
    const char* root;     // gRootSuffix
    const char* program;  // gReportDir without "Report\"
    bool geoRecords;
    const char* picture;
};

// Data drive D, program folder C:\prog\.
const ModeCase kModes[] = {
    {"TARVO02", ":\\Tarvo02\\", ":\\Tarvo02\\", "D:\\Tarvo02\\", true, "splash_bkgrd.jpg"},
    {"tarvo02", ":\\Tarvo02\\", ":\\Tarvo02\\", "D:\\Tarvo02\\", true, "splash_bkgrd.jpg"},
    {"TarvoTRQ", ":\\TarvoTRQ\\", ":\\TarvoTRQ\\", "D:\\TarvoTRQ\\", false, "trq_logo.jpg"},
    {"TEST", ":\\", ":\\", "c:\\tarvo02\\", true, "splash_bkgrd.jpg"},
    {"KOVA", ":\\", ":\\Tarvo02\\", "c:\\tarvo02\\", true, "splash_bkgrd.jpg"},
    {"NETWORK", ":\\", ":\\TarvoDissProd\\Tarvo02\\", "D:\\TarvoDissProd\\Tarvo02\\", true,
     "splash_bkgrd.jpg"},
    {"", ":\\", ":\\", "C:\\prog\\", true, "splash_bkgrd.jpg"},
    {"TARVO02 x", ":\\", ":\\", "C:\\prog\\", true, "splash_bkgrd.jpg"},
    {"TARVO02 ", ":\\", ":\\", "C:\\prog\\", true, "splash_bkgrd.jpg"},
    {"anything", ":\\", ":\\", "C:\\prog\\", true, "splash_bkgrd.jpg"},
};

}  // namespace

TEST(StartModes, CommandLineSetsEveryFolderAndTheModeFlags) {
    for (const ModeCase& c : kModes) {
        SCOPED_TRACE(c.commandLine);
        const QString line = QString::fromLatin1(c.commandLine);
        const StartMode& mode = startModeFor(line);
        EXPECT_EQ(mode.searchSuffix, QString::fromLatin1(c.marker));
        EXPECT_EQ(mode.loadGeoRecords, c.geoRecords);
        EXPECT_EQ(mode.launcherPicture, QString::fromLatin1(c.picture));

        // These are reset on each pass because SetStartModeFolders writes the global folders, and
        // every row's expectations assume drive D and C:\prog\.
        folders().gDriveLetter = QStringLiteral("D");
        folders().gAppPath = QStringLiteral("C:\\prog\\");
        SetStartModeFolders(line);
        const QString root = QString::fromLatin1(c.root);
        const QString program = QString::fromLatin1(c.program);
        const QString dataRoot = QStringLiteral("D") + root;
        EXPECT_EQ(folders().gRootSuffix, root);
        EXPECT_EQ(folders().gReportDir, program + QStringLiteral("Report\\"));
        EXPECT_EQ(folders().gAuxilDir, program + QStringLiteral("Auxil\\"));
        EXPECT_EQ(folders().gHelpDir, program + QStringLiteral("Help\\"));
        EXPECT_EQ(folders().gDataDir, dataRoot + QStringLiteral("Data\\"));
        EXPECT_EQ(folders().gMapsDir, dataRoot + QStringLiteral("Help\\Maps\\"));
        EXPECT_EQ(folders().gHtmlDir, dataRoot + QStringLiteral("Help\\Html\\"));
        EXPECT_EQ(folders().gProgramHelpDir, dataRoot + QStringLiteral("Help\\Program\\"));
        // The map texts must come from the same folder as the maps.
        EXPECT_EQ(folders().gMapTextDir, folders().gMapsDir);  // the areas' texts
    }
}
