#include "platform/convert/ConvertWriter.h"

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

}  // namespace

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

QByteArray ConvertWriter::singleByte(const QString& text, int maxChars) {
    bool cut = false;
    QByteArray bytes = windows1252(text, maxChars, &cut, &m_replacedChars);
    m_cutCells += cut ? 1 : 0;
    return bytes;
}

QByteArray ConvertWriter::windows1252(const QString& text, int maxChars, bool* cut,
                                      qint64* replaced) {
    QByteArray bytes;
    bytes.reserve(std::min<qsizetype>(text.size(), maxChars));
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (bytes.size() == maxChars) {
            if (cut) {
                *cut = true;
            }
            break;
        }
        const char16_t c = text.at(i).unicode();
        const char b = cp1252Byte(c);
        if (b != 0 || c == 0) {
            bytes.append(b);
            continue;
        }
        if (replaced) {
            ++*replaced;
        }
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

std::optional<QString> ConvertWriter::fixedNumberOf(const QVariant& value, int column) const {
    const std::optional<double> number = numberOf(value, column);
    if (!number) {
        return std::nullopt;
    }
    // Whole numbers beyond a double's exact range keep their digits.
    bool whole = false;
    const qlonglong integer = value.toString().trimmed().toLongLong(&whole);
    if (whole) {
        return QString::number(integer);
    }
    QString text = QString::number(*number, 'f', QLocale::FloatingPointShortest);
    if (text == QLatin1String("-0")) {
        text = QStringLiteral("0");
    }
    return text;
}

}  // namespace convert
