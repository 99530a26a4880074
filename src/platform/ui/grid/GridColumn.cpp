/*
 * Holds one grid column's settings and reports each edit to the owning model through changed().
 * The flag passed says whether the edit can change the column's laid-out width (caption,
 * visibility, sizing, width) or only its cell texts and looks. Cell texts and values for a
 * bookmark come from the model, which maps the bookmark to a row. Value-item titles are kept in a
 * hash beside the ordered item list, for lookups by value.
 */
#include "platform/ui/grid/GridColumn.h"

#include "platform/ui/grid/GridModel.h"

namespace ui {

const QString GridColumn::FormatTextEvent = QStringLiteral("FormatText Event");

// With layout false the model drops its remembered texts and repaints this column and its heading;
// in both cases it emits columnChanged with the flag.
void GridColumn::changed(bool layout) {
    m_model->columnEdited(*this, layout);
}

void GridColumn::setCaption(const QString& caption) {
    m_caption = caption;
    changed(true);  // its widest word may widen it
}

bool GridColumn::showsFigures() const {
    // Unbound columns always count as figures; a bound column counts only when it has a number
    // format other than the format-text event's.
    return !isBound() || (!numberFormat().isEmpty() && numberFormat() != FormatTextEvent);
}

void GridColumn::setDataField(const QString& field) {
    m_dataField = field;
    // The field is resolved before notifying, so the repaint that follows reads the new field's
    // position.
    m_model->resolveField(*this);
    changed(false);
}

void GridColumn::setVisible(bool visible) {
    m_visible = visible;
    changed(true);
}

void GridColumn::setAllowSizing(bool allow) {
    m_allowSizing = allow;
    changed(true);
}

void GridColumn::setWidth(int twips) {
    m_width = qMax(0, twips);
    changed(true);
}

void GridColumn::setNumberFormat(const QString& format) {
    m_numberFormat = NumberFormat(format);
    changed(false);
}

void GridColumn::addValueItem(const QVariant& value, const QString& displayValue) {
    // The first item of a value wins, as when the list is searched from the top.
    if (!m_itemTitles.contains(value.toString())) {
        m_itemTitles.insert(value.toString(), displayValue);
    }
    m_items.push_back(ValueItem{value, displayValue});
    // Items change shown texts only while translation is on, so otherwise no repaint is needed.
    if (m_translate) {
        changed(false);
    }
}

void GridColumn::clearValueItems() {
    m_items.clear();
    m_itemTitles.clear();
    changed(false);
}

void GridColumn::setTranslate(bool on) {
    m_translate = on;
    changed(false);
}

void GridColumn::setMerge(bool on) {
    m_merge = on;
    changed(false);
}

void GridColumn::setFetchStyle(bool on) {
    m_fetchStyle = on;
    changed(false);
}

void GridColumn::setAlignment(GridAlignment alignment) {
    m_alignment = alignment;
    changed(false);
}

void GridColumn::setVerticalCentre(bool on) {
    m_verticalCentre = on;
    changed(false);
}

void GridColumn::setWrapText(bool on) {
    m_wrapText = on;
    changed(false);
}

QString GridColumn::cellText(Bookmark bookmark) const {
    const qint64 row = m_model->rowOfBookmark(bookmark);
    // A negative row means the bookmark was not found, and the text is then empty.
    return row < 0 ? QString() : m_model->cellText(row, m_index);
}

QVariant GridColumn::cellValue(Bookmark bookmark) const {
    const qint64 row = m_model->rowOfBookmark(bookmark);
    return row < 0 ? QVariant() : m_model->cellValue(row, m_index);
}

const QString* GridColumn::translated(const QVariant& value) const {
    return m_translate ? titleOf(m_itemTitles, value) : nullptr;
}

const QString* titleOf(const ValueTitles& titles, const QVariant& value) {
    // A Null value never gets a title, even when its text would match an item's key.
    if (value.isNull()) {
        return nullptr;
    }
    const auto it = titles.constFind(value.toString());
    return it == titles.cend() ? nullptr : &*it;
}

}  // namespace ui
