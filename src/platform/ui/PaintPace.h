#pragma once

#include <QElapsedTimer>

class QWidget;

namespace ui {

// Shows a widget's new state while work holds the window's thread, without painting it for
// every step of short work: painted at once when it was last painted so a while ago, otherwise
// left to the event loop, which paints it as soon as the work lets it.
class PaintPace {
  public:
    void repaint(QWidget& widget);

  private:
    QElapsedTimer m_painted;
};

}  // namespace ui
