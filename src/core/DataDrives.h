#pragma once

#include <QString>
#include <QStringList>

#include "core/Tarvo2002.h"
#include "platform/base/Collection.h"

// The letters whose marker folder holds "Tarvo02.txt", in drive order.

inline const QString kMarkerFile = QStringLiteral("Tarvo02.txt");

// Finds the data drives by the marker file and takes the first as gDriveLetter. Without one
// it asks for the data folder, which then becomes a drive of its own (kept in the settings),
// until a folder with the marker is chosen. Returns false when the user cancels: the program
// is to end at once.
bool FindDataDrives();

// The letters C to Z of a drive list, upper-cased, in list order.
QString candidateLetters(const QStringList& drives);

// Opens the CD door, best-effort.
void EjectCD();
