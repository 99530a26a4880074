#pragma once

#include <sys/resource.h>
#include <sys/types.h>

#include <functional>
#include <string>

// Work on a Jet file done in a child process of the helper, so that what the reader does on a
// damaged file (crash, endless loop, unbounded memory) ends no more than that child, under the
// helper's limits of processor time and memory, which a child inherits.
namespace jetcopy {

class Log;

// Why a table was left out, in the program's words; the reader's or engine's own text goes to
// the log beside it. Thrown by the work done in a child.
struct TableFailed {
    std::string why;
};

// libmdb goes on past what it cannot read, complaining a row at a time and leaving the row out
// or reading it wrong: a table whose reader complained at all is left out. One that complains
// this often is stopped at once.
constexpr int MaxComplaints = 100;

// What the child said: why it gave up (a TableFailed's reason, or another failure's), whether
// its reader complained, and whether it was stopped for complaining too often. A child's work
// may come in two parts (ChildWork::secondPart): the complaints of each are counted apart.
struct ChildOutput {
    std::string why;
    int complaints = 0;
    int laterComplaints = 0;  // of its second part
    bool stopped = false;
    // Whether it was stopped for complaining too often in its second part.
    bool stoppedLater() const { return stopped && laterComplaints > MaxComplaints; }
};

// How a child process ended: what it said and its status. Not started when none could be.
struct ChildEnd {
    bool started = false;
    ChildOutput out;
    int status = 0;
    // Whether it did its work to the end without complaint.
    bool wentWell() const;
};

// What the work done in a child is given: the file descriptor (a pipe) its result goes to, and
// a call that starts the second part of its work. From that call on, what the child writes is
// counted apart from what it wrote before, and it has as much processor time again as a child
// has: the two parts are held as two children would be.
struct ChildWork {
    int answerFd = -1;
    std::function<void()> secondPart;
};

// Does `work` in a child process. What the child writes to standard output or error goes to
// the log a line at a time. `answer` gets what came through ChildWork::answerFd.
ChildEnd inChild(const std::function<void(const ChildWork&)>& work, Log& log,
                 std::string* answer = nullptr);

// Why a table whose copy ended as `end` was left out, or nothing.
std::string childOutcome(const ChildEnd& end);

// Sets the limit of processor time, in seconds, of the helper and so of each child it starts
// after. The hard limit is twice that, so that a child in two parts can raise its own for its
// second part.
void limitProcessorTime(rlim_t seconds);

}  // namespace jetcopy
