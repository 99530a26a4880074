#pragma once

#include <QPointer>
#include <map>
#include <memory>
#include <typeindex>

// What windows keep between their openings, one value per type: the window of which one at
// most is open (a QPointer), a dialog's last results. The context owns them, so what one test
// leaves is not another's.
class WindowState {
  public:
    template <class T>
    T& of() {
        std::shared_ptr<void>& held = m_values[std::type_index(typeid(T))];
        if (!held) {
            held = std::make_shared<T>();
        }
        return *static_cast<T*>(held.get());
    }

  private:
    std::map<std::type_index, std::shared_ptr<void>> m_values;
};

// The current context's.
WindowState& windowState();

// The window of type W of which one at most is open; null when none is.
template <class W>
QPointer<W>& theWindow() {
    return windowState().of<QPointer<W>>();
}
