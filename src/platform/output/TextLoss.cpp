#include "platform/output/TextLoss.h"

#include <QLocale>
#include <QStringList>

namespace output {

namespace {

bool xmlHolds(char32_t c) {
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c < 0xD800) ||
           (c >= 0xE000 && c < 0xFFFE) || (c >= 0x10000 && c <= 0x10FFFF);
}

}  // namespace

QString xmlSafe(const QString& text, qint64& replaced) {
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            out += c;
            out += text[++i];
        } else if (xmlHolds(c.unicode()) && !c.isSurrogate()) {
            out += c;
        } else {
            out += QChar::ReplacementCharacter;
            ++replaced;
        }
    }
    return out;
}

QString lossNotice(qint64 cut, qint64 replaced, const QString& replacement) {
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
    return parts.isEmpty() ? QString() : parts.join(QStringLiteral("; ")) + QLatin1Char('.');
}

}  // namespace output
