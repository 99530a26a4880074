#include "platform/ui/grid/NumberFormat.h"

#include <QRegularExpression>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <string>

namespace ui {

namespace {

using Section = NumberFormat::Section;

Section parseSection(const QString& text) {
    Section s;
    bool seenDigit = false;
    bool inFraction = false;
    int intPlaceholders = 0;
    int firstZeroAt = -1;  // index among integer placeholders
    QString* literal = &s.prefix;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == u'"') {
            const qsizetype end = text.indexOf(u'"', i + 1);
            const qsizetype stop = end < 0 ? text.size() : end;
            literal->append(text.mid(i + 1, stop - i - 1));
            i = stop;
        } else if (c == u'\\') {
            if (i + 1 < text.size()) {
                literal->append(text.at(++i));
            }
        } else if (c == u'0' || c == u'#') {
            seenDigit = true;
            literal = &s.suffix;
            if (inFraction) {
                s.decMax += 1;
                if (c == u'0') {
                    s.decMin = s.decMax;
                }
            } else {
                if (c == u'0' && firstZeroAt < 0) {
                    firstZeroAt = intPlaceholders;
                }
                intPlaceholders += 1;
            }
        } else if (c == u'.' && !inFraction && s.suffix.isEmpty()) {
            inFraction = true;
            s.point = true;
            literal = &s.suffix;
        } else if (c == u',' && !inFraction && seenDigit) {
            s.grouping = true;
        } else if (c == u'%') {
            s.percent = true;
            literal->append(c);
        } else {
            literal->append(c);
        }
    }
    s.intMin = firstZeroAt < 0 ? 0 : intPlaceholders - firstZeroAt;
    s.prefixUtf8 = s.prefix.toUtf8();
    s.suffixUtf8 = s.suffix.toUtf8();
    return s;
}

// Decimal digits of a magnitude, taken from the shortest text that reads back as the same
// double: rounding then works on the digits a person sees, not on the binary fraction.
struct Digits {
    std::string whole;  // no leading zeros; empty for zero
    std::string fraction;
};

Digits digitsOf(double magnitude) {
    char buf[400];
    const auto res = std::to_chars(buf, buf + sizeof buf, magnitude, std::chars_format::fixed);
    char* const dot = std::find(buf, res.ptr, '.');
    char* const first = std::find_if(buf, dot, [](char c) { return c != '0'; });
    Digits d;
    d.whole.assign(first, dot);
    if (dot != res.ptr) {
        d.fraction.assign(dot + 1, res.ptr);
    }
    return d;
}

void shiftLeftTwo(Digits& d) {  // times 100, for "%"
    for (int k = 0; k < 2; ++k) {
        d.whole.push_back(d.fraction.empty() ? '0' : d.fraction.front());
        if (!d.fraction.empty()) {
            d.fraction.erase(0, 1);
        }
    }
    d.whole.erase(0, d.whole.find_first_not_of('0'));
}

// Halves away from zero: d is a magnitude, so rounding up the digits is away from zero.
void roundTo(Digits& d, int decimals) {
    if (static_cast<int>(d.fraction.size()) <= decimals) {
        return;
    }
    const bool up = d.fraction[static_cast<size_t>(decimals)] >= '5';
    d.fraction.resize(static_cast<size_t>(decimals));
    if (!up) {
        return;
    }
    std::string all = d.whole + d.fraction;
    int i = static_cast<int>(all.size()) - 1;
    while (i >= 0 && all[static_cast<size_t>(i)] == '9') {
        all[static_cast<size_t>(i)] = '0';
        --i;
    }
    if (i < 0) {
        all.insert(all.begin(), '1');
    } else {
        all[static_cast<size_t>(i)] += 1;
    }
    d.whole = all.substr(0, all.size() - d.fraction.size());
    d.fraction = all.substr(all.size() - d.fraction.size());
    d.whole.erase(0, d.whole.find_first_not_of('0'));
}

bool isZero(const Digits& d) {
    return d.whole.empty() && d.fraction.find_first_not_of('0') == std::string::npos;
}

// The locale's signs as UTF-8, taken once per call of format rather than per digit.
struct Signs {
    QByteArray minus;
    QByteArray group;
    QByteArray point;
};

Signs signsOf(const QLocale& locale) {
    return {locale.negativeSign().toUtf8(), locale.groupSeparator().toUtf8(),
            locale.decimalPoint().toUtf8()};
}

const Signs& cSigns() {
    static const Signs signs{"-", ",", "."};
    return signs;
}

// Appends the section's text of the digits to out as UTF-8.
void applySection(QByteArray& out, const Section& s, Digits d, bool negative, const Signs& signs) {
    if (s.percent) {
        shiftLeftTwo(d);
    }
    roundTo(d, s.decMax);
    while (static_cast<int>(d.fraction.size()) > s.decMin && !d.fraction.empty() &&
           d.fraction.back() == '0') {
        d.fraction.pop_back();
    }
    while (static_cast<int>(d.fraction.size()) < s.decMin) {
        d.fraction.push_back('0');
    }
    // Made apart and appended once: a character at a time into the output costs more.
    std::string text;
    const auto add = [&text](const QByteArray& bytes) {
        text.append(bytes.constData(), static_cast<size_t>(bytes.size()));
    };
    if (negative && !isZero(d)) {
        add(signs.minus);
    }
    if (static_cast<int>(d.whole.size()) < s.intMin) {
        d.whole.insert(0, static_cast<size_t>(s.intMin) - d.whole.size(), '0');
    }
    add(s.prefixUtf8);
    const std::string& whole = d.whole;
    for (size_t i = 0; i < whole.size(); ++i) {
        if (s.grouping && i > 0 && (whole.size() - i) % 3 == 0) {
            add(signs.group);
        }
        text += whole[i];
    }
    if (s.point) {
        add(signs.point);
        text += d.fraction;
    }
    add(s.suffixUtf8);
    out.append(text.data(), static_cast<qsizetype>(text.size()));
}

// The first section that applies: the zero section, the negative one, else the positive one,
// which shows the minus sign itself (`minus`).
const Section& sectionOf(const std::vector<Section>& sections, const std::vector<bool>& present,
                         bool zero, bool negative, bool& minus) {
    minus = false;
    if (sections.size() >= 3 && present[2] && zero) {
        return sections[2];
    }
    if (negative && sections.size() >= 2 && present[1]) {
        return sections[1];
    }
    minus = negative;
    return sections[0];
}

void appendSections(QByteArray& out, const std::vector<Section>& sections,
                    const std::vector<bool>& present, double v, const Signs& signs) {
    const Digits digits = digitsOf(std::fabs(v));
    bool minus = false;
    const Section& s = sectionOf(sections, present, isZero(digits), v < 0, minus);
    applySection(out, s, digits, minus, signs);
}

// Wider paddings than these take the general road.
constexpr int MaxWholePadding = 32;

// The section's text of a whole number as applySection makes it, straight from the integer's
// digits: a whole number has no decimals to round, and the double's shortest text, the
// rounding and the strings it takes cost most of a formatted cell. False for paddings wider
// than MaxWholePadding.
bool applyWhole(QByteArray& out, const Section& s, std::uint64_t magnitude, bool minus) {
    if (s.intMin > MaxWholePadding || s.decMin > MaxWholePadding) {
        return false;
    }
    if (s.percent) {
        magnitude *= 100;
    }
    char digits[MaxWholePadding + 24];
    char* const end = digits + sizeof digits;
    char* first = end;
    for (std::uint64_t m = magnitude; m != 0; m /= 10) {
        *--first = char('0' + m % 10);
    }
    while (end - first < s.intMin) {
        *--first = '0';
    }
    const auto count = static_cast<size_t>(end - first);
    const size_t groups = s.grouping && count > 0 ? (count - 1) / 3 : 0;
    const size_t length = size_t(minus) + size_t(s.prefixUtf8.size()) + count + groups +
                          (s.point ? 1 + size_t(s.decMin) : 0) + size_t(s.suffixUtf8.size());
    // Written in place: QByteArray's general append costs more than the digits.
    const qsizetype at = out.size();
    out.resize(at + qsizetype(length));
    char* to = out.data() + at;
    if (minus) {
        *to++ = '-';
    }
    to = std::copy(s.prefixUtf8.cbegin(), s.prefixUtf8.cend(), to);
    for (size_t i = 0; i < count; ++i) {
        if (s.grouping && i > 0 && (count - i) % 3 == 0) {
            *to++ = ',';
        }
        *to++ = first[i];
    }
    if (s.point) {
        *to++ = '.';
        to = std::fill_n(to, s.decMin, '0');
    }
    std::copy(s.suffixUtf8.cbegin(), s.suffixUtf8.cend(), to);
    return true;
}

// The general number form: up to 15 significant digits, no grouping.
QString generalNumber(double v, const QLocale& locale) {
    QString text = QString::number(v, 'g', 15);
    return text.replace(u'.', locale.decimalPoint());
}

QString namedFormat(const QString& format) {
    const QString f = format.trimmed().toLower();
    if (f == u"standard") {
        return QStringLiteral("#,##0.00");
    }
    if (f == u"percent") {
        return QStringLiteral("0.00%");
    }
    if (f == u"fixed") {
        return QStringLiteral("0.00");
    }
    return format;
}

}  // namespace

std::optional<double> readNumber(const QVariant& value) {
    if (!value.isValid() || value.isNull()) {
        return std::nullopt;
    }
    switch (value.typeId()) {
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::Short:
        case QMetaType::UShort:
        case QMetaType::Long:
        case QMetaType::ULong:
        case QMetaType::Float:
        case QMetaType::Double: {
            const double v = value.toDouble();
            return std::isfinite(v) ? std::optional<double>(v) : std::nullopt;
        }
        default:
            break;
    }
    if (!value.canConvert<QString>()) {
        return std::nullopt;
    }
    static const QRegularExpression shape(
        QStringLiteral(R"(^[+-]?(\d[\d,]*\.?\d*|\.\d+)([eE][+-]?\d+)?$)"));
    QString text = value.toString().trimmed();
    if (!shape.match(text).hasMatch()) {
        return std::nullopt;
    }
    text.remove(u',');
    bool ok = false;
    const double v = QLocale::c().toDouble(text, &ok);
    if (!ok || !std::isfinite(v)) {
        return std::nullopt;
    }
    return v;
}

NumberFormat::NumberFormat(const QString& format) : m_text(format) {
    const QString named = namedFormat(format);
    m_general = named.isEmpty() || named.compare(u"General Number", Qt::CaseInsensitive) == 0;
    if (m_general) {
        return;
    }
    for (const QString& section : named.split(u';').mid(0, 3)) {
        m_sections.push_back(parseSection(section));
        m_present.push_back(!section.isEmpty());
    }
}

QString NumberFormat::format(const QVariant& value, const QLocale& locale) const {
    const std::optional<double> number = readNumber(value);
    if (!number) {
        return value.isNull() ? QString() : value.toString();
    }
    if (m_general) {
        return generalNumber(*number, locale);
    }
    QByteArray text;
    appendSections(text, m_sections, m_present, *number, signsOf(locale));
    return QString::fromUtf8(text);
}

void NumberFormat::appendUtf8(QByteArray& out, double value) const {
    if (m_general) {
        out += generalNumber(value, QLocale::c()).toUtf8();
        return;
    }
    appendSections(out, m_sections, m_present, value, cSigns());
}

void NumberFormat::appendUtf8(QByteArray& out, qint64 value) const {
    // Up to 2^53 a whole number is exactly its double, so both roads give one text.
    constexpr qint64 Exact = qint64(1) << 53;
    if (!m_general && value >= -Exact && value <= Exact) {
        const bool negative = value < 0;
        const auto magnitude = static_cast<std::uint64_t>(negative ? -value : value);
        bool minus = false;
        const Section& s = sectionOf(m_sections, m_present, magnitude == 0, negative, minus);
        if (applyWhole(out, s, magnitude, minus)) {
            return;
        }
    }
    appendUtf8(out, double(value));
}

QString formatNumber(const QVariant& value, const QString& format, const QLocale& locale) {
    return NumberFormat(format).format(value, locale);
}

}  // namespace ui
