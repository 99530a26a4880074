/*
 * Runs the include-layering script from the source tree's tools folder as a child process. Each
 * case writes a throwaway tree of files that hold only include lines. It then runs python3 on the
 * script with that tree's root and checks the exit code and standard error. A tree that passes
 * must exit with 0. A tree with a fault must exit with 1, and its error text must contain the
 * given phrase.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <map>
#include <string>

namespace {

// Runs the include check over a small tree of files, each given by path and its includes.
struct CheckRun {
    // Starts at -1; check always fills both members from the finished process.
    int exitCode = -1;
    QString errors;
};

// The temporary folder is removed when this call returns, so the script must finish first. Each
// file gets one quoted include line per entry, in the order given.
CheckRun check(const std::map<QString, QStringList>& files) {
    QTemporaryDir root;
    for (const auto& [path, includes] : files) {
        const QString file = root.filePath(path);
        // mkpath makes every missing folder on the path, so deep paths such as src/platform/db
        // need no setup.
        QDir().mkpath(QFileInfo(file).path());
        QFile out(file);
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        for (const QString& include : includes) {
            out.write("#include \"" + include.toUtf8() + "\"\n");
        }
    }
    QProcess run;
    run.start(QStringLiteral("python3"),
              {QStringLiteral(TARVO02_SOURCE_DIR "/tools/check-includes"), root.path()});
    // Waits up to 30 seconds; a timeout fails the test, but the code and errors are still read and
    // returned.
    EXPECT_TRUE(run.waitForFinished(30000));
    return {run.exitCode(), QString::fromUtf8(run.readAllStandardError())};
}

}  // namespace

TEST(CheckIncludes, UpwardIncludesAndLoopsFail) {
    struct Case {
        const char* name;
        std::map<QString, QStringList> files;
        const char* reported;  // null: the tree passes
    };
    // Each case lists files under src/ or app/ with the includes they hold, then the phrase the
    // script must print, or null for a passing tree. The first tree shows includes the script
    // accepts: core to platform, a kit to trees and export, a window to core, trees, a kit and
    // another folder's header, the frame to a window, and app to the frame. Each later tree breaks
    // one rule.
    const Case cases[] = {
        {"downward only",
         {{"src/core/A.cpp", {"core/A.h", "platform/db/C.h", "QString"}},
          {"src/platform/db/C.h", {"platform/fs/D.h"}},
          {"src/tablewin/K.h", {"trees/T.h", "export/E.h"}},
          {"src/browser/B.cpp", {"core/A.h", "trees/T.h", "tablewin/K.h", "pageview/P.h"}},
          {"src/mainwin/M.cpp", {"browser/B.h"}},
          {"app/main.cpp", {"mainwin/M.h"}}},
         nullptr},
        {"core includes a window", {{"src/core/A.cpp", {"mainwin/frmMain.h"}}}, "a layer above"},
        {"a platform layer includes core", {{"src/platform/fs/P.cpp", {"core/A.h"}}}, "above"},
        {"a window includes the frame", {{"src/browser/B.cpp", {"mainwin/M.h"}}}, "above"},
        {"a kit includes a window", {{"src/tablewin/K.cpp", {"browser/B.h"}}}, "above"},
        {"a window includes another window",
         {{"src/finder/F.cpp", {"browser/B.h"}}},
         "a header of another window folder"},
        {"two windows include each other",
         {{"src/browser/B.cpp", {"finder/F.h"}}, {"src/finder/F.cpp", {"browser/B.h"}}},
         "include loop between browser, finder"},
        {"two platform layers include each other",
         {{"src/platform/db/C.cpp", {"platform/fs/D.h"}},
          {"src/platform/fs/D.cpp", {"platform/db/C.h"}}},
         "include loop between platform/db, platform/fs"},
        {"a folder without a layer", {{"src/misc/X.cpp", {}}}, "has no layer"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CheckRun run = check(c.files);
        // A reported fault must exit with exactly 1, not just any nonzero code.
        EXPECT_EQ(run.exitCode, c.reported ? 1 : 0) << run.errors.toStdString();
        if (c.reported) {
            // Only a phrase is matched, so the wording around it in the report may change.
            EXPECT_TRUE(run.errors.contains(QString::fromLatin1(c.reported)))
                << run.errors.toStdString();
        }
    }
}
