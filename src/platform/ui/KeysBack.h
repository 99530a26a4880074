#pragma once

#include <QPointer>
#include <QWidget>

namespace ui {

// For the length of a modal dialog: when it closes and no window has the keys (nothing handed
// activation back to the window it came from), the control that had them gets them again.
class KeysBack {
  public:
    KeysBack();
    ~KeysBack();
    KeysBack(const KeysBack&) = delete;
    KeysBack& operator=(const KeysBack&) = delete;

  private:
    QPointer<QWidget> m_focus;
};

}  // namespace ui
