#pragma once

#include <QString>
#include <QStringList>

// What a grid window hands to a new browse and compare window: its own data file and table,
// and the condition of the rows to show, built by the opener from checked field names and
// quoted values. The window opens this file itself, whatever file was opened since.
struct CompareRequest {
    QString file;       // the opener's data file, as the program names it (D:\Data\...)
    QString table;      // the table inside it
    QString condition;  // " where ..." or empty for every row
    QString caption;    // empty: the window keeps "Compare View"
    QString title;      // the title over the opener's grid, which names its file
    // The column chooser's choice, which the window applies at its first activation while
    // gColSelPending is set: the ticked entries top to bottom, and the locked ones (each ending
    // in " (Locked)"). An entry is a column caption with each line break written as a blank.
    bool columnChoice = false;
    QStringList chosenColumns;
    QStringList lockedColumns;
};
