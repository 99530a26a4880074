#pragma once

#include <QString>
#include <functional>
#include <memory>

#include "Table.h"

namespace db {
class Connection;
}

namespace sample {

using RowSink = std::function<void(const Row&)>;

// Writes the tables of one database file of the disc through the db layer, replacing any
// earlier file.
class DatabaseWriter {
  public:
    explicit DatabaseWriter(const QString& path);
    ~DatabaseWriter();
    DatabaseWriter(const DatabaseWriter&) = delete;
    DatabaseWriter& operator=(const DatabaseWriter&) = delete;

    // Creates the table, inserts its rows and makes its indexes.
    void write(const Table& table);
    // Creates the table and inserts the rows that `produce` hands to its sink; large tables
    // never sit in memory whole.
    void write(const Table& definition, const std::function<void(const RowSink&)>& produce);

  private:
    std::unique_ptr<db::Connection> m_connection;
};

// Writes a database holding the given tables.
void writeDatabase(const QString& path, const std::vector<Table>& tables);

}  // namespace sample
