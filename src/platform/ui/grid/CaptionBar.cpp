/*
 * Caption bar widget: setText and setCaptionStyle store the text, style and loaded picture, then
 * ask for new geometry and a repaint. paintEvent passes that state to the static paintCaption,
 * which draws the picture or a light grey fill and the centred, right-elided text in the given
 * colour.
 */
#include "platform/ui/grid/CaptionBar.h"

#include <QPainter>

namespace ui {

CaptionBar::CaptionBar(QWidget* parent) : QWidget(parent) {
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // Starts hidden, matching its empty text.
    setVisible(false);
}

void CaptionBar::setText(const QString& text) {
    m_text = text;
    setVisible(!text.isEmpty());
    updateGeometry();
    update();
}

void CaptionBar::setCaptionStyle(const CaptionStyle& style) {
    m_style = style;
    // A picture that does not load leaves the plain bar.
    m_picture = style.picture.isEmpty() ? QPixmap() : QPixmap(style.picture);
    updateGeometry();
    update();
}

QFont CaptionBar::captionFont() const {
    QFont f = font();
    // A size of 0 or less keeps the widget's own point size; bold is always taken from the style.
    if (m_style.fontSize > 0) {
        f.setPointSize(m_style.fontSize);
    }
    f.setBold(m_style.bold);
    return f;
}

QSize CaptionBar::sizeHint() const {
    const QFontMetrics metrics(captionFont());
    // Twenty average characters wide and one and a half lines high: with a character width of 7
    // and a line height of 16, the hint is 140 by 24.
    return {metrics.averageCharWidth() * 20, metrics.height() * 3 / 2};
}

void CaptionBar::paintCaption(QPainter& painter, const QRect& rect, const QString& text,
                              const QFont& font, const QColor& foreground, const QPixmap& picture) {
    // Save and restore leave the caller's font and pen as they were, so a caller can go on using
    // the same painter afterwards.
    painter.save();
    if (!picture.isNull()) {
        painter.drawPixmap(rect, picture);
    } else {
        painter.fillRect(rect, QColor(0xe0, 0xe0, 0xe0));
    }
    painter.setFont(font);
    // An unset (invalid) colour paints black.
    painter.setPen(foreground.isValid() ? foreground : QColor(Qt::black));
    const QString shown = painter.fontMetrics().elidedText(text, Qt::ElideRight, rect.width());
    painter.drawText(rect, Qt::AlignCenter | Qt::TextSingleLine, shown);
    painter.restore();
}

void CaptionBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paintCaption(painter, rect(), m_text, captionFont(), m_style.foreground, m_picture);
}

}  // namespace ui
