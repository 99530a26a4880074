#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <memory>

class QWidget;

namespace db {
class BackgroundCount;
class Connection;
class Recordset;
}  // namespace db
namespace ui {
class DataGrid;
}

// The row count of a table window's query, taken in the background while the rows arrive, so
// the first rows show before it is known. A failed count, or a fetch that breaks off (a damaged
// file), is reported through the error box, once for each query; after a broken fetch the
// count is the rows that arrived, so the counter and the jumps agree with the rows shown.
class GridRowCount : public QObject {
    Q_OBJECT
  public:
    explicit GridRowCount(QObject* parent = nullptr);
    ~GridRowCount() override;

    // Ends any count and forgets the text.
    void reset();
    // Takes over a count that has started; the text is empty until it is in.
    void start(std::unique_ptr<db::BackgroundCount> count);
    // The count is known without counting (the fetch ended without a row).
    void setKnown(qint64 count);
    // Ends a count still running; the text stays empty then.
    void stop();

    bool counting() const { return m_count != nullptr; }
    // The count as text: empty while counting, after a stop or a failure.
    const QString& text() const { return m_text; }
    // The text, or "…" while it is not known, for the status bar and tips.
    QString shown() const;
    // The row counter of the status bar: "<current row> of <count>"; "0" for no current row
    // (no rows at all, or before the first or after the last); empty without open rows or when
    // the position cannot be read.
    QString rowStatus(const db::Recordset* rows) const;
    // Waits for a count still running, then the text.
    QString wait();
    // Takes a count that has ended now, not when the event loop hands it over: a window shown
    // meanwhile paints it with its first rows.
    void takeIfEnded();
    // Follows the fetch of `rows` (opened just now, counting started) until the next reset.
    void watchFetch(db::Recordset& rows);

  signals:
    void counted(qint64 count);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void deliver(qint64 count);
    void drop();
    // `later`: from the next event-loop pass.
    void report(long number, const QString& description, bool later);

    std::unique_ptr<db::BackgroundCount> m_count;
    QString m_text;
    QMetaObject::Connection m_fetchWatch;
    // The window whose paints take a count that has ended (the owner's top-level window).
    QPointer<QWidget> m_paintsWatched;
    bool m_inPaint = false;
    bool m_reported = false;
};

// Opens `rows` on every row of `table` under `condition` (" where ..." or empty), fetched in
// the background and bound to `grid`, and has `count` count them meanwhile; a fetch that ends
// without a row counts 0 at once.
void OpenCountedRows(ui::DataGrid& grid, const db::Connection& connection, db::Recordset& rows,
                     GridRowCount& count, const QString& table, const QString& condition);
