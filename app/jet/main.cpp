// tarvo02-jet <jet file> <name shown in messages> <new SQLite file>
//
// Copies the tables of a Jet database into a new SQLite file for the program. It runs apart
// from the program so that a hostile file can end no more than this process. On failure it
// removes the new file, writes "<error number> <description>" to stderr and exits with 2.
#include <sys/resource.h>

#include <QCoreApplication>
#include <QFile>
#include <cstdio>

#include "platform/base/AppError.h"
#include "platform/db/jet/SqliteCopy.h"

int main(int argc, char** argv) {
    // Whatever a file claims, the copy never needs more memory than this.
    const rlimit memory{rlim_t(2) << 30, rlim_t(2) << 30};
    setrlimit(RLIMIT_AS, &memory);
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 4) {
        std::fputs("usage: tarvo02-jet <jet file> <display name> <new SQLite file>\n", stderr);
        return 1;
    }
    try {
        db::jet::copyToSqlite(args[1], args[2], args[3]);
        return 0;
    } catch (const AppError& e) {
        QFile::remove(args[3]);
        std::fputs(
            QStringLiteral("%1 %2\n").arg(e.number()).arg(e.description()).toUtf8().constData(),
            stderr);
    } catch (const std::exception& e) {
        QFile::remove(args[3]);
        std::fprintf(stderr, "%ld '%s' could not be read: %s.\n", err::DatabaseDamaged,
                     args[2].toUtf8().constData(), e.what());
    }
    return 2;
}
