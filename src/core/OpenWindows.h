#pragma once

#include <QPointer>
#include <map>
#include <memory>
#include <typeindex>

// The windows of which at most one is open, one slot per class. The context owns them, so a
// window closed or left open by one test is not another's.
class OpenWindows {
  public:
    template <class Window>
    QPointer<Window>& slot() {
        std::shared_ptr<void>& held = m_slots[std::type_index(typeid(Window))];
        if (!held) {
            held = std::make_shared<QPointer<Window>>();
        }
        return *static_cast<QPointer<Window>*>(held.get());
    }

  private:
    std::map<std::type_index, std::shared_ptr<void>> m_slots;
};

// The current context's windows.
OpenWindows& openWindows();
