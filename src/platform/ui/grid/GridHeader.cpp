#include "platform/ui/grid/GridHeader.h"

#include <QEvent>
#include <QPainter>
#include <QRegularExpression>
#include <QStyleOptionHeader>

namespace ui {

GridHeader::GridHeader(QWidget* parent) : QHeaderView(Qt::Horizontal, parent) {
    setDefaultAlignment(Qt::AlignCenter);
    setSectionsClickable(true);
    setHighlightSections(false);
    connect(this, &QHeaderView::sectionResized, this, &GridHeader::relayout);
    connect(this, &QHeaderView::sectionCountChanged, this, &GridHeader::relayout);
}

int GridHeader::captionFlags(const QFontMetrics& metrics, const QString& caption, int width) {
    const int words = Qt::AlignCenter | Qt::TextWordWrap;
    const QRect needed = metrics.boundingRect(QRect(0, 0, qMax(1, width), 1 << 20), words, caption);
    return needed.width() > width ? Qt::AlignCenter | Qt::TextWrapAnywhere : words;
}

int GridHeader::widestWord(const QFontMetrics& metrics, const QString& caption) {
    static const QRegularExpression spaces(QStringLiteral("\\s+"));
    int widest = 0;
    for (const QString& word : caption.split(spaces, Qt::SkipEmptyParts)) {
        widest = qMax(widest, metrics.horizontalAdvance(word));
    }
    return widest;
}

int GridHeader::captionWidth(int logicalIndex) const {
    const QString text = caption(logicalIndex);
    // One more dot: the wrap measures in whole dots where the advance may round down.
    return text.isEmpty() ? 0 : widestWord(fontMetrics(), text) + 2 * margin() + 1;
}

QString GridHeader::caption(int logicalIndex) const {
    return model() ? model()->headerData(logicalIndex, orientation(), Qt::DisplayRole).toString()
                   : QString();
}

int GridHeader::margin() const {
    return style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, this);
}

void GridHeader::initStyleOptionForIndex(QStyleOptionHeader* option, int logicalIndex) const {
    QHeaderView::initStyleOptionForIndex(option, logicalIndex);
    option->text.clear();  // the style draws the section; the caption is drawn wrapped
}

void GridHeader::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const {
    QHeaderView::paintSection(painter, rect, logicalIndex);
    const QString text = caption(logicalIndex);
    if (text.isEmpty()) {
        return;
    }
    const QRect inner = rect.adjusted(margin(), margin(), -margin(), -margin());
    painter->save();
    painter->setFont(font());
    painter->setPen(palette().color(QPalette::ButtonText));
    painter->setClipRect(rect);
    painter->drawText(inner, captionFlags(fontMetrics(), text, inner.width()), text);
    painter->restore();
}

QSize GridHeader::sectionSizeFromContents(int logicalIndex) const {
    // The heading's height asks every section again after each column added or resized: a
    // caption at a width is laid out once, as long as the font and style stay.
    const std::pair<QString, int> key(caption(logicalIndex), sectionSize(logicalIndex));
    if (const auto known = m_sizes.constFind(key); known != m_sizes.cend()) {
        return *known;
    }
    if (m_sizes.size() >= MaxKnownSizes) {
        m_sizes.clear();
    }
    QSize size = QHeaderView::sectionSizeFromContents(logicalIndex);
    // A section on its way out has no width yet to wrap in: it would stand a letter a line
    // and leave the heading that tall.
    if (key.second > 0) {
        const QString& text = key.first;
        const int width = key.second - 2 * margin();
        const QRect needed = fontMetrics().boundingRect(
            QRect(0, 0, qMax(1, width), 1 << 20), captionFlags(fontMetrics(), text, width), text);
        size.setHeight(qMax(size.height(), needed.height() + 2 * margin() + 2));
    }
    m_sizes.insert(key, size);
    return size;
}

bool GridHeader::event(QEvent* event) {
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) {
        m_sizes.clear();
    }
    const bool done = QHeaderView::event(event);
    if (event->type() == QEvent::FontChange) {
        relayout();
    }
    return done;
}

void GridHeader::relayout() {
    if (count() > 0) {
        headerDataChanged(orientation(), 0, count() - 1);  // forgets the cached size hint
    }
    emit geometriesChanged();
}

}  // namespace ui
