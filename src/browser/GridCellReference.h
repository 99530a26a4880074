#pragma once

#include <QObject>
#include <QPoint>
#include <QString>
#include <optional>

namespace db {
class Recordset;
}
namespace ui {
class DataGrid;
}

// What the footnote and document window is given: how to show the content (canvas "TEXT",
// "WEB" or "RichText"), its title and the content (a file, or the text itself). A title left
// out keeps the window's title.
struct ReferenceText {
    QString canvas;
    std::optional<QString> title;
    QString file;
};

// The reference for a right click on a cell of `field` (any case) holding the code `value`: an
// area's description text, an industry's reference page; none for other fields. A code
// without a title leaves the title out. A failing page lookup is thrown.
std::optional<ReferenceText> RightClickReference(const QString& field, const QString& value);
// The footnote of a product-line cell; none for other fields and for a product line without a
// footnote text.
std::optional<ReferenceText> FootnoteReference(const QString& field, const QString& value);

// The grid window's reference texts from its cells, shown in the footnote window: a right
// click on an area or industry code, the pointer over a product-line code.
class GridCellReference : public QObject {
    Q_OBJECT
  public:
    // `rows` reads a cell's stored code by the row's bookmark.
    GridCellReference(ui::DataGrid& grid, std::function<db::Recordset*()> rows,
                      QObject* parent = nullptr);

    // The right button at `position` (grid coordinates).
    void rightClick(QPoint position);
    // The pointer at `position`.
    void pointerOver(QPoint position);

  private:
    // The field (upper-cased) and stored value of the cell at `position`; none outside the
    // rows or columns.
    std::optional<std::pair<QString, QString>> cellAt(QPoint position) const;

    ui::DataGrid& m_grid;
    std::function<db::Recordset*()> m_rows;
};
