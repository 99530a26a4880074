#pragma once

#include <QString>
#include <QtGlobal>

// The generated table "T" the database figures read: TARVO02_BENCH_ROWS rows (2,000,000 by
// default) of 8 text codes, 6 numbers and 6 one-letter flags, kept in the temporary folder and
// reused by later runs.
qint64 rowCount();
// The file, made first when it is not there yet.
QString dataFile();
