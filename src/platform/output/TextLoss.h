#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QtGlobal>

#include "platform/base/AppendBytes.h"

// What a format cannot hold of a text, and how the user is told.
namespace output {

// The text with every character that XML 1.0 (and so an HTML page) cannot hold replaced by
// U+FFFD: control characters other than tab, line feed and carriage return, U+FFFE, U+FFFF
// and unpaired surrogates. Adds the number replaced to `replaced`. The text itself, not a copy,
// when it holds none.
QString xmlSafe(const QString& text, qint64& replaced);
// The same of UTF-8 bytes: the bytes themselves when they need no change, else the changed text
// (kept in `changed`). Bytes that are not UTF-8 read as QString::fromUtf8 reads them.
QByteArrayView xmlSafe(QByteArrayView utf8, QByteArray& changed, qint64& replaced);

// The notice after an output that lost something: "3 cells were longer than the format holds
// and were cut; 1 character that the format cannot hold was written as "?"; 2 numbers that the
// format cannot hold exactly were rounded." Empty when nothing was lost.
QString lossNotice(qint64 cut, qint64 replaced, const QString& replacement, qint64 rounded = 0);

// The reference of a character that is markup in HTML and XML alike (& < > "), null for others.
constexpr const char* markupReference(char c) {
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

// Appends the text with every character that `reference` names written as that reference;
// runs of other characters are appended whole. `reference(c, next)` (next is the character
// after c, or '\0' at the end) returns the reference of c, or null to keep it.
template <typename Reference>
void appendWithReferences(QByteArray& to, QByteArrayView text, Reference reference) {
    qsizetype plain = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (const char* written = reference(text[i], i + 1 < text.size() ? text[i + 1] : '\0')) {
            appendBytes(to, text.sliced(plain, i - plain));
            appendBytes(to, written);
            plain = i + 1;
        }
    }
    appendBytes(to, text.sliced(plain));
}

// Appends a text as the character data of an XML file or HTML page: what they cannot hold as
// U+FFFD, counted in `replaced` (see xmlSafe), the rest with the references `reference` names
// (see appendWithReferences). From UTF-8 bytes or from a string.
template <typename Reference>
void appendMarkupText(QByteArray& to, QByteArrayView utf8, qint64& replaced, Reference reference) {
    QByteArray changed;
    appendWithReferences(to, xmlSafe(utf8, changed, replaced), reference);
}

template <typename Reference>
void appendMarkupText(QByteArray& to, const QString& text, qint64& replaced, Reference reference) {
    appendWithReferences(to, xmlSafe(text, replaced).toUtf8(), reference);
}

}  // namespace output
