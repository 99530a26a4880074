#pragma once

#include <QString>
#include <QtGlobal>
#include <functional>
#include <optional>

#include "platform/base/AppError.h"

namespace output {

class RowWalk;
class RowWriter;

// Progress is shown at most this often, and a wait for the disk on the calling thread hands
// out the window's events this often: a save on the window's thread answers a click within
// this time.
inline constexpr int ProgressIntervalMs = 25;

// What a stop leaves: nothing (the target keeps its old content), or the rows written so
// far, ended and committed as a shorter file.
enum class OnStop { Discard, KeepRows };

struct OutputOptions {
    // The target's name in messages; the host path when empty.
    QString displayPath;
    // Asked before every row; true stops the output.
    std::function<bool()> stopRequested;
    // Rows written and rows in all (-1 when unknown): a few times a second and at the end.
    std::function<void(qint64 done, qint64 total)> progress;
    OnStop onStop = OnStop::Discard;
};

struct OutputResult {
    enum class Outcome { Written, Stopped, Failed };
    Outcome outcome = Outcome::Written;
    qint64 rows = 0;
    std::optional<AppError> error;  // when Failed: the message to show

    bool written() const { return outcome == Outcome::Written; }
};

// The one road of every export: walks the rows into the writer on a temporary file beside
// hostPath and renames it over the target only when the writer has ended, so a failure or a
// discarded stop leaves the old file as it was and no partial file. A writer's AppError or a
// failed write ends the output as Failed with the message the caller shows. Runs on the
// calling thread, or, for a walk that runs off it (RowWalk::runsOffThread), on a thread of its own
// while the calling thread (the window's) runs its events, shows the progress and asks Stop:
// progress and stopRequested are always called on the calling thread.
OutputResult writeRows(const QString& hostPath, RowWalk& walk, RowWriter& writer,
                       const OutputOptions& options = {});

// The same road for a file that is written by name in one step (a database the engine fills
// itself): `fill` writes the temporary file at the path it is given and returns the rows
// written, or nothing to give up (the result is then Stopped and the target untouched). The
// file is synced and renamed over the target when fill returned rows; an AppError from fill
// ends the output as Failed (a full disk the engine reported, AppError 61, with writeError's
// message for the target, as a failed write of any other output). Of the options, displayPath is
// used, and progress is called with the rows while the file is synced. Runs on a thread of its
// own as writeRows does, progress and stopRequested called on the calling thread: `fill` gets
// the options to call on its own (their progress and stopRequested may be empty).
using FileFill =
    std::function<std::optional<qint64>(const QString& path, const OutputOptions& options)>;
OutputResult writeFile(const QString& hostPath, const FileFill& fill,
                       const OutputOptions& options = {});

}  // namespace output
