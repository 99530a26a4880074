#pragma once

#include <QByteArray>
#include <QByteArrayView>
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

// The reference of a character that is markup in HTML and XML alike (& < > "), null for others.
inline const char* markupReference(char c) {
    switch (c) {
        case '&':
            return "&amp;";
        case '<':
            return "&lt;";
        case '>':
            return "&gt;";
        case '"':
            return "&quot;";
        default:
            return nullptr;
    }
}

// Appends the text with every character that `reference` names (a char -> const char*, null for
// the others) written as that reference; runs of other characters are appended whole.
template <typename Reference>
void appendWithReferences(QByteArray& to, QByteArrayView text, Reference reference) {
    qsizetype plain = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (const char* written = reference(text[i])) {
            to.append(text.sliced(plain, i - plain)).append(written);
            plain = i + 1;
        }
    }
    to.append(text.sliced(plain));
}

}  // namespace output
