/*
 * Reads and writes the settings file text. Lines are decoded so that bytes outside valid UTF-8
 * survive as escape characters, and names and values are percent-escaped so any text round-trips.
 * IniDocument keeps sections and entries in stored order and finds them by case-insensitive
 * comparison. setValue replaces the value of the first matching entry in place, so the key keeps
 * its first spelling.
 */
#include "platform/registry/IniText.h"

#include <algorithm>

namespace registry {

namespace {

bool sameName(const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// Characters that mean something in the file: separators, comment starts, section brackets,
// and the escape character itself.
bool isSyntax(QChar c) {
    // '%' is here so that a literal percent sign is itself escaped and is never mistaken for an
    // escape when read back.
    return c == u'%' || c == u'=' || c == u';' || c == u'#' || c == u'[' || c == u']';
}

int hexValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    // The -1 lets unescapeIni keep a '%' that is not followed by two hex digits as plain text.
    return -1;
}

// A byte that is not part of valid UTF-8 is kept as the lone surrogate U+DC80..U+DCFF, so a
// file written by another program (a Latin-1 path) comes back byte for byte when saved.
constexpr char16_t kByteEscape = 0xDC00;

bool isEscapedByte(QChar c) {
    // Only 0xDC80..0xDCFF count, because decodeKeepingBytes escapes only bytes of 0x80 and above;
    // lower bytes are always ASCII.
    return c.unicode() >= kByteEscape + 0x80 && c.unicode() <= kByteEscape + 0xFF;
}

// Length of the valid UTF-8 sequence at `i`, 0 when the byte there starts none.
qsizetype utf8SequenceAt(const QByteArray& in, qsizetype i) {
    const auto byte = [&](qsizetype k) { return static_cast<uchar>(in[k]); };
    const uchar lead = byte(i);
    qsizetype length = 0;
    // Narrowed below for some leads to reject overlong forms (E0 needs A0..BF, F0 needs 90..BF),
    // surrogates (ED needs 80..9F) and code points past U+10FFFF (F4 needs 80..8F).
    uchar low = 0x80, high = 0xBF;  // range of the second byte
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        low = lead == 0xE0 ? 0xA0 : 0x80;
        high = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
    }
    // Leads C0, C1 and F5..FF leave length 0. A sequence cut short by the end of the input also
    // returns 0, so its bytes are then escaped one by one.
    if (length == 0 || i + length > in.size() || byte(i + 1) < low || byte(i + 1) > high) {
        return 0;
    }
    for (qsizetype k = i + 2; k < i + length; ++k) {
        if ((byte(k) & 0xC0) != 0x80) {
            return 0;
        }
    }
    return length;
}

// UTF-8 text with every byte outside a valid sequence kept as its escape character.
QString decodeKeepingBytes(const QByteArray& in) {
    QString out;
    out.reserve(in.size());
    for (qsizetype i = 0; i < in.size();) {
        const auto lead = static_cast<uchar>(in[i]);
        if (lead < 0x80) {
            out += QChar(lead);
            ++i;
        } else if (const qsizetype length = utf8SequenceAt(in, i)) {
            out += QString::fromUtf8(in.constData() + i, length);
            i += length;
        } else {
            // For example, a Latin-1 byte 0xE9 followed by ASCII fails the second-byte check and
            // becomes U+DCE9.
            out += QChar(static_cast<char16_t>(kByteEscape + lead));
            ++i;
        }
    }
    return out;
}

// The other way: UTF-8, with each kept byte written as itself.
QByteArray encodeKeepingBytes(QStringView text) {
    QByteArray out;
    out.reserve(text.size());
    qsizetype from = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (isEscapedByte(text[i])) {
            // Runs of ordinary characters are converted with toUtf8 in one piece; only escape
            // characters become raw bytes.
            out += text.mid(from, i - from).toUtf8();
            // U+DCE9 minus 0xDC00 gives back the byte 0xE9.
            out += static_cast<char>(text[i].unicode() - kByteEscape);
            from = i + 1;
        }
    }
    out += text.mid(from).toUtf8();
    return out;
}

void appendEncoded(QString& out, QStringView chars) {
    for (const char byte : encodeKeepingBytes(chars)) {
        // Each byte becomes "%" and two upper-case hex digits. For example, "é" (C3 A9) becomes
        // "%C3%A9", and a kept byte U+DCE9 becomes "%E9".
        out +=
            QStringLiteral("%%1").arg(static_cast<uchar>(byte), 2, 16, QLatin1Char('0')).toUpper();
    }
}

}  // namespace

QString escapeIni(const QString& text) {
    // Blanks at either end would be trimmed when read back, so those are encoded too.
    qsizetype lead = 0;
    // For "  a b " lead is 2 and trail is 5, so the three outer blanks become "%20" and the blank
    // between a and b stays. An all-blank text gives lead = size, so every blank is encoded.
    while (lead < text.size() && text[lead] == u' ') {
        ++lead;
    }
    qsizetype trail = text.size();
    while (trail > lead && text[trail - 1] == u' ') {
        --trail;
    }

    QString out;
    out.reserve(text.size() + 8);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        // A surrogate pair is encoded as one character so that its four UTF-8 bytes come out
        // right. A kept byte U+DC80..U+DCFF goes through the next branch and is written as the %XX
        // of that byte.
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            appendEncoded(out, QStringView(text).mid(i, 2));
            ++i;
        } else if ((c == u' ' && (i < lead || i >= trail)) || isSyntax(c) || c.unicode() < 0x20 ||
                   c.unicode() >= 0x7f) {
            appendEncoded(out, QStringView(text).mid(i, 1));
        } else {
            out += c;
        }
    }
    return out;
}

QString unescapeIni(const QString& text) {
    // The text is first turned back into bytes, kept bytes included. The "%XX" escapes then
    // rebuild raw bytes, which are decoded together at the end, so a multi-byte character spread
    // over several escapes becomes whole only then.
    const QByteArray in = encodeKeepingBytes(text);
    QByteArray out;
    out.reserve(in.size());
    for (qsizetype i = 0; i < in.size(); ++i) {
        // The test i + 2 < size makes sure both hex digits exist. A "%4" at the end or a "%G1"
        // stays as typed.
        const int high = in[i] == '%' && i + 2 < in.size() ? hexValue(in[i + 1]) : -1;
        const int low = high >= 0 ? hexValue(in[i + 2]) : -1;
        if (low >= 0) {
            out += static_cast<char>(high * 16 + low);
            i += 2;
        } else {
            out += in[i];
        }
    }
    // Bytes that form no valid UTF-8 come back as escape characters, so an escaped Latin-1 byte
    // returns as the same U+DC80..U+DCFF character that escapeIni started from.
    return decodeKeepingBytes(out);
}

IniDocument IniDocument::parse(const QByteArray& text) {
    IniDocument doc;
    bool inSection = false;
    QString section;
    // Editors on the original platform start a file with a byte-order mark.
    const QByteArray body = text.startsWith("\xEF\xBB\xBF") ? text.mid(3) : text;
    // Lines split on '\n' only; a '\r' before it is removed by trimmed(), along with the other
    // surrounding blanks.
    for (const QByteArray& rawLine : body.split('\n')) {
        const QString line = decodeKeepingBytes(rawLine).trimmed();
        if (line.isEmpty() || line.startsWith(u';') || line.startsWith(u'#')) {
            continue;
        }
        if (line.startsWith(u'[')) {
            // A broken header ends the section before it, so its keys are not misfiled.
            const qsizetype close = line.indexOf(u']', 1);
            // A header with no ']' or with an empty name gives an empty section, and inSection
            // then drops keys until the next good header. The name is unescaped, so "[a%5Db]"
            // names "a]b".
            section = close > 0 ? unescapeIni(line.mid(1, close - 1)) : QString();
            inSection = !section.isEmpty();
            continue;
        }
        const qsizetype eq = line.indexOf(u'=');
        // Skips lines with no '=' and lines whose key is empty. The first '=' always splits,
        // because escapeIni writes every '=' in a key as %3D.
        if (!inSection || eq <= 0) {
            continue;
        }
        // Trimmed before unescaping, so blanks written as %20 survive while bare blanks around '='
        // do not.
        const QString key = unescapeIni(line.left(eq).trimmed());
        if (!key.isEmpty()) {
            // Through setValue, a key repeated in the file overwrites the earlier value, and a
            // section header repeated later merges into the first one.
            doc.setValue(section, key, unescapeIni(line.mid(eq + 1).trimmed()));
        }
    }
    return doc;
}

QByteArray IniDocument::serialize() const {
    QString out;
    for (const IniSection& s : m_sections) {
        // A section left with no entries is not written. A blank line separates each section from
        // the one before.
        if (s.entries.isEmpty()) {
            continue;
        }
        if (!out.isEmpty()) {
            out += u'\n';
        }
        out += u'[' + escapeIni(s.name) + QLatin1String("]\n");
        for (const Entry& e : s.entries) {
            out += escapeIni(e.first) + u'=' + escapeIni(e.second) + u'\n';
        }
    }
    // escapeIni leaves only ASCII in `out`, so the UTF-8 conversion writes it byte for byte.
    return out.toUtf8();
}

std::optional<QString> IniDocument::value(const QString& section, const QString& key) const {
    if (const IniSection* s = find(section)) {
        for (const Entry& e : s->entries) {
            if (sameName(e.first, key)) {
                return e.second;
            }
        }
    }
    return std::nullopt;
}

QList<Entry> IniDocument::entries(const QString& section) const {
    const IniSection* s = find(section);
    return s ? s->entries : QList<Entry>();
}

void IniDocument::setValue(const QString& section, const QString& key, const QString& value) {
    IniSection* s = find(section);
    if (!s) {
        // New sections go at the end. The pointer is taken only after the append, because it
        // points into m_sections.
        m_sections.append(IniSection{section, {}});
        s = &m_sections.last();
    }
    for (Entry& e : s->entries) {
        if (sameName(e.first, key)) {
            e.second = value;
            return;
        }
    }
    s->entries.append(Entry{key, value});
}

bool IniDocument::removeKey(const QString& section, const QString& key) {
    IniSection* s = find(section);
    if (!s) {
        return false;
    }
    const auto removed =
        s->entries.removeIf([&](const Entry& e) { return sameName(e.first, key); });
    // Removing a section's last key removes the section itself, so no empty header is left in the
    // document.
    if (s->entries.isEmpty()) {
        removeSection(section);
    }
    return removed > 0;
}

bool IniDocument::removeSection(const QString& section) {
    // Every section whose name matches, in any letter case, is removed; the result is false when
    // none matched.
    return m_sections.removeIf([&](const IniSection& s) { return sameName(s.name, section); }) > 0;
}

IniSection* IniDocument::find(const QString& section) {
    auto it = std::find_if(m_sections.begin(), m_sections.end(),
                           [&](const IniSection& s) { return sameName(s.name, section); });
    // The pointer refers into m_sections and is valid only until the list is next changed.
    return it == m_sections.end() ? nullptr : &*it;
}

const IniSection* IniDocument::find(const QString& section) const {
    auto it = std::find_if(m_sections.cbegin(), m_sections.cend(),
                           [&](const IniSection& s) { return sameName(s.name, section); });
    return it == m_sections.cend() ? nullptr : &*it;
}

}  // namespace registry
