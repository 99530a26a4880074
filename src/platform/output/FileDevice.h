#pragma once

#include <QByteArray>
#include <QIODevice>

namespace output {

// A write-only device on an open descriptor that writes through output::writeAll, in blocks. The
// first write the file system does not take whole fails the device for good: every later
// write fails too, and failed() and errorNumber() say why, so a writer that does not look at
// what each write returns still cannot leave a cut-off file that reads as whole.
class FileDevice : public QIODevice {
  public:
    FileDevice() = default;
    ~FileDevice() override;

    // Takes the descriptor (closed with the device).
    bool openDescriptor(int fd);
    bool flush();
    void close() override;
    // Closes without writing the bytes not yet handed to the file.
    void abandon();
    bool isSequential() const override { return false; }
    bool seek(qint64 pos) override;
    qint64 size() const override;

    bool failed() const { return m_error != 0; }
    int errorNumber() const { return m_error; }

  protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 size) override;

  private:
    void fail(int error);

    int m_fd = -1;
    int m_error = 0;
    QByteArray m_block;    // bytes not yet handed to the file
    qint64 m_blockAt = 0;  // where they go in the file
    qint64 m_written = 0;  // the end of what the file holds
};

}  // namespace output
