/*
 * Keeps this process's "db-" scratch folder in the shared platform state, so setting its base,
 * asking for its path and sweeping ended folders all use one prefix.
 */
#include "platform/db/ScratchFolder.h"

#include "platform/base/PlatformState.h"
#include "platform/fs/RunFolder.h"

namespace db {

namespace {

const QString kPrefix = QStringLiteral("db-");

struct Scratch {
    fs::RunFolder folder{kPrefix};
};

fs::RunFolder& scratch() {
    return platformState().of<Scratch>().folder;
}

}  // namespace

void setScratchBase(const QString& hostFolder) {
    scratch().setBase(hostFolder);
}

QString scratchFolder() {
    return scratch().folder();
}

int removeStaleScratch(const QString& base) {
    return fs::removeEndedRunFolders(base, kPrefix);
}

}  // namespace db
