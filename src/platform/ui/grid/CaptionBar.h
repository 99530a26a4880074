#pragma once

#include <QPixmap>
#include <QWidget>

#include "platform/ui/grid/GridTypes.h"

namespace ui {

// A caption bar above the grid or its first split: centred text over an optional picture
// stretched to the bar. Hidden while the caption is empty.
class CaptionBar : public QWidget {
    Q_OBJECT
  public:
    explicit CaptionBar(QWidget* parent = nullptr);

    void setText(const QString& text);
    const QString& text() const { return m_text; }
    void setCaptionStyle(const CaptionStyle& style);
    const CaptionStyle& captionStyle() const { return m_style; }
    // The font the bar paints with: the widget's font with the style's size and weight.
    QFont captionFont() const;

    // The bar is as wide as the grid it heads: a caption too long for it is elided, so no
    // length of caption widens the window.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return {0, sizeHint().height()}; }

    // Paints a caption bar of this look into a rectangle: on screen and on printed pages. Text
    // wider than the rectangle ends in an ellipsis.
    static void paintCaption(QPainter& painter, const QRect& rect, const QString& text,
                             const QFont& font, const QColor& foreground, const QPixmap& picture);

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    QString m_text;
    CaptionStyle m_style;
    QPixmap m_picture;
};

}  // namespace ui
