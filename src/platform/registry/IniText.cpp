#include "platform/registry/IniText.h"

#include <algorithm>

namespace registry {

namespace {

bool sameName(const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// Characters that mean something in the file: separators, comment starts, section brackets.
bool isSyntax(QChar c) {
    return c == u'=' || c == u';' || c == u'#' || c == u'[' || c == u']';
}

int hexValue(QChar c) {
    if (c >= u'0' && c <= u'9') {
        return c.unicode() - u'0';
    }
    if (c >= u'a' && c <= u'f') {
        return c.unicode() - u'a' + 10;
    }
    if (c >= u'A' && c <= u'F') {
        return c.unicode() - u'A' + 10;
    }
    return -1;
}

// Position of the first `target` that is not escaped by a backslash, from `from`; -1 if none.
qsizetype findUnescaped(const QString& line, QChar target, qsizetype from = 0) {
    for (qsizetype i = from; i < line.size(); ++i) {
        if (line[i] == u'\\') {
            ++i;
        } else if (line[i] == target) {
            return i;
        }
    }
    return -1;
}

}  // namespace

QString escapeIni(const QString& text) {
    // Blanks at either end would be trimmed when read back, so those are escaped too.
    qsizetype lead = 0;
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
        if (c == u' ' && (i < lead || i >= trail)) {
            out += QLatin1String("\\s");
        } else if (c == u'\\') {
            out += QLatin1String("\\\\");
        } else if (c == u'\n') {
            out += QLatin1String("\\n");
        } else if (c == u'\r') {
            out += QLatin1String("\\r");
        } else if (c == u'\t') {
            out += QLatin1String("\\t");
        } else if (isSyntax(c)) {
            out += u'\\';
            out += c;
        } else if (c.unicode() < 0x20 || c.unicode() >= 0x7f) {
            out += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
        } else {
            out += c;
        }
    }
    return out;
}

QString unescapeIni(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c != u'\\' || i + 1 >= text.size()) {
            out += c;
            continue;
        }
        const QChar next = text[i + 1];
        if (next == u'\\') {
            out += u'\\';
        } else if (next == u'n') {
            out += u'\n';
        } else if (next == u'r') {
            out += u'\r';
        } else if (next == u't') {
            out += u'\t';
        } else if (next == u's') {
            out += u' ';
        } else if (isSyntax(next)) {
            out += next;
        } else if (next == u'u' && i + 5 < text.size()) {
            int code = 0;
            bool ok = true;
            for (qsizetype k = i + 2; k < i + 6; ++k) {
                const int h = hexValue(text[k]);
                ok = ok && h >= 0;
                code = code * 16 + h;
            }
            if (!ok) {
                out += c;  // not an escape after all: keep the backslash, read on
                continue;
            }
            out += QChar(static_cast<char16_t>(code));
            i += 5;
            continue;
        } else {
            out += c;
            continue;
        }
        ++i;
    }
    return out;
}

IniDocument IniDocument::parse(const QByteArray& text) {
    IniDocument doc;
    bool inSection = false;
    QString section;
    // Editors on the original platform start a file with a byte-order mark.
    const QByteArray body = text.startsWith("\xEF\xBB\xBF") ? text.mid(3) : text;
    for (const QByteArray& rawLine : body.split('\n')) {
        const QString line = QString::fromUtf8(rawLine).trimmed();
        if (line.isEmpty() || line.startsWith(u';') || line.startsWith(u'#')) {
            continue;
        }
        if (line.startsWith(u'[')) {
            // A broken header ends the section before it, so its keys are not misfiled.
            const qsizetype close = findUnescaped(line, u']', 1);
            section = close > 0 ? unescapeIni(line.mid(1, close - 1)) : QString();
            inSection = !section.isEmpty();
            continue;
        }
        const qsizetype eq = findUnescaped(line, u'=');
        if (!inSection || eq <= 0) {
            continue;
        }
        const QString key = unescapeIni(line.left(eq).trimmed());
        if (!key.isEmpty()) {
            doc.setValue(section, key, unescapeIni(line.mid(eq + 1).trimmed()));
        }
    }
    return doc;
}

QByteArray IniDocument::serialize() const {
    QString out;
    for (const IniSection& s : m_sections) {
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
    if (s->entries.isEmpty()) {
        removeSection(section);
    }
    return removed > 0;
}

bool IniDocument::removeSection(const QString& section) {
    return m_sections.removeIf([&](const IniSection& s) { return sameName(s.name, section); }) > 0;
}

IniSection* IniDocument::find(const QString& section) {
    auto it = std::find_if(m_sections.begin(), m_sections.end(),
                           [&](const IniSection& s) { return sameName(s.name, section); });
    return it == m_sections.end() ? nullptr : &*it;
}

const IniSection* IniDocument::find(const QString& section) const {
    auto it = std::find_if(m_sections.cbegin(), m_sections.cend(),
                           [&](const IniSection& s) { return sameName(s.name, section); });
    return it == m_sections.cend() ? nullptr : &*it;
}

}  // namespace registry
