#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>
#include <functional>
#include <memory>

namespace db {
class Recordset;
}
namespace ui {
class DataGrid;
class GridColumn;
class GridTextWalk;
struct CellStyle;
enum class ScrollTipBar;
}  // namespace ui

// How a table window's grid presents its cells, through the grid's events: the row number,
// values with their flags (symbol meanings, range letters), computed columns, code titles of
// the geography and industry columns, the colours of codes and footnoted cells, cell tips
// (heading titles, symbol meanings) and scroll tips. A window keeps one per grid and tells it
// the recordsets it reads through; the cells of both table windows read the same.
class GridCellPresenter {
  public:
    // Installs itself as the grid's cell events, and takes them out again when it goes.
    explicit GridCellPresenter(ui::DataGrid& grid);
    ~GridCellPresenter();
    GridCellPresenter(const GridCellPresenter&) = delete;
    GridCellPresenter& operator=(const GridCellPresenter&) = delete;

    // rows: the grid's recordset, for row positions; clone: a clone of it that cells move
    // along their bookmarks, so the grid's current row stays.
    void setRecordsets(db::Recordset* rows, db::Recordset* clone);
    // Each field's flag field by the field name upper-cased, as the column loop found them.
    void setFlagFields(QHash<QString, QString> flagFields) { m_flagFields = std::move(flagFields); }
    // The row count the scroll tip shows ("Record: 5 of <count>"), asked for each tip: it may
    // still be counting.
    void setRowCountText(std::function<QString()> text) { m_rowCountText = std::move(text); }
    // The tip of a one-character cell (a flag, a symbol, a code) in `column`; without one, the
    // symbol's title.
    using CodeTip = std::function<QString(const ui::GridColumn& column, const QString& code)>;
    void setCodeTips(CodeTip tip) { m_codeTip = std::move(tip); }
    // Footnote colouring: non-zero when a product-line column is there.
    short footNotes() const { return m_footNotes; }
    void setFootNotes(short on) { m_footNotes = on; }

    void unboundColumnFetch(qint64 bookmark, int column, QVariant& value);
    void formatText(int column, QString& value);
    void fetchCellStyle(qint64 bookmark, int column, ui::CellStyle& style);
    void fetchCellTips(int column, qint64 row, QString& tip);
    void fetchScrollTips(int column, qint64 bookmark, ui::ScrollTipBar bar, QString& tip,
                         ui::CellStyle& style);
    // The grid's text walk: every row's texts of the columns read by one walk over the
    // recordset on a read-only connection of its own, the common cells (codes, numbers in a
    // number format, values without a flag) made straight into UTF-8 and every other cell
    // through the events above, on the grid's thread, so the texts are the ones the grid
    // shows. Nothing without recordsets.
    std::unique_ptr<ui::GridTextWalk> textWalk(const QList<int>& columns);

  private:
    ui::DataGrid& m_grid;
    db::Recordset* m_rows = nullptr;
    db::Recordset* m_clone = nullptr;
    QHash<QString, QString> m_flagFields;
    std::function<QString()> m_rowCountText;
    CodeTip m_codeTip;
    short m_footNotes = 0;
};
