#pragma once

#include <QList>
#include <QString>
#include <memory>

#include "platform/db/Database.h"
#include "platform/db/Sqlite.h"
#include "platform/db/TextRowInserter.h"
#include "platform/output/RowWriter.h"

namespace saveas {

// A database file of ours holding one table, as an output format. The engine writes the
// pipeline's temporary file by name, the rows inside one transaction that end() commits, so
// the pipeline's rename (and its removal on failure) apply to a database as to any other
// format. Rows of texts are inserted on a thread of their own while the walk reads on.
class DatabaseTableWriter : public output::RowWriter {
  public:
    // `fields` are the table's columns in row order, their names unique.
    DatabaseTableWriter(QString tableName, QList<db::FieldDef> fields);
    ~DatabaseTableWriter() override;

    bool writesByName() const override { return true; }
    void beginAt(const QString& path, const output::OutputTable& table) override;
    void begin(QIODevice& out, const output::OutputTable& table) override;
    void row(QIODevice& out, const output::OutputRow& cells) override;
    void textRow(QIODevice& out, output::TextRow cells) override;
    void end(QIODevice& out) override;

  private:
    // The connection back to this thread, every row of texts inserted.
    void finishTexts();

    QString m_table;
    QList<db::FieldDef> m_fields;
    db::sqlite::Handle m_db;
    db::sqlite::Statement m_insert;
    // Made at the first row of texts; gone before the connection.
    std::unique_ptr<db::TextRowInserter> m_texts;
};

// Names made fit for one table: an empty name becomes "Column<n>" (n its 1-based position),
// and a name already taken (letter case ignored) gets " 2", " 3" ... appended, the name cut
// so that the result stays within maxLength when one is given.
QStringList uniqueColumnNames(const QStringList& names, int maxLength = 0);

}  // namespace saveas
