#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <typeindex>

// One value per type, each made on first use and kept until this object goes. Threads may ask
// for values at the same time; a value shared between threads guards its own members.
class ValuesByType {
  public:
    template <class T>
    T& of() {
        const std::lock_guard lock(m_mutex);
        std::shared_ptr<void>& held = m_values[std::type_index(typeid(T))];
        if (!held) {
            held = std::make_shared<T>();
        }
        return *static_cast<T*>(held.get());
    }

  private:
    std::mutex m_mutex;
    std::map<std::type_index, std::shared_ptr<void>> m_values;
};
