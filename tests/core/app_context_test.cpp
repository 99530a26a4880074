/*
 * Checks that each AppContext keeps its own state. A ContextScope makes a context current for the
 * length of a block, then brings back the one before it. Folders, finder criteria, lookups, the
 * shell and the platform layers' drives, settings, scratch, links and readable copies must not
 * show through from one context to another.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <functional>

#include "core/AppContext.h"
#include "core/RecordedStatus.h"
#include "core/Shell.h"
#include "platform/db/ScratchFolder.h"
#include "platform/db/Session.h"
#include "platform/db/jet/JetBuilder.h"
#include "platform/db/jet/ReadableCopy.h"
#include "platform/fs/Drives.h"
#include "platform/registry/Settings.h"
#include "support/QStringPrinter.h"

// A scope makes its context current and brings the one before back; nothing set in one
// context shows in another.
TEST(AppContext, ScopesNestAndKeepTheirOwnState) {
    AppContext& outer = appContext();
    // These values are set in the outer context, so the inner one can be checked for not seeing
    // them.
    folders().gAuxilDir = QStringLiteral("D:\\Outer\\Auxil\\");
    finderCriteria().GeoCode = QStringLiteral("01000US");
    RecordedStatus main;
    {
        AppContext inner;
        // The scope's destructor at the end of the block brings back the outer context, which the
        // checks after the block rely on.
        const ContextScope scope(inner);
        EXPECT_EQ(&appContext(), &inner);
        EXPECT_TRUE(folders().gAuxilDir.isEmpty());
        EXPECT_TRUE(finderCriteria().GeoCode.isEmpty());
        EXPECT_EQ(shell(), nullptr) << "the main window belongs to the outer context";
        EXPECT_EQ(displayPrefs(), DisplayPrefs{});
        folders().gAuxilDir = QStringLiteral("D:\\Inner\\Auxil\\");
        // This write happens only in the inner context, and the outer context must still read it
        // as empty afterwards.
        lookups().gSymbols[0] = QStringLiteral("D");
    }
    EXPECT_EQ(&appContext(), &outer);
    EXPECT_EQ(folders().gAuxilDir, QStringLiteral("D:\\Outer\\Auxil\\"));
    EXPECT_EQ(finderCriteria().GeoCode, QStringLiteral("01000US"));
    EXPECT_TRUE(lookups().gSymbols[0].isEmpty());
    // The window was registered before the inner scope, so it is back as the shell once that scope
    // has ended.
    EXPECT_EQ(shell(), &main);
}

// What the platform layers keep belongs to the context that was current when it was set: a
// second context sees none of it, and the first finds it again after.
TEST(AppContext, PlatformStateIsTheContextsOwn) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString folder = QDir::cleanPath(dir.path());
    const QString jet = dir.filePath(QStringLiteral("people.mdb"));
    {
        QFile file(jet);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // An empty people table in an engine file gives readableCopy a real source to convert.
        file.write(jettest::JetBuilder().build(jettest::peopleColumns(), {}));
    }
    const QString target = dir.filePath(QStringLiteral("target.db"));
    QString copy;
    // Each case pairs a setter with a check of whether its effect is visible from the current
    // context.
    struct Case {
        const char* name;
        std::function<void()> set;
        std::function<bool()> shown;
    };
    const QList<Case> cases = {
        {"drive table",
         [&] {
             fs::setDrives({{u'Y', folder}});
         },
         [&] { return fs::driveFolder(u'Y') == folder; }},
        {"settings folder", [&] { registry::setConfigFolder(folder); },
         [&] { return registry::configFolder() == folder; }},
        {"scratch folder", [&] { db::setScratchBase(folder); },
         [&] { return db::scratchFolder().startsWith(folder + u'/'); }},
        {"links",
         [&] {
             db::detail::addLink(target, {QStringLiteral("L"), jet, {}});
         },
         [&] { return !db::detail::linksOf(target).empty(); }},
        {"readable copies", [&] { copy = db::jet::readableCopy(jet, QStringLiteral("people")); },
         [&] { return db::jet::readableCopy(jet, QStringLiteral("people")) == copy; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.set();
        // This asserts that the setting took hold before switching contexts, so a setter that does
        // nothing cannot pass as isolation.
        ASSERT_TRUE(c.shown());
        {
            AppContext other;
            const ContextScope scope(other);
            EXPECT_FALSE(c.shown());
        }
        // Once the other context is gone, the first context's setting must be seen again.
        EXPECT_TRUE(c.shown());
    }
}

// A context's scratch folder, and the readable copies in it, go with the context.
TEST(AppContext, ScratchGoesWithItsContext) {
    QString scratch;
    {
        AppContext other;
        const ContextScope scope(other);
        // The folder exists as soon as it is asked for, as the next assertion requires.
        scratch = db::scratchFolder();
        ASSERT_TRUE(QDir(scratch).exists());
    }
    // Destroying the context removes its scratch folder, and the outer context has a different one
    // of its own.
    EXPECT_FALSE(QDir(scratch).exists());
    EXPECT_NE(db::scratchFolder(), scratch);
}
