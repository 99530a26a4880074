#include <gtest/gtest.h>

#include <unistd.h>
#include <QDir>
#include <QTemporaryDir>

#include "platform/base/AppError.h"
#include "platform/output/OutputFile.h"

namespace {

// Descriptors of this process open on files in `folder`, removed files included.
int descriptorsIn(const QString& folder) {
    int count = 0;
    const QDir fds(QStringLiteral("/proc/self/fd"));
    for (const QString& fd :
         fds.entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)) {
        char target[4096];
        const ssize_t size =
            ::readlink(QFile::encodeName(fds.filePath(fd)).constData(), target, sizeof target);
        if (size > 0 && QString::fromUtf8(target, size).startsWith(folder + QLatin1Char('/'))) {
            ++count;
        }
    }
    return count;
}

}  // namespace

// A wait broken off (the user closed the window meanwhile) leaves no descriptor open.
TEST(OutputFile, CommitClosesItsDescriptorWhenTheWaitThrows) {
    QTemporaryDir dir;
    const QString folder = QDir(dir.path()).canonicalPath();
    bool waited = false;
    // The disk may be done before the first look; then the commit simply succeeds.
    for (int attempt = 0; attempt < 100 && !waited; ++attempt) {
        output::OutputFile file(folder + QStringLiteral("/out.txt"));
        file.device().write("rows\n");
        try {
            file.commit(
                [&] {
                    waited = true;
                    throw AppError(err::PathFileAccess, QStringLiteral("stopped"));
                },
                0);
        } catch (const AppError&) {
        }
    }
    ASSERT_TRUE(waited);
    EXPECT_EQ(descriptorsIn(folder), 0);
}

// The system reads a name only up to a NUL: a target named with one is refused before any file
// is made, and no file of the shorter name is written or replaced.
TEST(OutputFile, ANameWithANulIsRefused) {
    QTemporaryDir dir;
    const QString cut = dir.filePath(QStringLiteral("cut"));
    QFile earlier(cut);
    ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
    earlier.write("earlier");
    earlier.close();
    try {
        output::OutputFile file(cut + QChar(0) + QStringLiteral(".txt"));
        file.device().write("rows\n");
        file.commit();
        ADD_FAILURE() << "written";
    } catch (const AppError& error) {
        EXPECT_EQ(error.number(), err::BadFileName);
    }
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"cut"});
    ASSERT_TRUE(earlier.open(QIODevice::ReadOnly));
    EXPECT_EQ(earlier.readAll(), "earlier");
}
