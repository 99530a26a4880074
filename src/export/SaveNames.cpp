#include "export/SaveNames.h"

#include "platform/base/AppError.h"

namespace saveas {

namespace {

qsizetype fileStart(const QString& path) {
    return std::max(path.lastIndexOf(QLatin1Char('\\')), path.lastIndexOf(QLatin1Char('/'))) + 1;
}

}  // namespace

QString fileNamePart(const QString& path) {
    return path.mid(fileStart(path));
}

QString extensionOf(const QString& path) {
    const QString name = fileNamePart(path);
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? QString() : name.mid(dot + 1).toUpper();
}

DataFormat formatOfExtension(const QString& extension) {
    static const struct {
        const char* extension;
        DataFormat format;
    } formats[] = {{"TXT", Text},  {"MDB", JetDatabase}, {"XLS", Excel},
                   {"DBF", DBase}, {"WK1", Lotus},       {"WB1", Quattro}};
    for (const auto& entry : formats) {
        if (extension == QLatin1String(entry.extension)) {
            return entry.format;
        }
    }
    return Unset;
}

QString tableNameOf(const QString& path) {
    const QString name = fileNamePart(path);
    const qsizetype dot = name.indexOf(QLatin1Char('.'));
    if (dot < 0) {
        throw AppError(err::InvalidArgument,
                       QStringLiteral("The file name '%1' has no extension.").arg(name));
    }
    return name.left(dot);
}

QString rawTableNameOf(const QString& path) {
    return tableNameOf(path).right(12).toUpper();
}

QString layoutPathOf(const QString& path) {
    const qsizetype start = fileStart(path);
    const qsizetype dot = path.indexOf(QLatin1Char('.'), start);
    if (dot < 0) {
        throw AppError(err::InvalidArgument);
    }
    return path.left(dot + 1) + QStringLiteral("rl");
}

}  // namespace saveas
