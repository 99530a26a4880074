#include "pageview/RtfText.h"

#include <QStringDecoder>
#include <optional>
#include <vector>

namespace {

// Groups whose text is never shown.
bool isHiddenDestination(const QByteArray& word) {
    // Matching is on the whole control word, so "\info" hides its group while a longer word
    // starting with those letters does not.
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
    // One static decoder serves every call; when Windows-1252 is unavailable, each byte is read as
    // Latin-1 instead.
    static QStringDecoder decoder("Windows-1252");
    const QByteArray one(1, byte);
    QString text = decoder.isValid() ? decoder.decode(one) : QString::fromLatin1(one);
    return text;
}

}  // namespace

bool IsRichText(const QByteArray& data) {
    // The check is case-sensitive and allows nothing, not even whitespace, before "{\rtf".
    return data.startsWith("{\\rtf");
}

namespace {

bool isLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// A one-pass reader of the text a rich-text file shows: groups, control symbols and words.
class RtfReader {
  public:
    explicit RtfReader(const QByteArray& data) : data_(data) {}

    QString read() {
        while (i_ < data_.size()) {
            const char c = data_[i_++];
            if (c == '{') {
                groups_.push_back(groups_.back());
            } else if (c == '}') {
                if (groups_.size() > 1) {
                    groups_.pop_back();
                }
            } else if (c == '\\') {
                readControl();
            } else if (c != '\r' && c != '\n') {
                putFallback(fromCodePage(c));
            }
        }
        return out_;
    }

  private:
    struct Group {
        bool hidden = false;
        int skipAfterUnicode = 1;
    };

    void put(const QString& text) {
        if (!groups_.back().hidden) {
            out_ += text;
        }
    }

    // A character that a preceding \uN may have announced as its fallback.
    void putFallback(const QString& text) {
        if (pendingSkip_ > 0) {
            --pendingSkip_;
        } else {
            put(text);
        }
    }

    void readControl() {
        if (i_ >= data_.size()) {
            return;
        }
        const char s = data_[i_];
        if (isLetter(s)) {
            readWord();
            return;
        }
        ++i_;
        if (s == '\\' || s == '{' || s == '}') {
            put(QString(QLatin1Char(s)));
        } else if (s == '\'') {
            bool ok = false;
            // Two hex digits follow: "\'e9" reads byte 0xE9 through Windows-1252. The two
            // characters are consumed even when they are not hex, and an escaped byte can also use
            // up one pending fallback.
            const int value = data_.mid(i_, 2).toInt(&ok, 16);
            i_ += 2;
            if (pendingSkip_ > 0) {
                --pendingSkip_;
            } else if (ok) {
                put(fromCodePage(static_cast<char>(value)));
            }
        } else if (s == '*') {
            // "\*" hides the current group whatever destination follows it.
            groups_.back().hidden = true;
        } else if (s == '~') {
            put(QString(QChar(0x00A0)));
        } else if (s == '\r' || s == '\n') {
            // A backslash before a line break acts as a paragraph break.
            put(QStringLiteral("\n"));
        }
        // other control symbols ("\-", "\_", "\|") carry no text of their own
    }

    void readWord() {
        const qsizetype start = i_;
        while (i_ < data_.size() && isLetter(data_[i_])) {
            ++i_;
        }
        const QByteArray word = data_.mid(start, i_ - start);
        const qsizetype numberStart = i_;
        // The parameter may be negative; a lone "-" does not count as a number.
        if (i_ < data_.size() && data_[i_] == '-') {
            ++i_;
        }
        while (i_ < data_.size() && data_[i_] >= '0' && data_[i_] <= '9') {
            ++i_;
        }
        const QByteArray numberText = data_.mid(numberStart, i_ - numberStart);
        const bool hasNumber = !numberText.isEmpty() && numberText != "-";
        // Only a single space is consumed as the delimiter; any other character is read normally.
        if (i_ < data_.size() && data_[i_] == ' ') {
            ++i_;  // the delimiter belongs to the word
        }
        applyWord(word, hasNumber ? std::optional<int>(numberText.toInt()) : std::nullopt);
    }

    void applyWord(const QByteArray& word, std::optional<int> number) {
        if (isHiddenDestination(word)) {
            groups_.back().hidden = true;
        } else if (word == "par" || word == "line" || word == "row") {
            put(QStringLiteral("\n"));
        } else if (word == "tab" || word == "cell") {
            put(QStringLiteral("\t"));
        } else if (word == "uc" && number) {
            groups_.back().skipAfterUnicode = *number;
        } else if (word == "u" && number) {
            put(QString(QChar(static_cast<char16_t>(*number < 0 ? *number + 65536 : *number))));
            pendingSkip_ = groups_.back().skipAfterUnicode;
        } else if (word == "emdash") {
            put(QString(QChar(0x2014)));
        } else if (word == "endash") {
            put(QString(QChar(0x2013)));
        } else if (word == "bullet") {
            put(QString(QChar(0x2022)));
        }
    }

    const QByteArray& data_;
    qsizetype i_ = 0;
    // Reading starts with one default group, which stays at the bottom of the stack.
    std::vector<Group> groups_{Group{}};
    QString out_;
    int pendingSkip_ = 0;  // fallback characters still to drop after a \uN
};

}  // namespace

QString RichTextToPlain(const QByteArray& data) {
    return RtfReader(data).read();
}
