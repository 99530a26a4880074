#pragma once

#include <QString>
#include <functional>
#include <optional>

#include "platform/base/AppError.h"

// What a report builder reads of the quick-reports dialog: the topic, the chosen table and the
// selected node of the item tree.
struct QuickReportRequest {
    QString CRRptName;   // the topic's report table
    QString DirName;     // the topic's data sub-folder: "Sector00\" or "KSM\"
    int tableIndex = 0;  // list position of the chosen table
    QString tableText;   // its caption
    bool nodeSelected = true;
    QString nodeCode;
    QString nodeText;
    bool nodeIsRoot = false;  // the selected node has no parent
    // Called every few hundred rows with the count written so far; false stops the build,
    // which then leaves the previous report as it was.
    std::function<bool(qint64 rows)> progress;
    // What OpenDataFile runs before it looks for the file on another data drive; empty for its
    // default.
    std::function<void()> changeDrive;
};

// The no-data prompt as the builder wants it shown.
struct NoDataPrompt {
    QString msgText;
    QString pubSer;  // set on the prompt when not empty
    bool viewDataEnabled = true;
};

struct QuickReportResult {
    enum Outcome {
        Built,        // the report table holds the new report: open a viewer
        NoSelection,  // show `message`; nothing was opened or changed
        NotOpened,    // the data file could not be opened; the user has been told
        NoData,       // show `prompt`; the report table is empty
        Cancelled,    // stopped through the progress callback; the previous report stays
        Failed,       // show `error` in the error box; the previous report stays
    };
    Outcome outcome = Failed;
    QString message;
    NoDataPrompt prompt;
    QString viewerTitle;  // the viewer's ReportTitle; empty for none
    qint64 rows = 0;
    std::optional<AppError> error;
};
