/*
 * Appends numbers to a caller's byte array least significant byte first, and frames a record as a
 * 16-bit type, a 16-bit data length and the data. Each method returns the same object, so calls
 * chain: u16(0x1234) followed by u8(7) appends 34 12 07.
 */
#include "platform/convert/RecordBytes.h"

#include <cstring>

namespace convert {

RecordBytes& RecordBytes::u8(quint8 value) {
    m_bytes.append(char(value));
    return *this;
}

RecordBytes& RecordBytes::u16(quint16 value) {
    m_bytes.append(char(value & 0xFF));
    m_bytes.append(char(value >> 8));
    return *this;
}

RecordBytes& RecordBytes::u32(quint32 value) {
    for (int i = 0; i < 4; ++i) {
        m_bytes.append(char((value >> (8 * i)) & 0xFF));
    }
    return *this;
}

RecordBytes& RecordBytes::f64(double value) {
    quint64 bits = 0;
    // Copies the double's bits unchanged, so the eight bytes are its exact binary value.
    std::memcpy(&bits, &value, sizeof bits);
    for (int i = 0; i < 8; ++i) {
        m_bytes.append(char((bits >> (8 * i)) & 0xFF));
    }
    return *this;
}

RecordBytes& RecordBytes::raw(const QByteArray& bytes) {
    m_bytes.append(bytes);
    return *this;
}

void appendRecord(QByteArray& out, quint16 type, const QByteArray& data) {
    RecordBytes(out).u16(type).u16(quint16(data.size()));
    out.append(data);
}

}  // namespace convert
