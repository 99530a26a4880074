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

// A character no name holds: a control character (a NUL would cut the name where the system
// reads it), a line or paragraph separator (it breaks the name's line wherever it is shown), or
// a bidirectional control (it shows the name in another order: "\u202Etxt.exe" reads as
// "exe.txt").
bool breaksTheName(QChar c) {
    switch (c.category()) {
        case QChar::Other_Control:
        case QChar::Separator_Line:
        case QChar::Separator_Paragraph:
            return true;
        default:
            break;
    }
    const char16_t u = c.unicode();
    return (u >= 0x202A && u <= 0x202E) || (u >= 0x2066 && u <= 0x2069) || u == 0x200E ||
           u == 0x200F || u == 0x061C;
}

qsizetype fileStart(const QString& path) {
    return std::max(path.lastIndexOf(QLatin1Char('\\')), path.lastIndexOf(QLatin1Char('/'))) + 1;
}

}  // namespace

QString fileNamePart(const QString& path) {
    return path.mid(fileStart(path));
}

void checkFileName(const QString& path) {
    QString name = path;
    bool control = false;
    for (QChar& c : name) {
        if (breaksTheName(c)) {
            c = QChar::ReplacementCharacter;  // shown so in the message
            control = true;
        }
    }
    if (control) {
        throw AppError(err::BadFileName,
                       QStringLiteral("The file name '%1' holds a control character.").arg(name));
    }
}

void checkLayoutPath(const QString& path) {
    // Existing names are matched without regard to letter case, so "x.RL" and "x.rl" are one.
    if (layoutPathOf(path).compare(path, Qt::CaseInsensitive) == 0) {
        throw AppError(err::BadFileName,
                       QStringLiteral("The file name '%1' is the name of its own record layout "
                                      "file, which would be written over the rows. Choose another "
                                      "name, or save without the record layout.")
                           .arg(path));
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
