#include "platform/db/ScratchFolder.h"

#include "platform/fs/RunFolder.h"

namespace db {

namespace {

const QString kPrefix = QStringLiteral("db-");

fs::RunFolder& scratch() {
    static fs::RunFolder s(kPrefix);
    return s;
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
