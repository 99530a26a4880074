#pragma once

#include <QString>
#include <functional>

#include "Table.h"

struct sqlite3;

namespace sample {

using RowSink = std::function<void(const Row&)>;

// Writes the tables of one database file of the disc, replacing any earlier file.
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
    void execute(const QString& sql);
    void create(const Table& table);
    void makeIndexes(const Table& table);

    QString m_path;
    sqlite3* m_db = nullptr;
};

// Writes a database holding the given tables.
void writeDatabase(const QString& path, const std::vector<Table>& tables);

}  // namespace sample
