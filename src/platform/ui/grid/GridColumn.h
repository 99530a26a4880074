#pragma once

#include <QHash>
#include <QString>
#include <QVariant>
#include <vector>

#include "platform/ui/grid/GridTypes.h"
#include "platform/ui/grid/NumberFormat.h"

namespace ui {

// Value items as titles by the text of their value, the first item of a value kept. Copies
// share their data: one taken on the grid's thread may be read on another.
using ValueTitles = QHash<QString, QString>;
// The title of a value among titles; none for Null or a value without one.
const QString* titleOf(const ValueTitles& titles, const QVariant& value);

class GridModel;

// One column of a DataGrid: bound to a field of the row source by its data field, or unbound
// (empty data field), when the grid's unbound-column event gives its values. Made and owned by
// the grid; callers hold references, valid until the column is removed.
class GridColumn {
  public:
    // The number format that hands a column's texts to the grid's format-text event.
    static const QString FormatTextEvent;

    const QString& caption() const { return m_caption; }
    void setCaption(const QString& caption);  // may hold a line break ("\r\n" or "\n")

    const QString& dataField() const { return m_dataField; }
    void setDataField(const QString& field);
    bool isBound() const { return !m_dataField.trimmed().isEmpty(); }
    // Figures (values, computed values, row numbers): laid out and printed at least as wide as
    // their widest text, as a figure cut short would lose digits.
    bool showsFigures() const;

    bool isVisible() const { return m_visible; }
    void setVisible(bool visible);

    bool allowSizing() const { return m_allowSizing; }
    void setAllowSizing(bool allow);

    int width() const { return m_width; }  // twips
    void setWidth(int twips);

    const QString& numberFormat() const { return m_numberFormat.text(); }
    const NumberFormat& numberFormatRule() const { return m_numberFormat; }
    void setNumberFormat(const QString& format);

    // Value items: with translation on, a cell whose value equals an item's value shows the
    // item's display value.
    const std::vector<ValueItem>& valueItems() const { return m_items; }
    const ValueTitles& valueTitles() const { return m_itemTitles; }
    void addValueItem(const QVariant& value, const QString& displayValue);
    void clearValueItems();
    bool translate() const { return m_translate; }
    void setTranslate(bool on);

    const QVariant& tag() const { return m_tag; }
    void setTag(const QVariant& tag) { m_tag = tag; }

    // Equal adjacent cells show their text once.
    bool merge() const { return m_merge; }
    void setMerge(bool on);

    // The grid's cell-style event fires for this column's cells.
    bool fetchStyle() const { return m_fetchStyle; }
    void setFetchStyle(bool on);

    GridAlignment alignment() const { return m_alignment; }
    void setAlignment(GridAlignment alignment);
    bool verticalCentre() const { return m_verticalCentre; }
    void setVerticalCentre(bool on);
    bool wrapText() const { return m_wrapText; }
    void setWrapText(bool on);

    // Position in the grid's column collection, from 0.
    int index() const { return m_index; }

    // The text the grid shows for this column in the row with the bookmark, and the value
    // under it (the stored code, not its title). Empty/Null for a bookmark the source lacks.
    QString cellText(Bookmark bookmark) const;
    QVariant cellValue(Bookmark bookmark) const;

    // Display text of a value through the value items, or nullptr when it has none.
    const QString* translated(const QVariant& value) const;

  private:
    friend class GridModel;
    explicit GridColumn(GridModel* model) : m_model(model) {}
    void changed(bool layout);

    GridModel* m_model;
    int m_index = 0;
    int m_field = -1;  // field position in the bound source, -1 unbound or unknown
    QString m_caption;
    QString m_dataField;
    bool m_visible = false;
    bool m_allowSizing = true;
    int m_width = 1500;
    NumberFormat m_numberFormat;
    std::vector<ValueItem> m_items;
    ValueTitles m_itemTitles;
    bool m_translate = false;
    QVariant m_tag;
    bool m_merge = false;
    bool m_fetchStyle = false;
    GridAlignment m_alignment = GridAlignment::General;
    bool m_verticalCentre = false;
    bool m_wrapText = false;
};

}  // namespace ui
