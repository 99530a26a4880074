#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>

int main(int argc, char** argv) {
    // Headless on every machine; a fixed locale so number texts do not vary.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    // Settings never reach the user's real config folder from a test.
    QTemporaryDir config;
    if (!qEnvironmentVariableIsSet("TARVO02_CONFIG_DIR")) {
        qputenv("TARVO02_CONFIG_DIR", config.path().toUtf8());
    }
    // Nor does the single-instance channel of a program started in-process reach the user's.
    QTemporaryDir runtime;  // closed to others, as a session's runtime folder is
    if (!qEnvironmentVariableIsSet("XDG_RUNTIME_DIR")) {
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
    }
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
