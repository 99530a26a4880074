#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>
#include <cstdio>
#include <memory>

#include "core/AppContext.h"
#include "support/ModalWatchdog.h"

namespace {

// How long a modal dialog may stay open unanswered before its test fails: far above what a
// scripted answer takes, even under the sanitizers, and far below the suite's time limit.
constexpr int ModalLimitMs = 30'000;

// Every test starts on a fresh program state and leaves nothing behind for the next one: no
// program state, no modal dialog.
class FreshContextPerTest : public ::testing::EmptyTestEventListener {
  public:
    explicit FreshContextPerTest(ModalWatchdog& watchdog) : m_watchdog(watchdog) {}
    void OnTestStart(const ::testing::TestInfo&) override {
        m_context = std::make_unique<AppContext>();
        m_scope = std::make_unique<ContextScope>(*m_context);
    }
    void OnTestEnd(const ::testing::TestInfo&) override {
        m_watchdog.closeLeftOpen("left open at the end of the test");
        // Objects the test let go with deleteLater() (a finished background count) go now,
        // not never: no event loop runs them down between tests.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        m_scope.reset();
        m_context.reset();
    }

  private:
    ModalWatchdog& m_watchdog;
    std::unique_ptr<AppContext> m_context;
    std::unique_ptr<ContextScope> m_scope;
};

}  // namespace

int main(int argc, char** argv) {
    // Headless on every machine; a fixed locale so number texts do not vary.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    // All the run makes in the temporary folder lands in one folder of its own, removed when
    // the run ends. A death test's child ends without that clean-up: it runs this start again,
    // so its folders go inside its parent's, which the parent removes.
    QTemporaryDir run(QDir::tempPath() + QStringLiteral("/tarvo02-tests-XXXXXX"));
    if (!run.isValid()) {
        std::fprintf(stderr, "No temporary folder for the run: %s\n",
                     qPrintable(run.errorString()));
        return 1;
    }
    qputenv("TMPDIR", QFile::encodeName(run.path()));
    // Settings never reach the user's real config folder from a test, nor a folder the shell
    // names for the program.
    QTemporaryDir config;
    qputenv("TARVO02_CONFIG_DIR", QFile::encodeName(config.path()));
    // Nor do Qt's own settings (the file dialog keeps its state in QtProject.conf), caches and
    // the program's data files: every per-user folder of the run is a temporary one.
    QTemporaryDir user;
    for (const char* folder :
         {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME"}) {
        qputenv(folder, QFile::encodeName(user.filePath(QLatin1String(folder))));
    }
    // Nor does the single-instance channel of a program started in-process reach the user's.
    QTemporaryDir runtime;  // closed to others, as a session's runtime folder is
    if (!qEnvironmentVariableIsSet("XDG_RUNTIME_DIR")) {
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
    }
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    ModalWatchdog watchdog(ModalLimitMs);
    ::testing::UnitTest::GetInstance()->listeners().Append(new FreshContextPerTest(watchdog));
    return RUN_ALL_TESTS();
}
