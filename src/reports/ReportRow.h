#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QVariant>

namespace db {
class Command;
class RowWalk;
}  // namespace db

// The text a source cell reads as (its field's value as text; empty for Null), as UTF-8: the
// stored bytes when the field is text, else converted into `buffer`.
QByteArrayView CellText(const db::RowWalk& walk, int column, QByteArray& buffer);

// One report row bound column by column into the prepared insert, without a QVariant a cell;
// write() inserts it and starts the next row.
class ReportRow {
  public:
    explicit ReportRow(db::Command& insert) : m_insert(insert) {}

    void text(QByteArrayView utf8);
    void null();
    // A value as a QVariant binds it (Null for an invalid one).
    void value(const QVariant& value);
    // A source cell as its field reads it: Null, the stored text, or the field's value.
    void cell(const db::RowWalk& walk, int column);
    // The text, or Null when there is none.
    void textOrNull(const QByteArray* utf8) { utf8 ? text(*utf8) : null(); }

    void write();

  private:
    db::Command& m_insert;
    int m_column = 0;
};
