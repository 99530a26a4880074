#pragma once

#include <unistd.h>
#include <algorithm>
#include <cerrno>

#include "platform/fs/FileWrite.h"

// A file system with room for `capacity` more bytes, as the output layer's writes see it:
// a write that does not fit is taken in part (fewer bytes than asked, no error), the next one
// fails with ENOSPC. Writes outside the output layer (the database engine's) are not counted.
class SmallDisk {
  public:
    explicit SmallDisk(qint64 capacity)
        : m_left(capacity), m_call([this](int fd, const char* data, qint64 size) -> qint64 {
              if (m_left <= 0) {
                  errno = ENOSPC;
                  return -1;
              }
              const qint64 taken = ::write(fd, data, size_t(std::min(size, m_left)));
              if (taken > 0) {
                  m_left -= taken;
              }
              return taken;
          }) {}

  private:
    qint64 m_left;
    fs::ScopedWriteCall m_call;
};
