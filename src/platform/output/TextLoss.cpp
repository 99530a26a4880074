/*
 * Replaces the characters XML 1.0 cannot hold, for a QString or for UTF-8 bytes, and builds the
 * English notice that counts what an output cut, replaced or rounded. The byte form scans the
 * bytes first and returns them untouched when nothing needs replacing. It goes through QString
 * only when something does.
 */
#include "platform/output/TextLoss.h"

#include <QLocale>
#include <QStringList>

namespace output {

namespace {

// A character of the Basic Multilingual Plane that XML holds; the others, past it, come as
// surrogate pairs.
bool xmlHolds(char16_t c) {
    // Tab, line feed and carriage return are the only control characters kept. Surrogates
    // (0xD800..0xDFFF) fall outside this range and are judged in pairs by the caller.
    return (c >= 0x20 && c < 0xD800) || c == 0x9 || c == 0xA || c == 0xD ||
           (c >= 0xE000 && c < 0xFFFE);
}

// UTF-8 bytes of characters that XML holds, and nothing else.
bool holdsAsIs(QByteArrayView utf8) {
    // Stays true while every byte is below 0x80, so pure ASCII skips the UTF-8 validity check at
    // the end.
    bool ascii = true;
    for (qsizetype i = 0; i < utf8.size(); ++i) {
        const auto c = static_cast<unsigned char>(utf8[i]);
        if (c < 0x80) {
            if (!xmlHolds(c)) {
                return false;
            }
            continue;
        }
        ascii = false;
        // U+FFFE and U+FFFF: EF BF BE and EF BF BF.
        if (c == 0xEF && i + 2 < utf8.size() && static_cast<unsigned char>(utf8[i + 1]) == 0xBF &&
            (static_cast<unsigned char>(utf8[i + 2]) & 0xFE) == 0xBE) {
            return false;
        }
    }
    // Well-formed UTF-8 has no surrogates and nothing past U+10FFFF.
    return ascii || utf8.isValidUtf8();
}

}  // namespace

QString xmlSafe(const QString& text, qint64& replaced) {
    QString out;
    qsizetype kept = 0;  // text before this is in `out`
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (xmlHolds(c)) {
            continue;
        }
        // A high surrogate followed by a low one is a single character past the plane and is kept
        // whole. A lone surrogate of either kind falls through and is replaced. For example, "a",
        // a lone 0xD800, then "b" replaces index 1 and sets kept to 2.
        if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            ++i;
            continue;
        }
        // Copies the run since the last replacement, then U+FFFD. `out` is only built once the
        // first bad character is found.
        out.append(QStringView(text).sliced(kept, i - kept)).append(QChar::ReplacementCharacter);
        ++replaced;
        kept = i + 1;
    }
    // Nothing was replaced, so the caller's string is returned with no copy.
    if (kept == 0) {
        return text;
    }
    return out.append(QStringView(text).sliced(kept));
}

QByteArrayView xmlSafe(QByteArrayView utf8, QByteArray& changed, qint64& replaced) {
    if (holdsAsIs(utf8)) {
        return utf8;
    }
    // The returned view points into `changed`, which must outlive every use of the view.
    changed = xmlSafe(QString::fromUtf8(utf8), replaced).toUtf8();
    return changed;
}

QString lossNotice(qint64 cut, qint64 replaced, const QString& replacement, qint64 rounded) {
    // Counts are formatted in English with group separators, e.g. 12345 as "12,345", to match the
    // English wording.
    const QLocale english(QLocale::English);
    QStringList parts;
    if (cut > 0) {
        parts << (cut == 1
                      ? QStringLiteral("1 cell was longer than the format holds and was cut")
                      : QStringLiteral("%1 cells were longer than the format holds and were cut")
                            .arg(english.toString(cut)));
    }
    if (replaced > 0) {
        parts << (replaced == 1
                      ? QStringLiteral("1 character that the format cannot hold was written as "
                                       "\"%1\"")
                            .arg(replacement)
                      : QStringLiteral("%1 characters that the format cannot hold were written "
                                       "as \"%2\"")
                            .arg(english.toString(replaced), replacement));
    }
    if (rounded > 0) {
        parts << (rounded == 1
                      ? QStringLiteral("1 number that the format cannot hold exactly was rounded")
                      : QStringLiteral("%1 numbers that the format cannot hold exactly were "
                                       "rounded")
                            .arg(english.toString(rounded)));
    }
    // Parts are joined with "; " and end with one full stop. With no losses the result is a null
    // string.
    return parts.isEmpty() ? QString() : parts.join(QStringLiteral("; ")) + QLatin1Char('.');
}

}  // namespace output
