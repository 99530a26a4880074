#include "core/PageText.h"

#include <QRegularExpression>
#include <QStringDecoder>
#include <optional>

namespace {

QString fromWindows1252(const QByteArray& bytes) {
    QStringDecoder decoder("Windows-1252");
    return decoder.isValid() ? QString(decoder.decode(bytes)) : QString::fromLatin1(bytes);
}

// The code page a meta tag of the head names ("charset=windows-1252"), if any.
std::optional<QString> declaredCharset(const QByteArray& bytes) {
    // The declaration sits in the head; its first 4 KiB hold it.
    static const QRegularExpression meta(
        QStringLiteral("<meta[^>]*charset\\s*=\\s*[\"']?\\s*([A-Za-z0-9._:-]+)"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = meta.match(QString::fromLatin1(bytes.left(4096)));
    if (!match.hasMatch()) {
        return std::nullopt;
    }
    return match.captured(1);
}

}  // namespace

QString PlainFileText(const QByteArray& bytes) {
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8.decode(bytes);
    return utf8.hasError() ? fromWindows1252(bytes) : text;
}

QString PageText(const QByteArray& bytes) {
    if (const std::optional<QStringConverter::Encoding> marked =
            QStringConverter::encodingForData(bytes)) {
        QStringDecoder decoder(*marked);
        return decoder.decode(bytes);
    }
    if (const std::optional<QString> name = declaredCharset(bytes)) {
        // Browsers read Latin-1 and ASCII labels as Windows-1252, which contains both.
        static const QRegularExpression latin(
            QStringLiteral("^(iso-?8859-1|latin-?1|l1|us-ascii|ascii|cp1252)$"),
            QRegularExpression::CaseInsensitiveOption);
        if (latin.match(*name).hasMatch()) {
            return fromWindows1252(bytes);
        }
        QStringDecoder decoder(name->toLatin1().constData());
        if (decoder.isValid()) {
            return decoder.decode(bytes);
        }
    }
    return PlainFileText(bytes);
}
