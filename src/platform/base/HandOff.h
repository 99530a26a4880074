#pragma once

#include <type_traits>
#include <utility>

#include "platform/base/Sanitizers.h"

#ifdef TARVO02_TSAN
#include <sanitizer/tsan_interface.h>
#endif

// A call queued to another thread's event loop (QMetaObject::invokeMethod). Qt hands the call
// over under a lock of its own, inside its library, where the thread checker does not see it:
// what the posting thread wrote into the call (its captures) would read as raced where the
// receiving thread runs or frees it (or read where the posting thread frees it after it ran).
// Under the checker the call tells of the hand-off itself: its copy into the queue and its run
// release, its run and its end acquire. Only the call's own
// storage is vouched for; what it reaches through a pointer is checked as ever. Elsewhere it
// is the call as it is.
template <class F>
class HandOff {
  public:
    explicit HandOff(F call) : m_call(std::move(call)) {}
    HandOff(const HandOff& other) : m_call(other.m_call) { released(); }
    HandOff(HandOff&& other) noexcept(std::is_nothrow_move_constructible_v<F>)
        : m_call(std::move(other.m_call)) {
        released();
    }
    HandOff& operator=(const HandOff&) = delete;
    HandOff& operator=(HandOff&&) = delete;
    ~HandOff() { acquired(); }

    // The posting thread may be the one to free the call, once it has run.
    void operator()() {
        acquired();
        m_call();
        released();
    }

  private:
    void released() {
#ifdef TARVO02_TSAN
        __tsan_release(this);
#endif
    }
    void acquired() {
#ifdef TARVO02_TSAN
        __tsan_acquire(this);
#endif
    }

    F m_call;
};

template <class F>
HandOff<std::decay_t<F>> handOff(F&& call) {
    return HandOff<std::decay_t<F>>(std::forward<F>(call));
}
