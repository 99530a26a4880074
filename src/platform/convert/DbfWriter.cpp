#include "platform/convert/DbfWriter.h"

#include <QIODevice>
#include <QSet>
#include <QtEndian>

#include "platform/base/AppError.h"
#include "platform/convert/RecordBytes.h"

namespace convert {

namespace {

constexpr int MaxCharWidth = 254;
constexpr int MaxNumberWidth = 255;
constexpr int NameLength = 10;
constexpr quint16 NullCell = 0xFFFF;
constexpr char Windows1252CodePage = 0x03;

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
    for (const Variable& var : variables()) {
        Field field;
        if (var.type == vartype::Number) {
            field.type = 'N';
            field.decimals = var.decimals;
        } else if (var.type == vartype::Date) {
            field.type = 'D';
            field.width = 8;
        } else {
            field.width = std::clamp(var.width, 1, MaxCharWidth);
        }
        m_fields.push_back(field);
    }
    m_cells.clear();
    m_rows = 0;
}

void DbfWriter::row(QIODevice&, const output::OutputRow& cells) {
    for (size_t c = 0; c < m_fields.size(); ++c) {
        Field& field = m_fields[c];
        const QVariant value = c < cells.size() ? cells[c] : QVariant();
        QByteArray bytes;
        bool null = false;
        if (field.type == 'N') {
            const std::optional<QString> number = fixedNumberOf(value, int(c));
            null = !number;
            if (number) {
                bytes = number->toLatin1();
                const qsizetype point = bytes.indexOf('.');
                const int integerDigits = int(point < 0 ? bytes.size() : point);
                field.integerDigits = std::max(field.integerDigits, integerDigits);
                if (point >= 0) {
                    field.decimals = std::max(field.decimals, int(bytes.size() - point - 1));
                }
            }
        } else if (field.type == 'D') {
            const QString text = value.toString().trimmed();
            null = text.isEmpty();
            if (!null) {
                QDate date = QDate::fromString(text.left(10), Qt::ISODate);
                if (!date.isValid()) {
                    throw AppError(
                        err::InvalidArgument,
                        QStringLiteral("The value \"%1\" of the field \"%2\" is not a date.")
                            .arg(text, variables()[c].name));
                }
                bytes = date.toString(QStringLiteral("yyyyMMdd")).toLatin1();
            }
        } else {
            bytes = singleByte(value.toString(), MaxCharWidth);
            field.width = std::max(field.width, int(bytes.size()));
        }
        RecordBytes(m_cells).u16(null ? NullCell : quint16(bytes.size()));
        m_cells.append(bytes);
    }
    ++m_rows;
}

void DbfWriter::end(QIODevice& out) {
    const std::vector<QByteArray> names = fieldNames(variables());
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

    int recordLength = 1;
    for (const Field& field : m_fields) {
        recordLength += field.width;
    }
    if (recordLength > 0xFFFF) {
        throw AppError(err::InvalidArgument,
                       QStringLiteral("A dBase record holds at most 65,535 characters; these "
                                      "fields need %1.")
                           .arg(recordLength));
    }

    const QDate date = m_date.isValid() ? m_date : QDate::currentDate();
    QByteArray header;
    header.append(char(0x03));
    header.append(char(date.year() - 1900));
    header.append(char(date.month()));
    header.append(char(date.day()));
    RecordBytes(header)
        .u32(m_rows)
        .u16(quint16(32 + 32 * m_fields.size() + 1))
        .u16(quint16(recordLength));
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

    QByteArray record;
    qsizetype at = 0;
    for (quint32 r = 0; r < m_rows; ++r) {
        record.fill(' ', recordLength);
        int offset = 1;
        for (const Field& field : m_fields) {
            const quint16 length = qFromLittleEndian<quint16>(m_cells.constData() + at);
            at += 2;
            if (length != NullCell) {
                QByteArray value = m_cells.mid(at, length);
                at += length;
                if (field.type == 'N') {
                    if (field.decimals > 0) {
                        const qsizetype point = value.indexOf('.');
                        const int has = point < 0 ? 0 : int(value.size() - point - 1);
                        if (point < 0) {
                            value.append('.');
                        }
                        value.append(QByteArray(field.decimals - has, '0'));
                    }
                    record.replace(offset + field.width - value.size(), value.size(), value);
                } else {
                    record.replace(offset, value.size(), value);
                }
            }
            offset += field.width;
        }
        out.write(record);
    }
    out.write("\x1A", 1);
}

}  // namespace convert
