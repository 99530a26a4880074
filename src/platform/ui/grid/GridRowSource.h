#pragma once

#include <QObject>
#include <QString>
#include <QVariant>

#include "platform/ui/grid/GridTypes.h"

namespace ui {

// What the grid needs of the rows it shows: positions, values and bookmarks of the rows that
// have arrived so far, and notice when more arrive or all change. Implementations keep their
// own page cache; the grid asks only for the rows it paints, prints or exports, and holds no
// copy of them.
class GridRowSource : public QObject {
    Q_OBJECT
  public:
    using QObject::QObject;

    virtual int fieldCount() const = 0;
    virtual QString fieldName(int field) const = 0;

    // Rows that have arrived; grows while a background fetch runs.
    virtual qint64 rowCount() const = 0;
    virtual bool isFetching() const = 0;
    virtual void cancelFetch() = 0;
    // Waits until the row at position row has arrived or the fetch has ended; whether it exists.
    // For exports and printing, which read every row.
    virtual bool waitForRow(qint64 row) = 0;

    // Value of a field at a 0-based row position (Null for a row that is not there).
    virtual QVariant value(qint64 row, int field) = 0;
    virtual Bookmark bookmark(qint64 row) const = 0;
    // Position of the row with that bookmark, -1 when the source has no such row.
    virtual qint64 rowOfBookmark(Bookmark bookmark) const = 0;

    // The source's own current row, -1 when it stands before the first or after the last.
    virtual qint64 currentRow() const = 0;
    virtual void setCurrentRow(qint64 row) = 0;

    // Field position by name without regard to case, -1 when absent.
    int fieldIndex(const QString& name) const;

  signals:
    void rowsArrived(qint64 rowCount);
    void fetchComplete();
    // Every row position changed (re-opened, sorted, filtered).
    void rowsReset();
    void currentRowChanged(qint64 row);
};

}  // namespace ui
