#pragma once

// Which run-time checks the build carries (GCC names them one way, Clang another):
// TARVO02_ASAN for the address checks, TARVO02_TSAN for the thread checks.
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TARVO02_ASAN 1
#endif
#if __has_feature(thread_sanitizer)
#define TARVO02_TSAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) && !defined(TARVO02_ASAN)
#define TARVO02_ASAN 1
#endif
#if defined(__SANITIZE_THREAD__) && !defined(TARVO02_TSAN)
#define TARVO02_TSAN 1
#endif
