/*
 * Supplies the Lotus form of the worksheet layout: addresses as two 16-bit words, and one format
 * byte before each cell's address.
 */
#include "platform/convert/Wk1Writer.h"

#include "platform/convert/RecordBytes.h"

namespace convert {

QByteArray Wk1Writer::address(quint16 column, quint16 row) const {
    QByteArray data;
    RecordBytes(data).u16(column).u16(row);
    return data;
}

QByteArray Wk1Writer::cellHeader(quint16 column, quint16 row) const {
    return QByteArray(1, char(0xFF)) + address(column, row);  // protected, the sheet's format
}

}  // namespace convert
