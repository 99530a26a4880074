#include "platform/convert/ConvertWriter.h"

#include <QDateTime>
#include <QLocale>
#include <cmath>

#include "platform/base/AppError.h"

namespace convert {

namespace {

// Windows-1252 at 0x80..0x9F; the five holes stay unmapped. From 0xA0 on it is Latin-1.
constexpr char16_t Cp1252High[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

char cp1252Byte(char16_t c) {
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) {
        return char(c);
    }
    for (int i = 0; i < 32; ++i) {
        if (Cp1252High[i] == c && c != 0) {
            return char(0x80 + i);
        }
    }
    return 0;
}

// Code page 850 from 0x80 on: the letters, signs and box drawing the readers of Lotus
// worksheets give those bytes.
constexpr char16_t Cp850High[128] = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF,
    0x00EE, 0x00EC, 0x00C4, 0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,
    0x00FF, 0x00D6, 0x00DC, 0x00F8, 0x00A3, 0x00D8, 0x00D7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA,
    0x00F1, 0x00D1, 0x00AA, 0x00BA, 0x00BF, 0x00AE, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x00C1, 0x00C2, 0x00C0, 0x00A9, 0x2563, 0x2551, 0x2557,
    0x255D, 0x00A2, 0x00A5, 0x2510, 0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x00E3, 0x00C3,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x00A4, 0x00F0, 0x00D0, 0x00CA, 0x00CB,
    0x00C8, 0x0131, 0x00CD, 0x00CE, 0x00CF, 0x2518, 0x250C, 0x2588, 0x2584, 0x00A6, 0x00CC, 0x2580,
    0x00D3, 0x00DF, 0x00D4, 0x00D2, 0x00F5, 0x00D5, 0x00B5, 0x00FE, 0x00DE, 0x00DA, 0x00DB, 0x00D9,
    0x00FD, 0x00DD, 0x00AF, 0x00B4, 0x00AD, 0x00B1, 0x2017, 0x00BE, 0x00B6, 0x00A7, 0x00F7, 0x00B8,
    0x00B0, 0x00A8, 0x00B7, 0x00B9, 0x00B3, 0x00B2, 0x25A0, 0x00A0};

// Below 0x20 the readers take a byte as the start of a multi-byte character, so a control
// character has no byte there.
char cp850Byte(char16_t c) {
    if (c < 0x20) {
        return 0;
    }
    if (c < 0x80) {
        return char(c);
    }
    for (int i = 0; i < 128; ++i) {
        if (Cp850High[i] == c) {
            return char(0x80 + i);
        }
    }
    return 0;
}

// The notebooks' readers were made before the euro sign, "Ž" and "ž" came into Windows-1252; a
// NUL would end the label there.
char quattroByte(char16_t c) {
    if (c == 0x20AC || c == 0x017D || c == 0x017E) {
        return 0;
    }
    return cp1252Byte(c);
}

// The value when it is a whole number of 64 bits (an integer, or its digits as text).
std::optional<qlonglong> wholeNumberOf(const QVariant& value) {
    bool whole = false;
    const qlonglong integer = value.toString().trimmed().toLongLong(&whole);
    return whole ? std::optional(integer) : std::nullopt;
}

}  // namespace

QString ConvertWriter::textOf(const QVariant& value) {
    if (!value.isValid() || value.isNull()) {
        return {};
    }
    if (value.typeId() == QMetaType::QDateTime) {
        return value.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    }
    if (value.typeId() == QMetaType::Double) {
        // Plain digits as a person writes them ("2500000000", "0.1"); an exponent only for
        // the very large and very small, as the usual conversion to text does.
        const double number = value.toDouble();
        const double size = std::fabs(number);
        if (number == 0 || (size >= 1e-5 && size < 1e15)) {
            return QString::number(number, 'f', QLocale::FloatingPointShortest);
        }
    }
    return value.toString();
}

void ConvertWriter::row(QIODevice& out, const output::OutputRow& cells) {
    std::vector<QByteArray> texts;
    std::vector<QByteArrayView> views;
    output::textsOf(cells, textOfValues(), texts, views);
    textRow(out, views);
}

QString ConvertWriter::fitted(const QString& text, int maxChars) {
    if (text.size() <= maxChars) {
        return text;
    }
    ++m_cutCells;
    // Never leave half of a surrogate pair at the end.
    qsizetype keep = maxChars;
    if (keep > 0 && text.at(keep - 1).isHighSurrogate()) {
        --keep;
    }
    return text.left(keep);
}

QByteArray ConvertWriter::singleByte(const QString& text, int maxChars, CharacterSet set) {
    QByteArray bytes;
    bytes.reserve(std::min<qsizetype>(text.size(), maxChars));
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (bytes.size() == maxChars) {
            ++m_cutCells;
            break;
        }
        const char16_t c = text.at(i).unicode();
        char b = 0;
        switch (set) {
            case CharacterSet::Windows1252:
                b = cp1252Byte(c);
                break;
            case CharacterSet::Lotus:
                b = cp850Byte(c);
                break;
            case CharacterSet::Quattro:
                b = quattroByte(c);
                break;
        }
        if (b != 0 || (c == 0 && set == CharacterSet::Windows1252)) {
            bytes.append(b);
            continue;
        }
        ++m_replacedChars;
        bytes.append('?');
        if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            ++i;  // one character, one "?"
        }
    }
    return bytes;
}

std::optional<double> ConvertWriter::numberOf(const QVariant& value, int column) const {
    if (!value.isValid() || value.isNull()) {
        return std::nullopt;
    }
    const QString text = value.toString().trimmed();
    if (text.isEmpty()) {
        return std::nullopt;
    }
    bool ok = false;
    const double number = text.toDouble(&ok);
    if (!ok || !std::isfinite(number)) {
        throw AppError(err::InvalidArgument,
                       QStringLiteral("The value \"%1\" of the field \"%2\" is not a number.")
                           .arg(text, m_vars.at(size_t(column)).name));
    }
    return number;
}

std::optional<double> ConvertWriter::cellNumberOf(const QVariant& value, int column) {
    const std::optional<double> number = numberOf(value, column);
    // Below 2^53 every whole number is exact: only larger ones are read again as integers.
    if (number && std::abs(*number) >= 0x1p53) {
        // 2^63 itself is past the integers, and no integer rounds below -2^63.
        const std::optional<qlonglong> integer = wholeNumberOf(value);
        if (integer && (*number >= 0x1p63 || qlonglong(*number) != *integer)) {
            ++m_roundedNumbers;
        }
    }
    return number;
}

std::optional<QString> ConvertWriter::fixedNumberOf(const QVariant& value, int column) const {
    const std::optional<double> number = numberOf(value, column);
    if (!number) {
        return std::nullopt;
    }
    // Whole numbers beyond a double's exact range keep their digits.
    if (const std::optional<qlonglong> integer = wholeNumberOf(value)) {
        return QString::number(*integer);
    }
    QString text = QString::number(*number, 'f', QLocale::FloatingPointShortest);
    if (text == QLatin1String("-0")) {
        text = QStringLiteral("0");
    }
    return text;
}

}  // namespace convert
