#pragma once

#include <QString>

// What the file catalogue says of a table: its sector, series and programme, and at which
// geographic levels and industry-code lengths it has rows (-1 yes, 0 no). Both grid windows
// carry these as public properties; the filter trees read them.
struct FileFlags {
    QString Sector;
    short HasUS = 0;
    short HasSt = 0;
    short HasCo = 0;
    short HasCons = 0;
    short HasPl = 0;
    short HasCSA = 0;
    short HasMeSA = 0;
    short HasMiSA = 0;
    short HasMD = 0;
    short HasOff = 0;
    short HasCenRegion = 0;
    short HasComRegion = 0;
    QString PubSer;
    QString Program;
    short HasNAICS2 = 0;
    short HasNAICS3 = 0;
    short HasNAICS4 = 0;
    short HasNAICS5 = 0;
    short HasNAICS6 = 0;

    bool operator==(const FileFlags&) const = default;
};

// Copies the catalogue row of table `shortName` onto `flags`. A table the catalogue does not
// list leaves them as they were. A Null text column gives an empty text. A failing query
// raises AppError to the caller.
void LoadFileFlags(FileFlags& flags, const QString& shortName);
