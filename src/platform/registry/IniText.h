#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>
#include <utility>

// The text form of one application's settings file: "[section]" lines followed by
// "key=value" lines. Section names, keys and values are escaped so that any text comes back
// exactly as saved; the file itself stays plain ASCII. Names compare without regard to
// letter case, as the settings store of the original platform did, and keep the spelling
// they were first saved with.
namespace registry {

using Entry = std::pair<QString, QString>;  // key, value

struct IniSection {
    QString name;
    QList<Entry> entries;  // in stored order
};

class IniDocument {
  public:
    // Whatever lines parse; anything else (junk, binary, keys before any section) is skipped.
    static IniDocument parse(const QByteArray& text);
    QByteArray serialize() const;

    std::optional<QString> value(const QString& section, const QString& key) const;
    QList<Entry> entries(const QString& section) const;
    void setValue(const QString& section, const QString& key, const QString& value);
    bool removeKey(const QString& section, const QString& key);  // false when absent
    bool removeSection(const QString& section);                  // false when absent

  private:
    IniSection* find(const QString& section);
    const IniSection* find(const QString& section) const;

    QList<IniSection> m_sections;
};

// The escaped file form of a name or value, and back: "%" and two hex digits for each UTF-8
// byte of a character that means something in the file, a control or non-ASCII character,
// or a blank at either end. Backslashes stay as they are, so paths read naturally; a "%"
// without two hex digits after it stays as typed. Bytes that are not UTF-8 (a path written
// by another program in Latin-1) are kept: each reads as one character U+DC80..U+DCFF and is
// written back as the same byte.
QString escapeIni(const QString& text);
QString unescapeIni(const QString& text);

}  // namespace registry
