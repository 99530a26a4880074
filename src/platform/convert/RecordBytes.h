#pragma once

#include <QByteArray>
#include <QtGlobal>

namespace convert {

// Little-endian bytes of the binary formats: a record is its type, its length and
// its data, each number least significant byte first.
class RecordBytes {
  public:
    explicit RecordBytes(QByteArray& into) : m_bytes(into) {}

    RecordBytes& u8(quint8 value);
    RecordBytes& u16(quint16 value);
    RecordBytes& u32(quint32 value);
    RecordBytes& f64(double value);
    RecordBytes& raw(const QByteArray& bytes);

  private:
    QByteArray& m_bytes;
};

// Appends one record: type, data length (16 bits) and data.
void appendRecord(QByteArray& out, quint16 type, const QByteArray& data);

}  // namespace convert
