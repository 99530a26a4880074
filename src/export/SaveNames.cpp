#include "export/SaveNames.h"

#include "platform/base/AppError.h"
#include "platform/convert/Variable.h"

namespace saveas {

namespace {

// The formats Save As writes: a file's extension, the format, and the conversion layer's code
// of it (none for the database, which is written by the save itself).
const struct {
    const char* extension;
    DataFormat format;
    int conversion;
} Formats[] = {{"TXT", Text, convert::format::Text},   {"MDB", JetDatabase, -1},
               {"XLS", Excel, convert::format::Excel}, {"DBF", DBase, convert::format::DBase},
               {"WK1", Lotus, convert::format::Lotus}, {"WB1", Quattro, convert::format::Quattro}};

qsizetype fileStart(const QString& path) {
    return std::max(path.lastIndexOf(QLatin1Char('\\')), path.lastIndexOf(QLatin1Char('/'))) + 1;
}

}  // namespace

QString fileNamePart(const QString& path) {
    return path.mid(fileStart(path));
}

void checkFileName(const QString& path) {
    QString name = fileNamePart(path);
    bool control = false;
    for (QChar& c : name) {
        // A line or paragraph separator breaks the name's line wherever it is shown.
        const QChar::Category category = c.category();
        if (category == QChar::Other_Control || category == QChar::Separator_Line ||
            category == QChar::Separator_Paragraph) {
            c = QChar::ReplacementCharacter;  // shown so in the message
            control = true;
        }
    }
    if (control) {
        throw AppError(err::BadFileName,
                       QStringLiteral("The file name '%1' holds a control character.").arg(name));
    }
}

QString extensionOf(const QString& path) {
    const QString name = fileNamePart(path);
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? QString() : name.mid(dot + 1).toUpper();
}

DataFormat formatOfExtension(const QString& extension) {
    for (const auto& entry : Formats) {
        if (extension == QLatin1String(entry.extension)) {
            return entry.format;
        }
    }
    return Unset;
}

int conversionCodeOf(int format) {
    for (const auto& entry : Formats) {
        if (entry.format == format && entry.conversion >= 0) {
            return entry.conversion;
        }
    }
    return convert::format::Lotus;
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
