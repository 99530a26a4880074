#pragma once

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QString>
#include <string>
#include <vector>

#include "platform/output/OutputTable.h"

// The cells a reader independent of ours finds in a file (see read_back.py for the kinds).
inline QJsonObject readBack(const QString& kind, const QString& path) {
    QProcess reader;
    reader.start(QStringLiteral("/usr/bin/python3"),
                 {QStringLiteral(TARVO02_SOURCE_DIR "/tests/support/read_back.py"), kind, path});
    EXPECT_TRUE(reader.waitForFinished(60000));
    EXPECT_EQ(reader.exitCode(), 0)
        << kind.toStdString() << ": " << reader.readAllStandardError().toStdString();
    return QJsonDocument::fromJson(reader.readAllStandardOutput()).object();
}

// Compares what a reader found with the rows: texts exactly, numbers by value (a reader of
// text output gives numbers as text), Nulls as empty cells.
inline void expectSameCells(const QJsonArray& found, const std::vector<output::OutputRow>& rows,
                            const std::string& what) {
    ASSERT_EQ(found.size(), qsizetype(rows.size())) << what;
    for (size_t r = 0; r < rows.size(); ++r) {
        const QJsonArray cells = found[qsizetype(r)].toArray();
        for (size_t c = 0; c < rows[r].size(); ++c) {
            const QVariant& want = rows[r][c];
            const QJsonValue got = qsizetype(c) < cells.size() ? cells[qsizetype(c)] : QJsonValue();
            const std::string where =
                what + " row " + std::to_string(r) + " col " + std::to_string(c);
            if (!want.isValid() || want.isNull()) {
                EXPECT_TRUE(got.isNull() || got.isUndefined()) << where;
            } else if (want.typeId() == QMetaType::QString) {
                EXPECT_EQ(got.toString().toStdString(), want.toString().toStdString()) << where;
            } else {
                const double value = got.isString() ? got.toString().toDouble() : got.toDouble();
                EXPECT_DOUBLE_EQ(value, want.toDouble()) << where;
            }
        }
    }
}
