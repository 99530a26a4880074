#pragma once

#include <QByteArray>
#include <QDate>

#include "platform/convert/ConvertWriter.h"

namespace convert {

// A dBase III table (.dbf) in Windows-1252, its code page byte set. Names are cut to 10
// characters of letters, digits and "_" and made unique; texts are character fields of up to
// 254 characters, numbers numeric fields as wide as the widest value and with the decimals the
// values need, dates date fields. The header holds the field widths, which only the values
// decide, so the rows are kept (compactly) until the end.
class DbfWriter : public ConvertWriter {
  public:
    using ConvertWriter::ConvertWriter;

    // The date the header names as the last update (today unless set).
    void setDate(QDate date) { m_date = date; }

    void begin(QIODevice& out, const output::OutputTable& table) override;
    void row(QIODevice& out, const output::OutputRow& cells) override;
    void end(QIODevice& out) override;

    // The field names a dictionary gets, in order.
    static std::vector<QByteArray> fieldNames(const std::vector<Variable>& variables);

  private:
    struct Field {
        char type = 'C';
        int width = 1;
        int integerDigits = 1;  // numbers: the widest part before the point, sign included
        int decimals = 0;
    };

    std::vector<Field> m_fields;
    QByteArray m_cells;  // per cell: a length byte pair (0xFFFF for Null) and the bytes
    quint32 m_rows = 0;
    QDate m_date;
};

}  // namespace convert
