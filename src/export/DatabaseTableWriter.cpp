/*
 * Writes an output table into a new SQLite file named by path: beginAt opens the file, starts one
 * transaction, makes the table and prepares an insert; row binds and steps that insert, textRow
 * collects rows in a TextRowInserter, and end flushes the collected rows and commits. A cell row
 * after text rows flushes those first. uniqueColumnNames makes column names distinct, case aside.
 */
#include "export/DatabaseTableWriter.h"

#include <QSet>

#include "platform/base/AppError.h"
#include "platform/db/JetSql.h"

namespace saveas {

DatabaseTableWriter::DatabaseTableWriter(QString tableName, QList<db::FieldDef> fields)
    : m_table(std::move(tableName)), m_fields(std::move(fields)) {}

DatabaseTableWriter::~DatabaseTableWriter() = default;

// The device form is refused with InvalidArgument; the database is opened through beginAt.
void DatabaseTableWriter::begin(QIODevice&, const output::OutputTable&) {
    throw AppError(err::InvalidArgument,
                   QStringLiteral("A database is written by name, not through a device."));
}

void DatabaseTableWriter::beginAt(const QString& path, const output::OutputTable&) {
    m_db = db::sqlite::openEmptyFile(path);
    // The file is the pipeline's temporary one, thrown away on failure and synced once at the
    // end: no journal, no syncs of the engine's own, the table made in the rows' transaction.
    // Larger pages take the rows with a tenth less work than the default's.
    db::sqlite::exec(m_db.get(), QStringLiteral("PRAGMA page_size = 32768; "
                                                "PRAGMA journal_mode = OFF; "
                                                "PRAGMA synchronous = OFF; BEGIN; "
                                                "PRAGMA user_version = 1"));
    db::createTable(m_db.get(), m_table, m_fields);
    QStringList marks;
    for (qsizetype i = 0; i < m_fields.size(); ++i) {
        marks << QStringLiteral("?");
    }
    // One mark per field, so three fields give VALUES (?,?,?); the table name is quoted as an
    // identifier.
    m_insert = db::sqlite::Statement(
        m_db.get(), QStringLiteral("INSERT INTO %1 VALUES (%2)")
                        .arg(db::quoteIdentifier(m_table), marks.join(QLatin1Char(','))));
}

void DatabaseTableWriter::row(QIODevice&, const output::OutputRow& cells) {
    // Text rows still collected go in first, so the rows keep the order in which they were given.
    finishTexts();
    for (size_t i = 0; i < cells.size(); ++i) {
        m_insert.bind(static_cast<int>(i) + 1, cells[i]);
    }
    m_insert.step();
    // Reset lets the same prepared statement take the next row.
    m_insert.reset();
}

void DatabaseTableWriter::textRow(QIODevice&, output::TextRow cells) {
    if (!m_texts) {
        m_texts = std::make_unique<db::TextRowInserter>(m_db.get(), m_table,
                                                        static_cast<int>(m_fields.size()));
    }
    m_texts->add(cells);
}

void DatabaseTableWriter::finishTexts() {
    if (m_texts) {
        m_texts->finish();
        m_texts.reset();
    }
}

void DatabaseTableWriter::end(QIODevice&) {
    finishTexts();
    // The statement is released before COMMIT, and the connection is closed after it.
    m_insert = {};
    db::sqlite::exec(m_db.get(), QStringLiteral("COMMIT"));
    m_db.reset();
}

QStringList uniqueColumnNames(const QStringList& names, int maxLength) {
    QStringList result;
    QSet<QString> taken;
    for (qsizetype i = 0; i < names.size(); ++i) {
        // An empty name becomes Column plus its one-based position, so the third name, if empty,
        // becomes Column3.
        QString base = names[i].isEmpty() ? QStringLiteral("Column%1").arg(i + 1) : names[i];
        QString name = base;
        // Names compare upper-cased; a clash tries suffixes 2, 3 and on, cutting the base so the
        // result fits maxLength: with Population taken and maxLength 10, the next Population
        // becomes Populati 2.
        for (int n = 2; taken.contains(name.toUpper()); ++n) {
            const QString suffix = QStringLiteral(" %1").arg(n);
            name = (maxLength > 0 ? base.left(maxLength - suffix.size()) : base) + suffix;
        }
        taken.insert(name.toUpper());
        result << name;
    }
    return result;
}

}  // namespace saveas
