#pragma once

#include <QString>
#include <QStringList>
#include <vector>

// Coded values of the disc: valid values of the coded fields, data symbols, units and
// footnotes.
namespace sample {

struct CodeText {
    QString code;
    QString text;
};

struct ValidValue {
    QString field;  // "geotype", "RACE_GROUP", ...
    QString code;
    QString text;
    QStringList sectors;  // sector columns the value occurs in; empty means every sector
};

const std::vector<ValidValue>& validValues();
// The valid values of one field, in code order.
std::vector<CodeText> validValuesOf(const QString& field);

// The 53 data symbols and their meanings.
const std::vector<CodeText>& symbols();

// Employment-size letter (lower case) for an employment figure.
QString employmentSizeLetter(qint64 employees);

const std::vector<CodeText>& units();

// Footnote ids with their texts, and footnotes of product lines (product code, text).
const std::vector<CodeText>& footnoteIds();
const std::vector<CodeText>& productFootnotes();

// Short texts of one-letter codes shown in cell tips: (field, code, text).
struct ShortText {
    QString field, code, text;
};
std::vector<ShortText> shortTexts();

}  // namespace sample
