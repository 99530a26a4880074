#pragma once

#include <QCoreApplication>
#include <QEventLoop>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QStringList>
#include <QTimer>

// A screen reader's steps on this program through the real accessibility bus
// (tests/support/on_bus.py), for tests run by tests/browser/run-on-a11y-bus.
namespace onbus {

// Whether this run has the bus (the tests that need it skip otherwise).
inline bool available() {
    return qEnvironmentVariable("TARVO02_A11Y_BUS") == QLatin1String("1");
}

struct Outcome {
    QJsonArray results;  // one value per step
    QString failure;     // empty when every step was done
    bool skipped = false;
};

// Runs the steps (see on_bus.py) while this program answers the reader from its event loop.
inline Outcome run(const QStringList& steps) {
    Outcome outcome;
    QProcess reader;
    reader.start(qEnvironmentVariable("TARVO02_A11Y_PYTHON", QStringLiteral("python3")),
                 QStringList{QStringLiteral(TARVO02_SOURCE_DIR "/tests/support/on_bus.py"),
                             QString::number(QCoreApplication::applicationPid())} +
                     steps);
    // Answered from a running loop: the reader's many small calls get no sleep between them.
    QEventLoop loop;
    QObject::connect(&reader, &QProcess::finished, &loop, &QEventLoop::quit);
    QObject::connect(&reader, &QProcess::errorOccurred, &loop, &QEventLoop::quit);
    QTimer::singleShot(90000, &loop, &QEventLoop::quit);  // a stuck reader, not a pace
    if (reader.state() != QProcess::NotRunning) {
        loop.exec();
    }
    if (reader.state() != QProcess::NotRunning) {
        reader.kill();
        reader.waitForFinished();
        outcome.failure = QStringLiteral("the reader did not finish");
        return outcome;
    }
    if (reader.error() == QProcess::FailedToStart) {
        outcome.failure = reader.errorString();
        return outcome;
    }
    const QByteArray out = reader.readAllStandardOutput();
    if (reader.exitStatus() != QProcess::NormalExit || reader.exitCode() != 0) {
        outcome.skipped = reader.exitCode() == 77;
        outcome.failure = QString::fromUtf8(out + reader.readAllStandardError());
        return outcome;
    }
    outcome.results = QJsonDocument::fromJson(out).array();
    return outcome;
}

}  // namespace onbus
