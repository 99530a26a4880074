#pragma once

#include <QString>

// The names a save takes from the path the user chose. The path may be a Windows path
// ("C:\Data\out.mdb") or a host path; its file part is what follows the last "\" or "/".
namespace saveas {

// The target formats of the save class; Unset for an extension none of them claims.
enum DataFormat {
    Unset = 0,
    Text = 1,
    JetDatabase = 2,
    Excel = 3,
    DBase = 4,
    Lotus = 5,
    Quattro = 6
};

QString fileNamePart(const QString& path);
// AppError 52 when the path, folders and file part alike, holds a control character (a NUL
// would cut the name where the system reads it), a line or paragraph separator or a
// bidirectional control: no name holds one. The message shows each as U+FFFD.
void checkFileName(const QString& path);
// The text after the last "." of the file part, upper-cased; empty when it has none.
QString extensionOf(const QString& path);
// The format of an upper-cased extension: TXT, MDB, XLS, DBF, WK1, WB1; Unset otherwise.
DataFormat formatOfExtension(const QString& extension);
// The conversion layer's code of a format written through it; the worksheet (.wk1) for a
// format none claims.
int conversionCodeOf(int format);
// The file part cut before its first "." ("a.b.mdb" gives "a"); AppError 5 when it holds no
// ".", since no table name can be taken from it.
QString tableNameOf(const QString& path);
// The raw copy's table: the last 12 characters of that name, upper-cased.
QString rawTableNameOf(const QString& path);
// The record-layout file beside the target: the path up to and including the file part's
// first ".", then "rl" ("C:\Data\savefile.xls" gives "C:\Data\savefile.rl").
QString layoutPathOf(const QString& path);
// AppError 52 when the record-layout file of `path` is `path` itself ("x.rl", "C:\Data\x.RL"):
// the layout would replace the rows just saved.
void checkLayoutPath(const QString& path);

}  // namespace saveas
