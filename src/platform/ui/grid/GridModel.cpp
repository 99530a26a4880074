/*
 * Adapts a GridRowSource to Qt's table model for a grid pane. Each GridColumn is a model column,
 * and the rows are the source's arrived rows, padded up to an approximate count while a fetch
 * runs. Cell texts come from the source value or the unbound-column event, then pass through the
 * format-text event, value-item titles or the number format. They are kept per row in a bounded
 * cache that evicts the oldest entries first, and cell styles share that cache. Handed-out
 * bookmarks are remembered with their rows. setSource and rowsReset rebind everything; arriving
 * rows grow the count and repaint placeholders that are now filled.
 */
#include "platform/ui/grid/GridModel.h"

#include <QDateTime>
#include <QLocale>
#include <exception>

#include "platform/base/AppError.h"
#include "platform/ui/ShownText.h"
#include "platform/ui/grid/NumberFormat.h"

namespace ui {

namespace {

// Bookmarks whose rows are remembered: the rows of a few screens.
constexpr qsizetype RememberedBookmarks = 4096;

// Rows whose texts are remembered: a few screens, so painting, merging and the style event
// (which reads the next column) format each cell once.
constexpr qsizetype CachedRows = 512;

}  // namespace

// Byte counts use the locale's digit grouping.
QString binaryText(qint64 bytes) {
    return QStringLiteral("(binary, %1 bytes)").arg(QLocale().toString(bytes));
}

// Default text of a value: empty for Null. Date-times show the short date, plus the time unless it
// is midnight. Byte arrays show only their size.
QString valueText(const QVariant& value) {
    if (value.isNull()) {
        return {};
    }
    switch (value.typeId()) {
        case QMetaType::QDateTime: {
            const QLocale locale;
            const QDateTime at = value.toDateTime();
            QString text = locale.toString(at.date(), QLocale::ShortFormat);
            if (at.time() != QTime(0, 0)) {
                QString clock = locale.timeFormat(QLocale::ShortFormat);
                // When the time has seconds but the locale's short clock has none, mm is widened
                // to mm:ss. For example, HH:mm at 09:05:30 shows 09:05:30 instead of 09:05.
                if (at.time().second() != 0 && !clock.contains(QLatin1Char('s'))) {
                    clock.replace(QLatin1String("mm"), QLatin1String("mm:ss"));
                }
                text += QLatin1Char(' ') + locale.toString(at.time(), clock);
            }
            return text;
        }
        case QMetaType::QDate:
            return QLocale().toString(value.toDate(), QLocale::ShortFormat);
        case QMetaType::QByteArray:
            return binaryText(value.toByteArray().size());
        default:
            return value.toString();
    }
}

GridModel::GridModel(QObject* parent) : QAbstractTableModel(parent) {}

GridModel::~GridModel() = default;

// Switching to another source drops the old source's connections and cancels its fetch. Setting
// the same source again keeps its connections and only rebinds.
void GridModel::setSource(GridRowSource* source) {
    if (m_source && m_source != source) {
        disconnect(m_source, nullptr, this, nullptr);
        // One background fetch at a time: the rows of the superseded query are not wanted.
        if (m_source->isFetching()) {
            m_source->cancelFetch();
        }
    }
    if (source && source != m_source) {
        connect(source, &GridRowSource::rowsArrived, this, &GridModel::onRowsArrived);
        // fetchComplete goes to the same slot because once fetching stops, targetRows drops the
        // approximate padding, and syncRowCount then removes rows that never arrived.
        connect(source, &GridRowSource::fetchComplete, this, &GridModel::onRowsArrived);
        connect(source, &GridRowSource::rowsReset, this, &GridModel::onRowsReset);
        connect(source, &QObject::destroyed, this, &GridModel::onRowsReset);
    }
    m_source = source;
    rebind();
}

// Resets the whole model: fields are resolved again by name, every cache is dropped, and the row
// count starts from what the source now holds, with no insert signals.
void GridModel::rebind() {
    beginResetModel();
    for (auto& column : m_columns) {
        resolveField(*column);
    }
    forget();
    // Rows that have already arrived are real rather than placeholders, so syncRowCount will not
    // repaint them later.
    m_knownArrived = arrivedRows();
    m_rows = targetRows();
    endResetModel();
}

// An index out of range throws AppError instead of returning a column.
GridColumn& GridModel::gridColumn(int index) {
    if (index < 0 || index >= gridColumnCount()) {
        throw AppError(err::SubscriptOutOfRange);
    }
    return *m_columns[static_cast<size_t>(index)];
}

const GridColumn& GridModel::gridColumn(int index) const {
    return const_cast<GridModel*>(this)->gridColumn(index);
}

// Matching ignores case; when captions repeat, the first column wins.
GridColumn* GridModel::findColumn(const QString& caption) {
    for (auto& column : m_columns) {
        if (column->caption().compare(caption, Qt::CaseInsensitive) == 0) {
            return column.get();
        }
    }
    return nullptr;
}

GridColumn& GridModel::addGridColumn(int position) {
    // Positions outside 0..count are clamped, so -1 inserts at the front and any large value
    // appends.
    position = qBound(0, position, gridColumnCount());
    beginInsertColumns({}, position, position);
    auto column = std::unique_ptr<GridColumn>(new GridColumn(this));
    GridColumn& added = *column;
    m_columns.insert(m_columns.begin() + position, std::move(column));
    // renumber keeps each column's m_index equal to its position. forget drops cached rows whose
    // per-column slots were sized for the old column count.
    renumber();
    forget();
    endInsertColumns();
    return added;
}

void GridModel::removeGridColumn(int position) {
    gridColumn(position);  // range check
    beginRemoveColumns({}, position, position);
    m_columns.erase(m_columns.begin() + position);
    renumber();
    forget();
    endRemoveColumns();
}

void GridModel::renumber() {
    for (size_t i = 0; i < m_columns.size(); ++i) {
        m_columns[i]->m_index = static_cast<int>(i);
    }
}

void GridModel::resolveField(GridColumn& column) const {
    column.m_field = (m_source && column.isBound()) ? m_source->fieldIndex(column.dataField()) : -1;
}

// A layout edit only emits columnChanged. Any other edit also drops every cached row, since a
// cached row holds all columns, and repaints the column's cells and heading.
void GridModel::columnEdited(const GridColumn& column, bool layout) {
    if (!layout) {
        m_cache.clear();
        m_cacheOrder.clear();
        if (m_rows > 0) {
            emit dataChanged(index(0, column.index()), index(rowCount() - 1, column.index()));
        }
        emit headerDataChanged(Qt::Horizontal, column.index(), column.index());
    }
    emit columnChanged(column.index(), layout);
}

// Negative counts become 0; the count pads rows only while the source is fetching.
void GridModel::setApproximateCount(qint64 count) {
    m_approxCount = qMax<qint64>(0, count);
    syncRowCount();
}

qint64 GridModel::arrivedRows() const {
    return m_source ? m_source->rowCount() : 0;
}

qint64 GridModel::targetRows() const {
    if (!m_source) {
        return 0;
    }
    const qint64 arrived = m_source->rowCount();
    // Example: 200 rows arrived of an approximate 10,000 while fetching gives 10,000 rows, the
    // last 9,800 of them placeholders; once fetching stops, the target is 200.
    return m_source->isFetching() ? qMax(arrived, m_approxCount) : arrived;
}

void GridModel::syncRowCount() {
    const qint64 target = targetRows();
    const qint64 arrived = arrivedRows();
    // Rows shown as placeholders under an approximate count that have now arrived.
    const qint64 filledTo = qMin(arrived, m_rows);
    if (filledTo > m_knownArrived && columnCount() > 0) {
        // Only remembered rows can hold a placeholder's text: a few screens of them, where the
        // rows that arrived may be a million.
        for (auto it = m_cache.begin(); it != m_cache.end();) {
            it = it.key() >= m_knownArrived && it.key() < filledTo ? m_cache.erase(it)
                                                                   : std::next(it);
        }
        emit dataChanged(index(static_cast<int>(m_knownArrived), 0),
                         index(static_cast<int>(filledTo - 1), columnCount() - 1));
    }
    // This is updated even when nothing was repainted, so the next arrival starts from here.
    m_knownArrived = arrived;
    // New rows, placeholders or arrived, always join at the end.
    if (target > m_rows) {
        // The views keep nothing per row: any number of rows joins them in one step.
        beginInsertRows({}, static_cast<int>(m_rows), static_cast<int>(target - 1));
        m_rows = target;
        endInsertRows();
    } else if (target < m_rows) {
        beginRemoveRows({}, static_cast<int>(target), static_cast<int>(m_rows - 1));
        m_rows = target;
        // Removed rows leave no cached texts behind for a later query's rows with the same
        // numbers.
        for (auto it = m_cache.begin(); it != m_cache.end();) {
            it = it.key() >= target ? m_cache.erase(it) : std::next(it);
        }
        endRemoveRows();
    }
}

void GridModel::onRowsArrived() {
    syncRowCount();
    emit rowsArrived();
}

void GridModel::onRowsReset() {
    rebind();
}

// Only arrived rows have values; placeholders and out-of-range cells give Null. A bound column
// whose field the source lacks also gives Null. An unbound column asks the unbound-column event
// with the row's bookmark and stays Null when no handler is set.
QVariant GridModel::cellValue(qint64 row, int column) const {
    if (column < 0 || column >= gridColumnCount() || !m_source || row < 0 ||
        row >= m_source->rowCount()) {
        return {};
    }
    const GridColumn& col = *m_columns[static_cast<size_t>(column)];
    if (col.isBound()) {
        return col.m_field >= 0 ? m_source->value(row, col.m_field) : QVariant();
    }
    QVariant value;
    if (m_events.unboundColumnFetch) {
        // The owner's handler may fail on odd rows; the cell then stays empty.
        try {
            m_events.unboundColumnFetch(bookmark(row), column, value);
        } catch (const std::exception&) {
            return {};
        }
    }
    return value;
}

// Rows that have not arrived get NoBookmark, so the format-text event never runs for them.
QString GridModel::freshCellText(qint64 row, int column) const {
    if (column < 0 || column >= gridColumnCount()) {
        return {};
    }
    const bool arrived = m_source && row < m_source->rowCount();
    return textOfValue(column, cellValue(row, column), arrived ? bookmark(row) : NoBookmark);
}

// The format-text event comes first and replaces both translation and number formatting. Otherwise
// a value-item title, with translation on, wins over the number format.
QString GridModel::textOfValue(int column, const QVariant& value, Bookmark bookmark) const {
    if (column < 0 || column >= gridColumnCount()) {
        return {};
    }
    const GridColumn& col = *m_columns[static_cast<size_t>(column)];
    if (col.numberFormat() == GridColumn::FormatTextEvent) {
        QString text = valueText(value);
        if (m_events.formatText && bookmark != NoBookmark) {
            try {
                m_events.formatText(column, text, bookmark);
            } catch (const std::exception&) {
                // A failing handler yields the unformatted text rather than whatever it had
                // written into text.
                return valueText(value);
            }
        }
        return text;
    }
    if (const QString* title = col.translated(value)) {
        return *title;
    }
    return textInFormat(col.numberFormatRule(), value);
}

// An empty format shows the value's default text.
QString textInFormat(const NumberFormat& format, const QVariant& value) {
    return format.text().isEmpty() ? valueText(value) : format.format(value);
}

// Returns the row's entry, making one with an empty slot per column and evicting the oldest-made
// rows to keep fewer than CachedRows. The returned reference lasts only until the next insert or
// eviction.
GridModel::CachedRow& GridModel::cached(qint64 row) const {
    auto it = m_cache.find(row);
    if (it == m_cache.end()) {
        if (m_cache.size() >= CachedRows) {
            while (!m_cacheOrder.empty() && m_cache.size() >= CachedRows) {
                m_cache.remove(m_cacheOrder.front());
                m_cacheOrder.pop_front();
            }
        }
        CachedRow fresh;
        fresh.texts.resize(m_columns.size());
        fresh.styles.resize(m_columns.size());
        it = m_cache.insert(row, std::move(fresh));
        m_cacheOrder.push_back(row);
    }
    return *it;
}

// Placeholders and out-of-range cells show empty text. A stored slot is returned as it is, and a
// slot with no text yet is filled on first read.
QString GridModel::cellText(qint64 row, int column) const {
    if (column < 0 || column >= gridColumnCount() || row < 0 || row >= arrivedRows()) {
        return {};
    }
    const auto it = m_cache.constFind(row);
    if (it != m_cache.cend() && it->texts[static_cast<size_t>(column)]) {
        return *it->texts[static_cast<size_t>(column)];
    }
    // The events behind the text may read other cells and so move or evict cache entries:
    // store only after the text is made.
    const QString text = freshCellText(row, column);
    cached(row).texts[static_cast<size_t>(column)] = text;
    return text;
}

// Styles are fetched only for columns with fetchStyle on and only when a handler is set. A failing
// handler gives the default style, which is cached like any other, so the handler runs once per
// cell until the row is forgotten.
CellStyle GridModel::cellStyle(qint64 row, int column) const {
    if (column < 0 || column >= gridColumnCount() || row < 0 || row >= arrivedRows() ||
        !m_columns[static_cast<size_t>(column)]->fetchStyle() || !m_events.fetchCellStyle) {
        return {};
    }
    const auto it = m_cache.constFind(row);
    if (it != m_cache.cend() && it->styles[static_cast<size_t>(column)]) {
        return *it->styles[static_cast<size_t>(column)];
    }
    CellStyle style;
    try {
        m_events.fetchCellStyle(bookmark(row), column, style);
    } catch (const std::exception&) {
        style = CellStyle{};
    }
    cached(row).styles[static_cast<size_t>(column)] = style;
    return style;
}

// Each bookmark handed out is remembered with its row, so rowOfBookmark can answer without asking
// the source. At RememberedBookmarks entries the oldest is forgotten first.
Bookmark GridModel::bookmark(qint64 row) const {
    if (!m_source || row < 0 || row >= m_source->rowCount()) {
        return NoBookmark;
    }
    const Bookmark mark = m_source->bookmark(row);
    if (!m_bookmarkRows.contains(mark)) {
        if (m_bookmarkRows.size() >= RememberedBookmarks && !m_bookmarkOrder.empty()) {
            m_bookmarkRows.remove(m_bookmarkOrder.front());
            m_bookmarkOrder.pop_front();
        }
        m_bookmarkRows.insert(mark, row);
        m_bookmarkOrder.push_back(mark);
    }
    return mark;
}

// Returns -1 without a source or for NoBookmark; bookmarks that are not remembered are looked up
// in the source.
qint64 GridModel::rowOfBookmark(Bookmark bookmark) const {
    if (!m_source || bookmark == NoBookmark) {
        return -1;
    }
    const auto it = m_bookmarkRows.constFind(bookmark);
    return it != m_bookmarkRows.cend() ? *it : m_source->rowOfBookmark(bookmark);
}

// Drops every cached text and style and every remembered bookmark row together.
void GridModel::forget() const {
    m_cache.clear();
    m_cacheOrder.clear();
    m_bookmarkRows.clear();
    m_bookmarkOrder.clear();
}

// Every text and style is made again on its next read, and the views are asked to repaint all
// cells.
void GridModel::refresh() {
    forget();
    if (m_rows > 0 && columnCount() > 0) {
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
    }
}

int GridModel::rowCount(const QModelIndex& parent) const {
    // The count includes placeholder rows, not only arrived ones.
    return parent.isValid() ? 0 : static_cast<int>(m_rows);
}

int GridModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : gridColumnCount();
}

// Display text goes through the cache and shownText. EditRole gives the raw value, so an editor
// sees the stored code rather than its title.
QVariant GridModel::data(const QModelIndex& index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid)) {
        return {};
    }
    const int column = index.column();
    const qint64 row = index.row();
    const GridColumn& col = *m_columns[static_cast<size_t>(column)];
    switch (role) {
        case Qt::DisplayRole:
            return shownText(cellText(row, column));
        case Qt::EditRole:
            return cellValue(row, column);
        case Qt::TextAlignmentRole: {
            Qt::Alignment horizontal = Qt::AlignLeft;
            if (col.alignment() == GridAlignment::Right) {
                horizontal = Qt::AlignRight;
            } else if (col.alignment() == GridAlignment::Center) {
                horizontal = Qt::AlignHCenter;
            } else if (col.alignment() == GridAlignment::General) {
                // General: numbers to the right, text to the left.
                horizontal = readNumber(cellText(row, column)) ? Qt::AlignRight : Qt::AlignLeft;
            }
            const Qt::Alignment vertical = col.verticalCentre() ? Qt::AlignVCenter : Qt::AlignTop;
            return QVariant::fromValue(horizontal | vertical);
        }
        case Qt::ForegroundRole: {
            const CellStyle style = cellStyle(row, column);
            return style.foreground.isValid() ? QVariant(style.foreground) : QVariant();
        }
        case Qt::FontRole: {
            // Only a bold style changes the font, and the font used is the model's font made bold.
            if (!cellStyle(row, column).bold) {
                return {};
            }
            QFont bold = m_font;
            bold.setBold(true);
            return bold;
        }
        default:
            return {};
    }
}

QVariant GridModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Vertical) {
        // Record selectors: no row numbers; the row-number column is the owner's.
        return role == Qt::DisplayRole ? QVariant(QString()) : QVariant();
    }
    if (section < 0 || section >= gridColumnCount()) {
        return {};
    }
    if (role == Qt::DisplayRole) {
        QString caption = shownText(m_columns[static_cast<size_t>(section)]->caption());
        // Line breaks are normalised to a single \n before the header wraps the caption.
        return caption.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    }
    if (role == Qt::TextAlignmentRole) {
        return QVariant::fromValue(Qt::Alignment(Qt::AlignCenter));
    }
    return {};
}

// Cells can be selected but never edited in place.
Qt::ItemFlags GridModel::flags(const QModelIndex& index) const {
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

}  // namespace ui
