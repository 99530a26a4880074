#pragma once

#include "platform/base/AppError.h"

// The exception being handled (call it from a catch block) as an AppError: an AppError as it
// is, a failed allocation as "Out of memory", any other as an internal error with its text. A
// thread or event handler that must not let anything escape reports failures through it.
AppError currentError();

namespace err {
// Errors that are not the program's own: the numbers the original runtime gave them.
constexpr long OutOfMemory = 7;
constexpr long InternalError = 51;
}  // namespace err
