#pragma once

#include <sys/types.h>

#include <QByteArray>
#include <QString>
#include <functional>

// Work on a Jet file done in a child process of the helper, so that what the reader does on a
// damaged file (crash, endless loop, unbounded memory) ends no more than that child, under the
// helper's limits of processor time and memory, which a child inherits.
namespace jetcopy {

class Log;

// Why a table was left out, in the program's words; the reader's or engine's own text goes to
// the log beside it. Thrown by the work done in a child.
struct TableFailed {
    QString why;
};

// libmdb goes on past what it cannot read, complaining a row at a time and leaving the row out
// or reading it wrong: a table whose reader complained at all is left out. One that complains
// this often is stopped at once.
constexpr int MaxComplaints = 100;

// What the child said: why it gave up (a TableFailed's reason, or another failure's), whether
// its reader complained, and whether it was stopped for complaining too often.
struct ChildOutput {
    QByteArray why;
    int complaints = 0;
    bool stopped = false;
};

// How a child process ended: what it said and its status. Not started when none could be.
struct ChildEnd {
    bool started = false;
    ChildOutput out;
    int status = 0;
    // Whether it did its work to the end without complaint.
    bool wentWell() const;
};

// Does `work` in a child process. What the child writes to standard output or error goes to
// the log a line at a time. `work` may write its result to the file descriptor it is given
// (a pipe); `answer` gets what came through it.
ChildEnd inChild(const std::function<void(int answerFd)>& work, Log& log,
                 QByteArray* answer = nullptr);

// Why a table whose copy ended as `end` was left out, or nothing.
QString childOutcome(const ChildEnd& end);

}  // namespace jetcopy
