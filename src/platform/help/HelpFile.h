#pragma once

#include <QString>

// Help files of our own format, in place of the compiled help the program once shipped: an
// SQLite database with one table topics(mapid INTEGER, title TEXT, body TEXT), the body in
// simple HTML, keyed by the help-context number.
namespace help {

struct Topic {
    long contextId = 0;
    QString title;
    QString body;  // HTML
    bool found = false;
};

// What shows when a file or a topic is missing; help never fails with an error.
inline const QString kNoHelpTitle = QStringLiteral("Help");
inline const QString kNoHelpText = QStringLiteral("No help is available for this item.");

// The topic `contextId` of `file` (a Windows-style or host path). A missing or unreadable
// file, a missing topic or the id 0 give the "no help" topic with found false.
Topic readTopic(const QString& file, long contextId);

// A help-file name may carry a window name after ">" ("X:\Help\MD.hlp>Second"): the file and
// the window apart; the window is empty without the suffix.
struct FileAndWindow {
    QString file;
    QString window;
};
FileAndWindow splitWindowName(const QString& helpFile);

}  // namespace help
