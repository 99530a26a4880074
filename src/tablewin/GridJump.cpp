/*
 * Moves a grid window's current row to a requested row number inside a long command. It waits for
 * the recordset's fetch and for the row count with window events running. A far jump walks a clone
 * of the recordset forward in 100-row moves, letting the window work between them so Stop is
 * heard. The final row is set on the clone and handed to the grid's recordset by bookmark.
 * RowNumberAnswer turns the typed text into the number JumpToRow takes.
 */
#include "tablewin/GridJump.h"

#include <cmath>
#include <limits>

#include "core/ErrorBox.h"
#include "platform/db/Recordset.h"
#include "platform/ui/Hourglass.h"
#include "platform/ui/grid/DataGrid.h"
#include "tablewin/GridLongCommand.h"

namespace {

// A jump this far forward walks in steps, letting the window work between them.
constexpr qint64 kDirectJumpRows = 500;
constexpr qint64 kStepRows = 100;

// Waits, with events running, until `rows` rows have arrived or the fetch has ended; false when
// stopped.
bool waitForRows(db::Recordset& rs, GridLongCommand& command, qint64 rows) {
    while (rs.isFetching() && rs.fetchedCount() < rows) {
        if (!command.step(true)) {
            return false;
        }
    }
    return true;
}

}  // namespace

void JumpToRow(const JumpRows& rows, GridLongCommand& command, qint32 RecNum) {
    ui::Hourglass busy;
    db::Recordset& rs = rows.rs;
    if (RecNum == 0 || RecNum == 1) {
        // The last row needs every row fetched, so it waits with no limit; the first row needs no
        // wait.
        if (RecNum == 0 && !waitForRows(rs, command, std::numeric_limits<qint64>::max())) {
            return;
        }
        RecNum == 0 ? rs.moveLast() : rs.moveFirst();
        rows.grid.syncCurrentRow();
        SetStatus(QStringLiteral(" "));
        return;
    }
    while (rows.counting()) {
        if (!command.step(true)) {
            return;
        }
    }
    qint64 target = RecNum;
    bool counted = false;
    // The count caps the target only when its text parses as a number.
    const qint64 maxRow = rows.maxRow().toLongLong(&counted);
    if (counted && maxRow < target) {
        target = maxRow;
    }
    SetStatus(QStringLiteral("Moving to record: ") + QString::number(target), 1);

    // Turns the zero-based position into a row number; a negative position counts as row 1.
    qint64 pos = std::max<qint64>(rs.absolutePosition(), 0) + 1;
    std::unique_ptr<db::Recordset> walker = rs.clone();
    if (std::abs(target - pos) > kDirectJumpRows) {
        pos += kStepRows;
        while (pos < target - kStepRows) {
            if (!waitForRows(rs, command, pos + kStepRows)) {
                SetStatus(QStringLiteral(" "));
                return;
            }
            walker->move(kStepRows);
            pos = std::min(pos + kStepRows, target);
            if (!command.step()) {
                SetStatus(QStringLiteral(" "));
                return;
            }
        }
    }
    if (!waitForRows(rs, command, target)) {
        SetStatus(QStringLiteral(" "));
        return;
    }
    // A target below 1, e.g. a count of 0 or a negative number, leaves the current row where it
    // was.
    if (target >= 1) {
        walker->setAbsolutePosition(target);
        rs.setBookmark(walker->bookmark());
        rows.grid.syncCurrentRow();
    }
    SetStatus(QStringLiteral(" "));
}

std::optional<qint32> RowNumberAnswer(const QString& answer) {
    bool ok = false;
    const double number = answer.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(number)) {
        return std::nullopt;
    }
    // Worked example: "-3.7" gives 4, and "2.5" gives 2.
    const double row = std::nearbyint(std::fabs(number));  // the default mode: halves to even
    if (row > std::numeric_limits<qint32>::max()) {
        return std::numeric_limits<qint32>::max();
    }
    return static_cast<qint32>(row);
}
