/*
 * Turns the exception being handled into an AppError by rethrowing it and catching it by kind.
 */
#include "platform/base/CurrentError.h"

#include <new>

AppError currentError() {
    try {
        // Rethrows the exception in flight, so this works only inside a catch block.
        throw;
    } catch (const AppError& error) {
        return error;
    } catch (const std::bad_alloc&) {
        return AppError(err::OutOfMemory, QStringLiteral("Out of memory"));
    } catch (const std::exception& error) {
        return AppError(err::InternalError, QString::fromLocal8Bit(error.what()));
    } catch (...) {
        return AppError(err::InternalError, QStringLiteral("Internal error"));
    }
}
