#pragma once

#include <QHash>
#include <QObject>
#include <QPointer>

class QMdiArea;
class QMdiSubWindow;
class QWidget;

// Each child window of the frame gets back the control that had the keys when it lost them:
// coming back to it with Ctrl+Tab or the Window menu, or after the window in front closed.
// (Left alone, the area hands a window activated by Ctrl+Tab the control after the one it had.)
// A window brought forward with the mouse keeps the control clicked.
class ChildFocus : public QObject {
  public:
    explicit ChildFocus(QMdiArea& area);

  private:
    void focusChanged(QWidget* old, QWidget* now);
    void note(QMdiSubWindow* window, QWidget* widget);
    void activated(QMdiSubWindow* window);
    QMdiSubWindow* childOf(QWidget* widget) const;

    QMdiArea& m_area;
    QHash<QMdiSubWindow*, QPointer<QWidget>> m_left;    // the control each window had
    QHash<QMdiSubWindow*, QPointer<QWidget>> m_pushed;  // keys it got without the user
};
