#pragma once

#include <gtest/gtest.h>

#include <QFile>
#include <QString>

// The genuine Jet 4 sample, DateTestDatabase.mdb (one user table, DateTest, of six rows), in the
// folder of genuine Jet files given at configure time (TARVO02_JET_SAMPLES); the tests that read
// it are skipped without one. Every rule they check is also tested on files the tests write.
namespace jettest {

// The sample's path, or empty when no folder was given.
inline QString jet4Sample() {
    const QString folder = QStringLiteral(TARVO02_JET_SAMPLES);
    return folder.isEmpty() ? QString() : folder + QStringLiteral("/DateTestDatabase.mdb");
}

}  // namespace jettest

// Skips the test without a folder of genuine Jet files; fails it when the folder given lacks the
// sample. Sets `path` to the sample's path.
#define TARVO02_JET4_SAMPLE(path)                                                         \
    const QString path = jettest::jet4Sample();                                           \
    if (path.isEmpty()) {                                                                 \
        GTEST_SKIP() << "no folder of genuine Jet files (configure TARVO02_JET_SAMPLES)"; \
    }                                                                                     \
    ASSERT_TRUE(QFile::exists(path)) << "no Jet 4 sample at " << path.toStdString()
