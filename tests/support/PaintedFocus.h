#pragma once

#include <QPainter>
#include <QPointer>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QWidget>
#include <memory>

// Whether a widget draws the focus it holds: the widget paints once through a style that
// records the options of its controls, and the focus shows when a control is painted with
// the keys (State_HasFocus) as the keyboard's focus (State_KeyboardFocusChange), which is what
// the styles draw a focus frame for.
class PaintedFocus : public QProxyStyle {
  public:
    explicit PaintedFocus(QWidget& widget)
        : QProxyStyle(QStyleFactory::create(widget.style()->name())), m_widget(&widget) {
        m_widget->setStyle(this);
    }
    ~PaintedFocus() override {
        if (m_widget) {
            m_widget->setStyle(nullptr);
        }
    }
    PaintedFocus(const PaintedFocus&) = delete;
    PaintedFocus& operator=(const PaintedFocus&) = delete;

    bool focusDrawn() {
        m_drawn = false;
        m_widget->grab();
        return m_drawn;
    }

    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                            QPainter* painter, const QWidget* widget) const override {
        note(option);
        QProxyStyle::drawComplexControl(control, option, painter, widget);
    }
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override {
        note(option);
        QProxyStyle::drawControl(element, option, painter, widget);
    }

  private:
    void note(const QStyleOption* option) const {
        const QStyle::State both = QStyle::State_HasFocus | QStyle::State_KeyboardFocusChange;
        if (option && (option->state & both) == both) {
            m_drawn = true;
        }
    }

    QPointer<QWidget> m_widget;
    mutable bool m_drawn = false;
};
