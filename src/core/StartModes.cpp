/*
 * Maps the whole command line to one entry of a fixed table of start modes. Each mode sets the
 * search and root suffixes, where the program folders lie, whether geo records load, and the
 * launcher picture. Any command line that matches no entry gets kNormal.
 */
#include "core/StartModes.h"

#include <array>

namespace {

using Folders = StartMode::ProgramFolders;

const QString kSplash = QStringLiteral("splash_bkgrd.jpg");

const std::array<StartMode, 5> kModes{{
    {QStringLiteral("TARVO02"), QStringLiteral(":\\Tarvo02\\"), QStringLiteral(":\\Tarvo02\\"),
     Folders::DataRoot, true, kSplash},
    {QStringLiteral("TARVOTRQ"), QStringLiteral(":\\TarvoTRQ\\"), QStringLiteral(":\\TarvoTRQ\\"),
     Folders::DataRoot, false, QStringLiteral("trq_logo.jpg")},
    {QStringLiteral("TEST"), QStringLiteral(":\\"), QStringLiteral(":\\"), Folders::FixedFolder,
     true, kSplash},
    {QStringLiteral("KOVA"), QStringLiteral(":\\"), QStringLiteral(":\\Tarvo02\\"),
     Folders::FixedFolder, true, kSplash},
    {QStringLiteral("NETWORK"), QStringLiteral(":\\"),
     QStringLiteral(":\\TarvoDissProd\\Tarvo02\\"), Folders::DataRoot, true, kSplash},
}};

const StartMode kNormal{
    QString(), QStringLiteral(":\\"), QStringLiteral(":\\"), Folders::ProgramFolder, true, kSplash};

}  // namespace

// The match is exact after upper-casing, so "tarvo02" selects the first mode. An empty command
// line matches no entry, since every table entry has a name, and so gives the normal mode.
const StartMode& startModeFor(const QString& commandLine) {
    const QString upper = commandLine.toUpper();
    for (const StartMode& mode : kModes) {
        if (upper == mode.commandLine) {
            return mode;
        }
    }
    return kNormal;
}
