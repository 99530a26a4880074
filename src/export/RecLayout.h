#pragma once

#include <QByteArray>
#include <QString>
#include <functional>

// The record-layout file that may accompany a save: a heading, an empty line, then one line
// per saved column with its name, type text and size, fields separated by TAB, lines ended by
// CR LF.
namespace saveas {

// The type text of a field type code of the database layer ("dbLong" for a 32-bit integer);
// "UNKNOWN" for a type a Jet field has no text for.
QString FieldType(int typeCode);

class RecLayout {
  public:
    RecLayout();
    // A line: the name padded to 60 (a longer name is written whole), the type text padded
    // to 15, the size.
    void addField(const QString& name, const QString& typeText, const QString& size);
    // The line of a column made for an unbound grid column: its type text is 12 wide.
    void addUnboundColumn(const QString& name, const QString& size);
    const QByteArray& bytes() const { return m_bytes; }
    // Writes the file at `path` (a Windows or host path), replacing an older one only once it
    // is complete and on the disk; throws AppError. The wait for the disk runs on a thread of its
    // own when `waiting` is given, called meanwhile on this thread (the window's events).
    void write(const QString& path, const std::function<void()>& waiting = {}) const;

  private:
    void addLine(const QString& name, const QString& typeField, const QString& size);
    QByteArray m_bytes;
};

}  // namespace saveas
