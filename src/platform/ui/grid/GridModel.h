#pragma once

#include <QAbstractTableModel>
#include <QByteArrayView>
#include <QFont>
#include <QHash>
#include <QPointer>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "platform/ui/grid/GridColumn.h"
#include "platform/ui/grid/GridRowSource.h"
#include "platform/ui/grid/GridTypes.h"

namespace ui {

// The displayed texts of every row, taken on the grid's thread: the rows and the columns'
// formats as they are then. run() is called once, on that thread or on one other while the
// grid's thread runs its events (what only the grid's events can make is asked of it there).
class GridTextWalk {
  public:
    virtual ~GridTextWalk() = default;
    // Each row's cells as UTF-8, valid while visit runs; false when visit stopped it.
    virtual bool run(const std::function<bool(std::span<const QByteArrayView>)>& visit) = 0;
    // False when run() must stay on the grid's thread.
    virtual bool runsOffThread() const = 0;
};

// The grid's events that ask the owner for something; each may be left empty.
struct GridEvents {
    // The value of an unbound cell.
    std::function<void(Bookmark bookmark, int column, QVariant& value)> unboundColumnFetch;
    // The text of a cell whose column's number format is GridColumn::FormatTextEvent.
    std::function<void(int column, QString& value, Bookmark bookmark)> formatText;
    // Colour and weight of a cell of a column with fetchStyle() on.
    std::function<void(Bookmark bookmark, int column, CellStyle& style)> fetchCellStyle;
    // The tip over a cell (row -1: the heading); proposed as the cell's text or caption.
    std::function<void(int column, qint64 row, QString& tip)> fetchCellTips;
    // The tip while a scroll box is dragged.
    std::function<void(int column, Bookmark bookmark, ScrollTipBar bar, QString& tip,
                       CellStyle& style)>
        fetchScrollTips;
    // Optional, for outputs of every row: a walk over the displayed texts of the given columns
    // for every row in the source's order, read straight from the rows instead of an event a
    // cell. Nothing when it cannot serve those columns (the output then reads cell by cell).
    std::function<std::unique_ptr<GridTextWalk>(const QList<int>& columns)> textWalk;
};

// The text of a value that its column has no format or titles for: a date in the desktop's
// short form, with its time only when it has one; binary data (a picture, an OLE object) as its
// size; anything else as its text.
QString valueText(const QVariant& value);
// The text of a value in a column's number format, or valueText when it has none.
QString textInFormat(const NumberFormat& format, const QVariant& value);
// The text standing for binary data of that many bytes.
QString binaryText(qint64 bytes);

// Table model of a DataGrid: its columns are the grid's column collection, its rows the row
// positions of the bound source. Cell texts run through the column's pipeline (source value or
// unbound event, value items, number format or format-text event) and are kept only for a
// bounded number of recently shown rows; per row the model stores nothing.
class GridModel : public QAbstractTableModel {
    Q_OBJECT
  public:
    explicit GridModel(QObject* parent = nullptr);
    ~GridModel() override;

    // Binds to a source (nullptr unbinds). A different source that is still fetching has its
    // fetch cancelled. The columns stay; their data fields are resolved anew.
    void setSource(GridRowSource* source);
    GridRowSource* source() const { return m_source; }
    void rebind();

    // Column collection, positions from 0.
    int gridColumnCount() const { return static_cast<int>(m_columns.size()); }
    GridColumn& gridColumn(int index);  // AppError 9 when out of range
    const GridColumn& gridColumn(int index) const;
    GridColumn* findColumn(const QString& caption);  // first match, case ignored; or nullptr
    GridColumn& addGridColumn(int position);         // the new column starts hidden
    void removeGridColumn(int position);

    // Row count shown while a fetch runs; 0 for none. The view then has its final size at once.
    void setApproximateCount(qint64 count);
    qint64 approximateCount() const { return m_approxCount; }
    // Rows of the source that have arrived (rowCount() may be larger while fetching).
    qint64 arrivedRows() const;

    QVariant cellValue(qint64 row, int column) const;
    QString cellText(qint64 row, int column) const;
    CellStyle cellStyle(qint64 row, int column) const;
    Bookmark bookmark(qint64 row) const;
    qint64 rowOfBookmark(Bookmark bookmark) const;

    // The cell text without touching the cache: for exports and printing that read every row.
    QString freshCellText(qint64 row, int column) const;
    // The text a cell of the column shows for a value: its title, the number format or the
    // format-text event (given the row's bookmark) applied.
    QString textOfValue(int column, const QVariant& value, Bookmark bookmark) const;

    GridEvents& events() { return m_events; }
    const GridEvents& events() const { return m_events; }

    void setCellFont(const QFont& font) { m_font = font; }
    // Forgets the remembered texts and repaints: after the owner's data behind events changed.
    void refresh();

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

  signals:
    // A column's width, visibility or sizing changed (layout), or how its cells look.
    void columnChanged(int column, bool layout);
    // More rows of the source arrived, or its fetch ended.
    void rowsArrived();

  private:
    friend class GridColumn;
    struct CachedRow {
        std::vector<std::optional<QString>> texts;
        std::vector<std::optional<CellStyle>> styles;
    };

    void columnEdited(const GridColumn& column, bool layout);
    void resolveField(GridColumn& column) const;
    void renumber();
    CachedRow& cached(qint64 row) const;
    void forget() const;
    qint64 targetRows() const;
    void syncRowCount();
    void onRowsArrived();
    void onRowsReset();

    QPointer<GridRowSource> m_source;
    std::vector<std::unique_ptr<GridColumn>> m_columns;
    GridEvents m_events;
    QFont m_font;
    qint64 m_rows = 0;  // rows reported to views
    qint64 m_approxCount = 0;
    qint64 m_knownArrived = 0;
    mutable QHash<qint64, CachedRow> m_cache;
    mutable std::deque<qint64> m_cacheOrder;
    // Rows of the bookmarks recently handed to events: the handlers ask for their row back,
    // and a source may have to search for it.
    mutable QHash<Bookmark, qint64> m_bookmarkRows;
    mutable std::deque<Bookmark> m_bookmarkOrder;
};

}  // namespace ui
