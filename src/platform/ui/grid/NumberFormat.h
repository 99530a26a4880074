#pragma once

#include <QLocale>
#include <QString>
#include <QVariant>
#include <optional>
#include <vector>

namespace ui {

// Number formats as the tables and the dictionary write them: digit placeholders "0" (always
// a digit) and "#" (a digit when significant), "," (group by thousands), "." (decimals), "%"
// (times 100), other characters verbatim; up to three sections separated by ";" (positive,
// negative, zero). Named formats: "General Number", "Standard", "Percent", "Fixed".
// Rounding takes halves away from zero on the decimal digits of the value, so 2.675 with two
// decimals gives 2.68 although the binary double lies just below it.
//
// A value that does not read as a number (or an empty/Null one) passes through as its text.
// Separators come from the locale given; the default is "," and ".".
QString formatNumber(const QVariant& value, const QString& format,
                     const QLocale& locale = QLocale::c());

// A format taken apart once, for callers that format many values with it (a grid column).
class NumberFormat {
  public:
    NumberFormat() = default;
    explicit NumberFormat(const QString& format);

    const QString& text() const { return m_text; }
    QString format(const QVariant& value, const QLocale& locale = QLocale::c()) const;
    // The text format() gives a number in the C locale, appended to out as UTF-8: for outputs
    // that format every row without a variant or string a cell.
    void appendUtf8(QByteArray& out, double value) const;
    // The same of a whole number, the text of double(value), made from its digits.
    void appendUtf8(QByteArray& out, qint64 value) const;

    // One ";"-separated section of a format.
    struct Section {
        QString prefix;  // literal text before the first digit placeholder
        QString suffix;  // literal text after it
        QByteArray prefixUtf8;
        QByteArray suffixUtf8;
        int intMin = 0;  // integer digits always shown ("0" placeholders from the first "0" on)
        int decMin = 0;  // decimals always shown
        int decMax = 0;  // decimals shown when significant
        bool grouping = false;
        bool point = false;  // the format has a decimal point, shown even without decimals
        bool percent = false;
    };

  private:
    QString m_text;
    bool m_general = true;
    std::vector<Section> m_sections;  // positive, negative, zero; empty ones fall back
    std::vector<bool> m_present;
};

// The number a text or variant reads as: surrounding blanks, a sign, group separators and an
// exponent allowed; empty text, "inf" and "nan" are no numbers.
std::optional<double> readNumber(const QVariant& value);

}  // namespace ui
