#pragma once

#include <QString>

#include "platform/base/AppError.h"

// The system reads a file name only up to a NUL: a name holding one would reach another file.
inline void refuseNulInPath(const QString& path) {
    if (path.contains(QChar(0))) {
        throw AppError(err::BadFileName);
    }
}
