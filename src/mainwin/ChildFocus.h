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
// Ctrl held down with Tab pressed again and again walks the windows from the most recently
// active back, as a desktop's MDI frames do (the area itself walks its history from the oldest).
class ChildFocus : public QObject {
  public:
    explicit ChildFocus(QMdiArea& area);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void focusChanged(QWidget* old, QWidget* now);
    void note(QMdiSubWindow* window, QWidget* widget);
    void activated(QMdiSubWindow* window);
    QMdiSubWindow* childOf(QWidget* widget) const;
    bool keepKeysAcrossFold(QObject* watched, QEvent* event);

    QMdiArea& m_area;
    QHash<QMdiSubWindow*, QPointer<QWidget>> m_left;    // the control each window had
    QHash<QMdiSubWindow*, QPointer<QWidget>> m_pushed;  // keys it got without the user
    bool m_turning = false;                             // sending a Tab turned round
    bool m_folding = false;                             // a maximised window being restored
};
