#pragma once

#include <QPointer>
#include <QStringList>

#include "platform/ui/grid/GridRowSource.h"

namespace db {
class Recordset;
}

namespace ui {

// A grid's view of a static db::Recordset: rows by position in the recordset's current order,
// its bookmarks, its background fetch and its current row. Reads go through the recordset's
// page cache; nothing is copied here. A re-open, Sort or Filter resets the grid's rows.
class RecordsetRowSource : public GridRowSource {
    Q_OBJECT
  public:
    explicit RecordsetRowSource(db::Recordset& recordset, QObject* parent = nullptr);

    db::Recordset* recordset() const;

    int fieldCount() const override;
    QString fieldName(int field) const override;
    qint64 rowCount() const override;
    bool isFetching() const override;
    void cancelFetch() override;
    bool waitForRow(qint64 row) override;
    QVariant value(qint64 row, int field) override;
    Bookmark bookmark(qint64 row) const override;
    qint64 rowOfBookmark(Bookmark bookmark) const override;
    qint64 currentRow() const override;
    void setCurrentRow(qint64 row) override;

  private:
    void readFields();
    bool isStaticOpen() const;

    QPointer<db::Recordset> m_recordset;
    QStringList m_fields;
};

}  // namespace ui
