#include "platform/convert/DbfWriter.h"

#include <QIODevice>
#include <QLocale>
#include <QSet>
#include <algorithm>

#include "platform/base/AppError.h"
#include "platform/convert/RecordBytes.h"

namespace convert {

namespace {

constexpr int MaxCharWidth = 254;
constexpr int MaxNumberWidth = 255;
constexpr int NameLength = 10;
constexpr char Windows1252CodePage = 0x03;
constexpr qint64 MaxFileSize = 2147483647;
// Records go to the file in blocks of about this size.
constexpr qsizetype BlockSize = 64 * 1024;

}  // namespace

std::vector<QByteArray> DbfWriter::fieldNames(const std::vector<Variable>& variables) {
    std::vector<QByteArray> names;
    QSet<QByteArray> taken;
    for (const Variable& var : variables) {
        QByteArray base;
        for (const QChar c : var.name) {
            const char16_t u = c.unicode();
            const bool plain = (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') ||
                               (u >= '0' && u <= '9') || u == '_';
            base.append(plain ? char(QChar::toUpper(u)) : '_');
        }
        if (base.isEmpty()) {
            base = "FIELD";
        }
        base = base.left(NameLength);
        QByteArray name = base;
        for (int n = 2; taken.contains(name); ++n) {
            const QByteArray suffix = "_" + QByteArray::number(n);
            name = base.left(NameLength - suffix.size()) + suffix;
        }
        taken.insert(name);
        names.push_back(name);
    }
    return names;
}

void DbfWriter::begin(QIODevice&, const output::OutputTable&) {
    m_fields.clear();
    m_allText = true;
    for (const Variable& var : variables()) {
        Field field;
        if (var.type == vartype::Number) {
            field.type = 'N';
            field.decimals = var.decimals;
        } else if (var.type == vartype::Date) {
            field.type = 'D';
            field.width = 8;
        }
        m_allText = m_allText && field.type == 'C';
        m_fields.push_back(field);
    }
    m_laidOut = false;
    m_headerWritten = false;
    m_measuredRows = 0;
    m_rows = 0;
    m_buffer.clear();
    m_buffer.reserve(BlockSize + 4096);
}

std::optional<QByteArray> DbfWriter::numberText(const QVariant& value, size_t column) const {
    const std::optional<QString> number = fixedNumberOf(value, int(column));
    if (!number) {
        return std::nullopt;
    }
    return number->toLatin1();
}

QByteArray DbfWriter::dateText(const QVariant& value, size_t column) const {
    const QString text = value.toString().trimmed();
    if (text.isEmpty()) {
        return {};
    }
    const QDate date = QDate::fromString(text.left(10), Qt::ISODate);
    if (!date.isValid()) {
        throw AppError(err::InvalidArgument,
                       QStringLiteral("The value \"%1\" of the field \"%2\" is not a date.")
                           .arg(text, variables()[column].name));
    }
    return date.toString(QStringLiteral("yyyyMMdd")).toLatin1();
}

void DbfWriter::measure(const output::OutputRow& cells) {
    for (size_t c = 0; c < m_fields.size(); ++c) {
        Field& field = m_fields[c];
        const QVariant value = c < cells.size() ? cells[c] : QVariant();
        if (field.type == 'N') {
            if (const std::optional<QByteArray> bytes = numberText(value, c)) {
                const qsizetype point = bytes->indexOf('.');
                field.integerDigits =
                    std::max(field.integerDigits, int(point < 0 ? bytes->size() : point));
                if (point >= 0) {
                    field.decimals = std::max(field.decimals, int(bytes->size() - point - 1));
                }
            }
        } else if (field.type == 'D') {
            dateText(value, c);
        } else {
            // One byte a character: a pair of surrogates is one "?".
            const QString text = value.toString();
            qsizetype characters = text.size();
            for (const QChar ch : text) {
                characters -= ch.isLowSurrogate() ? 1 : 0;
            }
            field.width = std::max(field.width, int(std::min<qsizetype>(characters, MaxCharWidth)));
        }
    }
    ++m_measuredRows;
}

void DbfWriter::measureText(output::TextRow cells) {
    if (!m_allText) {
        ConvertWriter::measureText(cells);
        return;
    }
    for (size_t c = 0; c < m_fields.size(); ++c) {
        const QByteArrayView text = c < cells.size() ? cells[c] : QByteArrayView();
        // One byte a character: count the bytes that start a UTF-8 sequence.
        qsizetype characters = 0;
        for (const char b : text) {
            characters += (quint8(b) & 0xC0) != 0x80 ? 1 : 0;
        }
        Field& field = m_fields[c];
        field.width = std::max(field.width, int(std::min<qsizetype>(characters, MaxCharWidth)));
    }
    ++m_measuredRows;
}

void DbfWriter::measured() {
    for (size_t c = 0; c < m_fields.size(); ++c) {
        Field& field = m_fields[c];
        if (field.type != 'N') {
            continue;
        }
        field.width = field.integerDigits + (field.decimals > 0 ? field.decimals + 1 : 0);
        if (field.width > MaxNumberWidth) {
            throw AppError(err::InvalidArgument,
                           QStringLiteral("The field \"%1\" holds a number too long for a dBase "
                                          "number field (%2 characters; at most %3).")
                               .arg(variables()[c].name)
                               .arg(field.width)
                               .arg(MaxNumberWidth));
        }
    }
    m_recordLength = 1;
    for (const Field& field : m_fields) {
        m_recordLength += field.width;
    }
    if (m_recordLength > 0xFFFF) {
        throw AppError(err::InvalidArgument,
                       QStringLiteral("A dBase record holds at most 65,535 characters; these "
                                      "fields need %1.")
                           .arg(m_recordLength));
    }
    const qint64 fileSize =
        headerLength() + qint64(m_recordLength) * m_measuredRows + 1;  // and the end mark
    if (fileSize > MaxFileSize || m_measuredRows > qint64(UINT32_MAX)) {
        const QLocale english(QLocale::English);
        throw AppError(err::InvalidArgument,
                       QStringLiteral("A dBase file holds at most %1 bytes (2 GB); these %2 rows "
                                      "of %3 characters need %4.")
                           .arg(english.toString(MaxFileSize), english.toString(m_measuredRows),
                                english.toString(m_recordLength), english.toString(fileSize)));
    }
    m_laidOut = true;
}

qint64 DbfWriter::headerLength() const {
    return 32 + 32 * qint64(m_fields.size()) + 1;
}

void DbfWriter::writeHeader(QIODevice& out) {
    if (!m_laidOut) {
        measured();
    }
    const std::vector<QByteArray> names = fieldNames(variables());
    const QDate date = m_date.isValid() ? m_date : QDate::currentDate();
    QByteArray header;
    header.append(char(0x03));
    header.append(char(date.year() - 1900));
    header.append(char(date.month()));
    header.append(char(date.day()));
    RecordBytes(header)
        .u32(quint32(m_measuredRows))
        .u16(quint16(headerLength()))
        .u16(quint16(m_recordLength));
    header.append(QByteArray(17, '\0'));
    header.append(Windows1252CodePage);
    header.append(QByteArray(2, '\0'));
    for (size_t c = 0; c < m_fields.size(); ++c) {
        QByteArray descriptor = names[c];
        descriptor.append(QByteArray(11 - descriptor.size(), '\0'));
        descriptor.append(m_fields[c].type);
        descriptor.append(QByteArray(4, '\0'));
        descriptor.append(char(m_fields[c].width));
        descriptor.append(char(m_fields[c].type == 'N' ? m_fields[c].decimals : 0));
        descriptor.append(QByteArray(14, '\0'));
        header.append(descriptor);
    }
    header.append(char(0x0D));
    out.write(header);
    m_headerWritten = true;
    m_record.fill(' ', m_recordLength);
}

// Puts a cell's bytes into the record being built; a cell wider than its field (rows that
// changed between the passes) is cut.
void DbfWriter::place(size_t column, QByteArrayView value) {
    int offset = 1;
    for (size_t c = 0; c < column; ++c) {
        offset += m_fields[c].width;
    }
    const Field& field = m_fields[column];
    if (field.type == 'N') {
        if (value.size() > field.width) {
            m_record.replace(offset, field.width, QByteArray(field.width, '*'));
            return;
        }
        m_record.replace(offset + field.width - value.size(), value.size(), value.data(),
                         value.size());
    } else {
        const qsizetype size = std::min<qsizetype>(value.size(), field.width);
        m_record.replace(offset, size, value.data(), size);
    }
}

void DbfWriter::finishRecord(QIODevice& out) {
    m_buffer.append(m_record);
    m_record.fill(' ');
    ++m_rows;
    if (m_buffer.size() >= BlockSize) {
        flush(out);
    }
}

void DbfWriter::flush(QIODevice& out) {
    out.write(m_buffer);
    m_buffer.resize(0);  // keeps the block's memory
}

void DbfWriter::row(QIODevice& out, const output::OutputRow& cells) {
    if (!m_headerWritten) {
        writeHeader(out);
    }
    for (size_t c = 0; c < m_fields.size(); ++c) {
        const Field& field = m_fields[c];
        const QVariant value = c < cells.size() ? cells[c] : QVariant();
        if (field.type == 'N') {
            std::optional<QByteArray> bytes = numberText(value, c);
            if (!bytes) {
                continue;
            }
            if (field.decimals > 0) {
                const qsizetype point = bytes->indexOf('.');
                const int has = point < 0 ? 0 : int(bytes->size() - point - 1);
                if (point < 0) {
                    bytes->append('.');
                }
                bytes->append(QByteArray(field.decimals - has, '0'));
            }
            place(c, *bytes);
        } else if (field.type == 'D') {
            place(c, dateText(value, c));
        } else {
            place(c, singleByte(value.toString(), field.width));
        }
    }
    finishRecord(out);
}

void DbfWriter::textRow(QIODevice& out, output::TextRow cells) {
    if (!m_allText) {
        ConvertWriter::textRow(out, cells);
        return;
    }
    if (!m_headerWritten) {
        writeHeader(out);
    }
    int offset = 1;
    for (size_t c = 0; c < m_fields.size(); ++c) {
        const int width = m_fields[c].width;
        const QByteArrayView text = c < cells.size() ? cells[c] : QByteArrayView();
        const bool ascii =
            std::all_of(text.begin(), text.end(), [](char b) { return (quint8(b) & 0x80) == 0; });
        if (ascii && text.size() <= width) {
            std::copy(text.begin(), text.end(), m_record.begin() + offset);
        } else {
            const QByteArray bytes = singleByte(QString::fromUtf8(text), width);
            std::copy(bytes.begin(), bytes.end(), m_record.begin() + offset);
        }
        offset += width;
    }
    finishRecord(out);
}

void DbfWriter::end(QIODevice& out) {
    if (!m_headerWritten) {
        writeHeader(out);
    }
    flush(out);
    out.write("\x1A", 1);
    // Fewer rows than measured (stopped): the header's count says what was written.
    if (m_rows != m_measuredRows && !out.isSequential()) {
        const qint64 at = out.pos();
        QByteArray count;
        RecordBytes(count).u32(m_rows);
        out.seek(4);
        out.write(count);
        out.seek(at);
    }
}

}  // namespace convert
