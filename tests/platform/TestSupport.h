#pragma once

#include <QString>
#include <functional>
#include <ostream>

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

// Readable QString values in assertion messages.
inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}
