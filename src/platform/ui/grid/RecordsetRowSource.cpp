/*
 * Adapts a db::Recordset to the grid's row-source interface, reading every value, bookmark and
 * count straight from the recordset. Each query first checks isStaticOpen, so a closed, released
 * or forward-only recordset reads as no fields and no rows. The constructor forwards the
 * recordset's fetch signals to the grid and turns a re-open or destruction into a fresh field list
 * plus rowsReset. Grid rows are zero-based, while the recordset's absolute position is one-based,
 * so currentRow and setCurrentRow shift by one.
 */
#include "platform/ui/grid/RecordsetRowSource.h"

#include "platform/base/AppError.h"
#include "platform/db/Recordset.h"

namespace ui {

RecordsetRowSource::RecordsetRowSource(db::Recordset& recordset, QObject* parent)
    : GridRowSource(parent), m_recordset(&recordset) {
    readFields();
    connect(&recordset, &db::Recordset::rowsFetched, this, &GridRowSource::rowsArrived);
    connect(&recordset, &db::Recordset::fetchCompleted, this, &GridRowSource::fetchComplete);
    // A re-open, Sort or Filter replaces the rows; a released recordset leaves none.
    const auto reset = [this] {
        readFields();
        emit rowsReset();
    };
    connect(&recordset, &db::Recordset::reopened, this, reset);
    // Moves made by code (a go-to, a find) bring the grid's current row along.
    connect(&recordset, &db::Recordset::positionChanged, this, [this](qint64 row) {
        // Positions outside the fetched rows are not announced, since the grid has no such row
        // yet.
        if (m_recordset && row >= 0 && row < m_recordset->fetchedCount()) {
            emit currentRowChanged(row);
        }
    });
    // m_recordset is a QPointer, so once it reads null, isStaticOpen fails and the reset leaves no
    // fields or rows.
    connect(&recordset, &QObject::destroyed, this, reset);
}

db::Recordset* RecordsetRowSource::recordset() const {
    return m_recordset;
}

bool RecordsetRowSource::isStaticOpen() const {
    return m_recordset && m_recordset->isOpen() &&
           m_recordset->cursorType() != db::CursorType::ForwardOnly;
}

void RecordsetRowSource::readFields() {
    // Fields are captured only here, so a re-open that changes the columns shows up only through
    // the reset handler.
    m_fields = isStaticOpen() ? m_recordset->fieldNames() : QStringList();
}

int RecordsetRowSource::fieldCount() const {
    return static_cast<int>(m_fields.size());
}

QString RecordsetRowSource::fieldName(int field) const {
    // QStringList::value gives an empty string for an out-of-range field instead of failing.
    return m_fields.value(field);
}

qint64 RecordsetRowSource::rowCount() const {
    return isStaticOpen() ? m_recordset->fetchedCount() : 0;
}

bool RecordsetRowSource::isFetching() const {
    return isStaticOpen() && m_recordset->isFetching();
}

void RecordsetRowSource::cancelFetch() {
    if (isStaticOpen()) {
        m_recordset->cancel();
    }
}

bool RecordsetRowSource::waitForRow(qint64 row) {
    if (!isStaticOpen()) {
        return false;
    }
    if (row >= m_recordset->fetchedCount() && m_recordset->isFetching()) {
        // Called only for its blocking side effect, and only when the row is not fetched yet but a
        // fetch is still running.
        m_recordset->recordCount();  // waits for the end of the fetch
    }
    // Still false when the fetch ended short of the row, e.g. row 500 of a 300-row result.
    return row < m_recordset->fetchedCount();
}

QVariant RecordsetRowSource::value(qint64 row, int field) {
    if (!isStaticOpen() || row < 0 || row >= m_recordset->fetchedCount() || field < 0 ||
        field >= fieldCount()) {
        return {};
    }
    try {
        return m_recordset->valueAt(row, field);
    } catch (const AppError&) {
        return {};  // a row deleted under us reads as empty
    }
}

Bookmark RecordsetRowSource::bookmark(qint64 row) const {
    if (!isStaticOpen() || row < 0 || row >= m_recordset->fetchedCount()) {
        return NoBookmark;
    }
    return m_recordset->bookmarkAt(row);
}

qint64 RecordsetRowSource::rowOfBookmark(Bookmark bookmark) const {
    return isStaticOpen() ? m_recordset->rowOfBookmark(bookmark) : -1;
}

qint64 RecordsetRowSource::currentRow() const {
    if (!isStaticOpen() || m_recordset->fetchedCount() == 0) {
        return -1;
    }
    try {
        const qint64 position = m_recordset->absolutePosition();
        // Position 1 is row 0; a position not above zero reads as no current row.
        return position > 0 ? position - 1 : -1;
    } catch (const AppError&) {
        return -1;
    }
}

void RecordsetRowSource::setCurrentRow(qint64 row) {
    if (!isStaticOpen() || row < 0 || row >= m_recordset->fetchedCount()) {
        return;
    }
    // No move means no positionChanged, so the grid is told directly to stay in step.
    if (m_recordset->absolutePosition() == row + 1) {
        emit currentRowChanged(row);
        return;
    }
    m_recordset->setAbsolutePosition(row + 1);  // announces the move through positionChanged
}

}  // namespace ui
