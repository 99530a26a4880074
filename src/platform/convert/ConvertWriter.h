#pragma once

#include <QByteArray>
#include <QString>
#include <QVariant>
#include <optional>
#include <vector>

#include "platform/convert/Variable.h"
#include "platform/output/RowWriter.h"

namespace convert {

// A writer of the conversion layer: the rows come as the values of the user dictionary's
// variables, in order. Keeps count of what its format could not hold, so the caller can say
// so at the end instead of cutting silently.
class ConvertWriter : public output::RowWriter {
  public:
    explicit ConvertWriter(std::vector<Variable> variables) : m_vars(std::move(variables)) {}

    // Cells whose text was cut to the longest text a cell of the format holds.
    qint64 cutCells() const { return m_cutCells; }
    // Characters outside the format's character set, written as "?".
    qint64 replacedChars() const { return m_replacedChars; }
    // Whole numbers a binary cell (a double) holds only rounded.
    qint64 roundedNumbers() const { return m_roundedNumbers; }

    // Every value goes out as text, made by the conversion's rule: a Null is a null text, a date
    // and time "yyyy-MM-dd HH:mm:ss", a number in plain digits where a person would write them.
    static QString textOf(const QVariant& value);
    output::TextOf textOfValues() const override {
        return [](int, const QVariant& value) { return textOf(value); };
    }
    // The values as texts by that rule, through textRow.
    void row(QIODevice& out, const output::OutputRow& cells) override;

  protected:
    const std::vector<Variable>& variables() const { return m_vars; }

    // The text cut to maxChars (counted when cut).
    QString fitted(const QString& text, int maxChars);
    // The single-byte character sets of the formats: Windows-1252; the international set of
    // Lotus worksheets, whose letters are those of code page 850; and the Windows set Quattro
    // Pro notebooks were made for, Windows-1252 before the euro sign, "Ž" and "ž" came into it,
    // without the NUL that would end a label.
    enum class CharacterSet { Windows1252, Lotus, Quattro };
    // The text in that set, cut to maxChars; other characters become "?" (both counted).
    QByteArray singleByte(const QString& text, int maxChars,
                          CharacterSet set = CharacterSet::Windows1252);

    // A value as a number: nothing for Null or an empty text; throws AppError when the text
    // is not a number. `column` names the field in that message.
    std::optional<double> numberOf(const QVariant& value, int column) const;
    // The same as a binary cell holds it; a whole number it holds only rounded is counted.
    std::optional<double> cellNumberOf(const QVariant& value, int column);
    // A number's value as text in fixed notation with the digits it needs ("-12.5", "3").
    std::optional<QString> fixedNumberOf(const QVariant& value, int column) const;

  private:
    std::vector<Variable> m_vars;
    qint64 m_cutCells = 0;
    qint64 m_replacedChars = 0;
    qint64 m_roundedNumbers = 0;
};

}  // namespace convert
