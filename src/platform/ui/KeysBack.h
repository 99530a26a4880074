#pragma once

#include <QList>
#include <QPointer>
#include <QWidget>

namespace ui {

// The keys where the user left them, for the length of anything that may move them without his
// doing: a modal dialog, or a command that disables or hides controls (a build, a save, a pane
// folding). Once it is over, the control that had the keys gets them again; where it has gone,
// is hidden or disabled, the control the Tab key would reach next from it inside its nearest
// visible parent. Keys the command handed to another window (a child window of the frame, a
// window of its own) stay there.
class KeysBack {
  public:
    // `within`, a window or a control of it: where no control has the keys as it starts (the
    // window manager has not yet handed the window back after a dialog), the one its window
    // gave them to last, when inside `within`.
    explicit KeysBack(const QWidget* within = nullptr);
    ~KeysBack();
    KeysBack(const KeysBack&) = delete;
    KeysBack& operator=(const KeysBack&) = delete;

  private:
    QWidget* target() const;

    QPointer<QWidget> m_focus;
    QList<QPointer<QWidget>> m_parents;  // nearest first, up to its window
};

}  // namespace ui
