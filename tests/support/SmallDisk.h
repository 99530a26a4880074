#pragma once

#include <unistd.h>
#include <algorithm>
#include <cerrno>

#include "platform/output/FileWrite.h"

// A file system with room for `capacity` more bytes, as the output layer's writes see it:
// a write that does not fit is taken in part (fewer bytes than asked, no error), the next one
// fails with ENOSPC, or, on a disk that `takesNothing`, takes no byte and names no error (as
// some file systems answer when full). Writes outside the output layer (the database
// engine's) are not counted.
class SmallDisk {
  public:
    enum class WhenFull { FailsWithEnospc, TakesNothing };

    explicit SmallDisk(qint64 capacity, WhenFull whenFull = WhenFull::FailsWithEnospc)
        : m_left(capacity),
          m_call([this, whenFull](int fd, const char* data, qint64 size) -> qint64 {
              if (m_left <= 0) {
                  errno = whenFull == WhenFull::FailsWithEnospc ? ENOSPC : 0;
                  return whenFull == WhenFull::FailsWithEnospc ? -1 : 0;
              }
              const qint64 taken = ::write(fd, data, size_t(std::min(size, m_left)));
              if (taken > 0) {
                  m_left -= taken;
              }
              return taken;
          }) {}

  private:
    qint64 m_left;
    output::ScopedWriteCall m_call;
};
