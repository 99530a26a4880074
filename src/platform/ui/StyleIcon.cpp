/*
 * Wraps a style's standard icon in an icon engine that asks the style for it only when a drawing
 * or measuring call first needs it. It serves later calls from the copy it kept. styleIcon hands a
 * new engine to QIcon.
 */
#include "platform/ui/StyleIcon.h"

#include <QIconEngine>
#include <QPainter>
#include <QPointer>

namespace ui {

namespace {

class StyleIconEngine final : public QIconEngine {
  public:
    // QPointer holds a non-const pointer, hence the cast.
    StyleIconEngine(const QStyle& style, QStyle::StandardPixmap which)
        : m_style(const_cast<QStyle*>(&style)), m_which(which) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode,
               QIcon::State state) override {
        icon().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return icon().pixmap(size, mode, state);
    }
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state,
                         qreal scale) override {
        // Forwards the scale to the QIcon::pixmap overload that takes it.
        return icon().pixmap(size, scale, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return icon().actualSize(size, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
        return icon().availableSizes(mode, state);
    }
    // Asked by every layout that sizes a button: answered without reading the icon, which a
    // style always has for its standard pixmaps.
    bool isNull() override { return false; }
    QString key() const override { return QStringLiteral("ui::StyleIconEngine"); }
    // The copy carries the read flag and any icon already read, so a clone does not ask the style
    // again.
    QIconEngine* clone() const override { return new StyleIconEngine(*this); }

  private:
    const QIcon& icon() {
        // Set even when the style is gone, so an empty icon is not asked for again.
        if (!m_read) {
            m_read = true;
            if (m_style) {
                m_icon = m_style->standardIcon(m_which);
            }
        }
        return m_icon;
    }

    QPointer<QStyle> m_style;  // a style replaced meanwhile leaves the icon empty
    QStyle::StandardPixmap m_which;
    QIcon m_icon;
    bool m_read = false;
};

}  // namespace

QIcon styleIcon(const QStyle& style, QStyle::StandardPixmap which) {
    return QIcon(new StyleIconEngine(style, which));
}

}  // namespace ui
