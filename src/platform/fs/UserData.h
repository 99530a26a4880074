#pragma once

#include <QString>

namespace fs {

// The per-user data folder ($XDG_DATA_HOME/Tarvo02), made on first use and readable by its
// owner only; empty when it cannot be made.
QString userDataFolder();
// Its name, made or not: for a message that it cannot be made.
QString userDataFolderName();

}  // namespace fs
