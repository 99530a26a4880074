#pragma once

#include <QVariantList>
#include <memory>
#include <vector>

#include "platform/db/QueryShape.h"
#include "platform/db/Session.h"

// The rows of a forward-only recordset: one statement stepped in order, holding only the
// current row. Its read ends (and its lock on the file with it) at the last row. A cell becomes
// a QVariant only when value() asks for it, so a reader by type (RowWalk) pays for none.
namespace db::detail {

class Stream {
  public:
    // `parameters` bind to the statement's "?" in order and hold for every restart.
    Stream(std::shared_ptr<Session> session, const QString& sqliteStatement,
           const QVariantList& parameters = {});

    const std::vector<FieldInfo>& fields() const { return m_fields; }
    bool isEmpty() const { return m_empty; }
    bool atEnd() const { return m_atEnd; }
    bool atFirst() const { return m_position == 0; }
    void next();
    void restart();
    const QVariant& value(int column) const;
    // The statement standing on the current row; null at the end.
    sqlite3_stmt* current() const { return m_atEnd ? nullptr : m_query.get(); }

  private:
    void readRow();

    std::shared_ptr<Session> m_session;
    sqlite::Statement m_query;
    std::vector<FieldInfo> m_fields;
    mutable std::vector<QVariant> m_row;
    mutable std::vector<bool> m_read;  // m_row[c] holds the current row's cell
    QVariantList m_parameters;
    bool m_atEnd = false;
    bool m_empty = false;
    bool m_typesKnown = false;
    qint64 m_position = 0;
};

}  // namespace db::detail
