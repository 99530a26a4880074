#pragma once

#include <functional>

#include "platform/base/AppError.h"

// The AppError number a call throws; 0 when it returns normally.
inline long errorOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const AppError& e) {
        return e.number();
    }
    return 0;
}
