#pragma once

#include <QByteArray>
#include <QString>

#include "platform/db/jet/JetBuilder.h"

// The genuine Jet 4 sample (one user table, DateTest, of six rows) and damage done to it.
namespace jettest {

inline QString jet4Sample() {
    return QStringLiteral(TARVO02_TESTDATA_DIR "/jet/DateTestDatabase.mdb");
}

// The sample with its table's third row damaged: an offset of its variable columns points out of
// the row, so libmdb complains once ("Invalid data location detected in mdb_crack_row") and
// passes over that row while it reads the others.
inline QByteArray withADamagedRow(QByteArray sample) {
    constexpr int rowsPage = 20 * 4096;  // the page of DateTest's rows
    // Rows are stored from the page's end backwards: the third ends where the second starts.
    const int thirdEnds =
        (quint8(sample[rowsPage + 16]) | quint8(sample[rowsPage + 17]) << 8) & 0x1FFF;
    put16(sample, rowsPage + thirdEnds - 6, 0x7FFF);
    return sample;
}

}  // namespace jettest
