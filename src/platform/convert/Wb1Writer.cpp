/*
 * Supplies the Quattro Pro form of the shared worksheet layout: four-byte addresses of column,
 * page and row, a style word after each cell's address, and empty begin-page and end-page records
 * around the cells.
 */
#include "platform/convert/Wb1Writer.h"

#include "platform/convert/RecordBytes.h"

namespace convert {

namespace {

constexpr quint16 BeginPage = 0x00CA;
constexpr quint16 EndPage = 0x00CB;

}  // namespace

QByteArray Wb1Writer::address(quint16 column, quint16 row) const {
    QByteArray data;
    // One byte holds the column, enough for the 256 columns the format table gives; the page is
    // always the first.
    RecordBytes(data).u8(quint8(column)).u8(0).u16(row);  // column, page, row
    return data;
}

QByteArray Wb1Writer::cellHeader(quint16 column, quint16 row) const {
    QByteArray data = address(column, row);
    RecordBytes(data).u16(0);  // the notebook's first style
    return data;
}

QByteArray Wb1Writer::sheetStart() const {
    QByteArray records;
    appendRecord(records, BeginPage, {});
    return records;
}

QByteArray Wb1Writer::sheetEnd() const {
    QByteArray records;
    appendRecord(records, EndPage, {});
    return records;
}

}  // namespace convert
