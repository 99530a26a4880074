// The sample disc generator. Writes, the same on every run:
//   tarvo02-sample <folder>                  <folder>/disc (data root), Auxil and Help
//   tarvo02-sample --second-disc <folder>    a second data root, CD number 2, with its own
//                                            copy of the dictionary
//   tarvo02-sample --large [rows] <folder>   one large data file for the benchmarks
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QStringList>
#include <QTemporaryDir>
#include <cstdio>
#include <exception>

#include "Disc.h"

namespace {

int usage() {
    std::fprintf(stderr,
                 "usage: tarvo02-sample <folder>\n"
                 "       tarvo02-sample --second-disc <folder>\n"
                 "       tarvo02-sample --large [rows] <folder>\n");
    return 2;
}

}  // namespace

int main(int argc, char* argv[]) {
    // Pictures are drawn without a display; a private runtime folder keeps Qt from warning
    // about a missing one in build environments.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir runtime;
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR") && runtime.isValid())
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
    QGuiApplication app(argc, argv);
    QStringList args = QCoreApplication::arguments().mid(1);
    try {
        if (args.size() >= 2 && args[0] == QLatin1String("--second-disc")) {
            const QString root = QDir(args[1]).absolutePath();
            sample::clearFolder(root);
            sample::writeDisc(root, 2, root + QStringLiteral("/Auxil"),
                              root + QStringLiteral("/Help"));
        } else if (args.size() >= 2 && args[0] == QLatin1String("--large")) {
            qint64 rows = 2000000;
            bool numeric = false;
            const qint64 n = args[1].toLongLong(&numeric);
            if (numeric) {
                if (args.size() < 3 || n <= 0)
                    return usage();
                rows = n;
                args.removeAt(1);
            }
            const QString folder = QDir(args[1]).absolutePath();
            QDir().mkpath(folder);
            std::printf("%s\n", qPrintable(sample::writeLargeFile(folder, rows)));
        } else if (args.size() == 1 && !args[0].startsWith(QLatin1String("--"))) {
            const QString out = QDir(args[0]).absolutePath();
            for (const char* part : {"/disc", "/Auxil", "/Help"})
                sample::clearFolder(out + QLatin1String(part));
            sample::writeDisc(out + "/disc", 1, out + "/Auxil", out + "/Help");
        } else {
            return usage();
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "tarvo02-sample: %s\n", e.what());
        return 1;
    }
    return 0;
}
