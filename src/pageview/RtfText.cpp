#include "pageview/RtfText.h"

#include <QStringDecoder>
#include <vector>

namespace {

// Groups whose text is never shown.
bool isHiddenDestination(const QByteArray& word) {
    static const char* const hidden[] = {"fonttbl",   "colortbl",  "stylesheet",
                                         "info",      "pict",      "header",
                                         "footer",    "listtable", "listoverridetable",
                                         "generator", "themedata", "latentstyles",
                                         "datastore", "xmlnstbl",  "rsidtbl"};
    for (const char* name : hidden) {
        if (word == name) {
            return true;
        }
    }
    return false;
}

QString fromCodePage(char byte) {
    static QStringDecoder decoder("Windows-1252");
    const QByteArray one(1, byte);
    QString text = decoder.isValid() ? decoder.decode(one) : QString::fromLatin1(one);
    return text;
}

}  // namespace

bool IsRichText(const QByteArray& data) {
    return data.startsWith("{\\rtf");
}

QString RichTextToPlain(const QByteArray& data) {
    struct Group {
        bool hidden = false;
        int skipAfterUnicode = 1;
    };
    std::vector<Group> groups{Group{}};
    QString out;
    int pendingSkip = 0;  // fallback characters still to drop after a \uN
    const qsizetype n = data.size();
    qsizetype i = 0;
    auto put = [&](const QString& text) {
        if (!groups.back().hidden) {
            out += text;
        }
    };
    while (i < n) {
        const char c = data[i];
        if (c == '{') {
            groups.push_back(groups.back());
            ++i;
            continue;
        }
        if (c == '}') {
            if (groups.size() > 1) {
                groups.pop_back();
            }
            ++i;
            continue;
        }
        if (c == '\r' || c == '\n') {
            ++i;
            continue;
        }
        if (c != '\\') {
            if (pendingSkip > 0) {
                --pendingSkip;
            } else {
                put(fromCodePage(c));
            }
            ++i;
            continue;
        }
        // A control symbol or word.
        ++i;
        if (i >= n) {
            break;
        }
        const char s = data[i];
        if (s == '\\' || s == '{' || s == '}') {
            put(QString(QLatin1Char(s)));
            ++i;
            continue;
        }
        if (s == '\'') {
            const QByteArray hex = data.mid(i + 1, 2);
            bool ok = false;
            const int value = hex.toInt(&ok, 16);
            i += 3;
            if (pendingSkip > 0) {
                --pendingSkip;
            } else if (ok) {
                put(fromCodePage(static_cast<char>(value)));
            }
            continue;
        }
        if (s == '*') {
            groups.back().hidden = true;
            ++i;
            continue;
        }
        if (s == '~') {
            put(QString(QChar(0x00A0)));
            ++i;
            continue;
        }
        if (s == '\r' || s == '\n') {
            put(QStringLiteral("\n"));
            ++i;
            continue;
        }
        if (!((s >= 'a' && s <= 'z') || (s >= 'A' && s <= 'Z'))) {
            ++i;  // other control symbols ("\-", "\_", "\|") carry no text of their own
            continue;
        }
        qsizetype start = i;
        while (i < n &&
               ((data[i] >= 'a' && data[i] <= 'z') || (data[i] >= 'A' && data[i] <= 'Z'))) {
            ++i;
        }
        const QByteArray word = data.mid(start, i - start);
        qsizetype numberStart = i;
        if (i < n && data[i] == '-') {
            ++i;
        }
        while (i < n && data[i] >= '0' && data[i] <= '9') {
            ++i;
        }
        const QByteArray numberText = data.mid(numberStart, i - numberStart);
        const bool hasNumber = !numberText.isEmpty() && numberText != "-";
        const int number = hasNumber ? numberText.toInt() : 0;
        if (i < n && data[i] == ' ') {
            ++i;  // the delimiter belongs to the word
        }
        if (isHiddenDestination(word)) {
            groups.back().hidden = true;
        } else if (word == "par" || word == "line" || word == "row") {
            put(QStringLiteral("\n"));
        } else if (word == "tab" || word == "cell") {
            put(QStringLiteral("\t"));
        } else if (word == "uc" && hasNumber) {
            groups.back().skipAfterUnicode = number;
        } else if (word == "u" && hasNumber) {
            put(QString(QChar(static_cast<char16_t>(number < 0 ? number + 65536 : number))));
            pendingSkip = groups.back().skipAfterUnicode;
        } else if (word == "emdash") {
            put(QString(QChar(0x2014)));
        } else if (word == "endash") {
            put(QString(QChar(0x2013)));
        } else if (word == "bullet") {
            put(QString(QChar(0x2022)));
        }
    }
    return out;
}
