#pragma once

#include <QByteArray>
#include <QDate>
#include <optional>

#include "platform/convert/ConvertWriter.h"

namespace convert {

// A dBase III table (.dbf) in Windows-1252, its code page byte set. Names are cut to 10
// characters of letters, digits and "_" and made unique; texts are character fields of up to
// 254 characters, numbers numeric fields as wide as the widest value and with the decimals the
// values need, dates date fields. The header holds the field widths, which only the values
// decide: they come from a first pass over the rows (measure), so nothing is held while the
// rows are written (the rows are measured before begin). A text field is as wide as its widest
// value.
class DbfWriter : public ConvertWriter {
  public:
    explicit DbfWriter(std::vector<Variable> variables);

    // The date the header names as the last update (today unless set).
    void setDate(QDate date) { m_date = date; }

    void begin(QIODevice& out, const output::OutputTable& table) override;
    void textRow(QIODevice& out, output::TextRow cells) override;
    void end(QIODevice& out) override;

    bool measuresRows() const override { return true; }
    void measure(output::TextRow cells) override;
    void measured() override;

    // The field names a dictionary gets, in order.
    static std::vector<QByteArray> fieldNames(const std::vector<Variable>& variables);

  private:
    struct Field {
        char type = 'C';
        int width = 1;
        int integerDigits = 1;  // numbers: the widest part before the point, sign included
        int decimals = 0;
    };
    // A number cell's text in fixed notation, or nothing for Null or an empty text.
    std::optional<QByteArray> numberText(QByteArrayView text, size_t column) const;
    // A date cell as "yyyyMMdd", empty for an empty text.
    QByteArray dateText(QByteArrayView text, size_t column) const;
    qint64 headerLength() const;
    void writeHeader(QIODevice& out);
    void placeNumber(char* record, size_t column, QByteArrayView number);
    // A text field's text in the character set, cut to the field, blanks after it.
    void placeText(char* at, size_t column, QByteArrayView text);
    void flush(QIODevice& out);

    std::vector<Field> m_fields;
    bool m_laidOut = false;
    bool m_headerWritten = false;
    qint64 m_measuredRows = 0;
    quint32 m_rows = 0;
    int m_recordLength = 1;
    std::vector<int> m_offsets;  // of each field in the record
    QByteArray m_buffer;         // records, made in place and written in blocks
    QDate m_date;
};

}  // namespace convert
