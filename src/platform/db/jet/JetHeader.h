#pragma once

#include <QByteArray>
#include <QString>

// Whether a file is a Jet database, by its first bytes (the version is left to its reader), read
// through the engine (see sqlite::readFileHead): the file may be a database a connection holds.
namespace db::jet {

bool hasJetHeader(const QByteArray& firstBytes);
bool isJetFile(const QString& hostPath);

}  // namespace db::jet
