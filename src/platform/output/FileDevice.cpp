#include "platform/output/FileDevice.h"

#include <unistd.h>
#include <algorithm>
#include <cstring>

#include "platform/base/AppendBytes.h"
#include "platform/output/FileWrite.h"

namespace output {

namespace {

// Bytes are handed to the file in blocks of about this size: a system call per row costs
// more than the row.
constexpr qsizetype BlockSize = 256 * 1024;
// A write at least this large that finds nothing held goes to the file as it is: the writers
// hand over blocks of their own, which a copy into ours would only slow down.
constexpr qsizetype DirectSize = 64 * 1024;

}  // namespace

FileDevice::~FileDevice() {
    close();
}

bool FileDevice::openDescriptor(int fd) {
    m_fd = fd;
    m_error = 0;
    m_block.clear();
    m_blockAt = 0;
    m_written = 0;
    m_block.reserve(BlockSize);
    return QIODevice::open(QIODevice::WriteOnly);
}

void FileDevice::fail(int error) {
    if (m_error == 0) {
        m_error = error;
        setErrorString(QString::fromLocal8Bit(std::strerror(error)));
    }
}

bool FileDevice::flush() {
    if (m_fd < 0 || failed()) {
        return !failed();
    }
    if (!m_block.isEmpty()) {
        if (const int error = output::writeAll(m_fd, m_block.constData(), m_block.size())) {
            fail(error);
            return false;
        }
        m_blockAt += m_block.size();
        m_written = std::max(m_written, m_blockAt);
        m_block.resize(0);  // keeps the block's memory
    }
    return true;
}

void FileDevice::close() {
    if (m_fd < 0) {
        return;
    }
    flush();
    ::close(m_fd);
    m_fd = -1;
    QIODevice::close();
}

void FileDevice::abandon() {
    m_block.clear();
    close();
}

qint64 FileDevice::writeData(const char* data, qint64 size) {
    if (m_fd < 0 || failed()) {
        return -1;
    }
    if (m_block.size() + size > BlockSize && !flush()) {
        return -1;
    }
    if (size >= BlockSize || (m_block.isEmpty() && size >= DirectSize)) {
        if (const int error = output::writeAll(m_fd, data, size)) {
            fail(error);
            return -1;
        }
        m_blockAt += size;
        m_written = std::max(m_written, m_blockAt);
        return size;
    }
    appendBytes(m_block, QByteArrayView(data, size));
    return size;
}

bool FileDevice::seek(qint64 pos) {
    if (m_fd < 0 || !flush() || ::lseek(m_fd, pos, SEEK_SET) != pos) {
        return false;
    }
    m_blockAt = pos;
    return QIODevice::seek(pos);
}

qint64 FileDevice::size() const {
    return std::max(m_written, m_blockAt + m_block.size());
}

}  // namespace output
