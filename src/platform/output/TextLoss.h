#pragma once

#include <QString>
#include <QtGlobal>

// What a format cannot hold of a text, and how the user is told.
namespace output {

// The text with every character that XML 1.0 (and so an HTML page) cannot hold replaced by
// U+FFFD: control characters other than tab, line feed and carriage return, U+FFFE, U+FFFF
// and unpaired surrogates. Adds the number replaced to `replaced`.
QString xmlSafe(const QString& text, qint64& replaced);

// The notice after an output that lost something: "3 cells were longer than the format holds
// and were cut; 1 character that the format cannot hold was written as "?"." Empty when
// nothing was lost.
QString lossNotice(qint64 cut, qint64 replaced, const QString& replacement);

}  // namespace output
