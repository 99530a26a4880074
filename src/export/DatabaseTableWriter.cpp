#include "export/DatabaseTableWriter.h"

#include <QFile>
#include <QSet>

#include "platform/base/AppError.h"
#include "platform/db/JetSql.h"
#include "platform/db/ScratchFolder.h"

namespace saveas {

DatabaseTableWriter::DatabaseTableWriter(QString tableName, QList<db::FieldDef> fields)
    : m_table(std::move(tableName)), m_fields(std::move(fields)) {}

DatabaseTableWriter::~DatabaseTableWriter() = default;

void DatabaseTableWriter::begin(QIODevice&, const output::OutputTable&) {
    // Under the layer's own folder, so a crash leaves nothing in the shared temporary folder.
    m_scratchDir =
        std::make_unique<QTemporaryDir>(db::scratchFolder() + QStringLiteral("/save-XXXXXX"));
    if (!m_scratchDir->isValid()) {
        throw AppError(err::PathFileAccess, QStringLiteral("Cannot create a scratch database: %1")
                                                .arg(m_scratchDir->errorString()));
    }
    m_scratch = m_scratchDir->filePath(QStringLiteral("save.db"));
    db::createDatabase(m_scratch);
    db::createTable(m_scratch, m_table, m_fields);
    m_db = db::sqlite::openFile(m_scratch, false, m_scratch);
    // The scratch file is private and thrown away on failure: no journal, no syncs.
    db::sqlite::exec(m_db.get(), QStringLiteral("PRAGMA journal_mode = OFF; "
                                                "PRAGMA synchronous = OFF; BEGIN"));
    QStringList marks;
    for (qsizetype i = 0; i < m_fields.size(); ++i) {
        marks << QStringLiteral("?");
    }
    m_insert = db::sqlite::Statement(
        m_db.get(), QStringLiteral("INSERT INTO %1 VALUES (%2)")
                        .arg(db::quoteIdentifier(m_table), marks.join(QLatin1Char(','))));
}

void DatabaseTableWriter::row(QIODevice&, const output::OutputRow& cells) {
    for (size_t i = 0; i < cells.size(); ++i) {
        m_insert.bind(static_cast<int>(i) + 1, cells[i]);
    }
    m_insert.step();
    m_insert.reset();
}

void DatabaseTableWriter::textRow(QIODevice&, output::TextRow cells) {
    for (size_t i = 0; i < cells.size(); ++i) {
        m_insert.bindText(static_cast<int>(i) + 1, cells[i]);
    }
    m_insert.step();
    m_insert.reset();
}

void DatabaseTableWriter::end(QIODevice& out) {
    m_insert = {};
    db::sqlite::exec(m_db.get(), QStringLiteral("COMMIT"));
    m_db.reset();
    QFile scratch(m_scratch);
    if (!scratch.open(QIODevice::ReadOnly)) {
        throw AppError(err::PathFileAccess, scratch.errorString());
    }
    QByteArray chunk;
    while (!(chunk = scratch.read(1 << 20)).isEmpty()) {
        if (out.write(chunk) != chunk.size()) {
            return;  // the pipeline reports the device's error
        }
    }
}

QStringList uniqueColumnNames(const QStringList& names, int maxLength) {
    QStringList result;
    QSet<QString> taken;
    for (qsizetype i = 0; i < names.size(); ++i) {
        QString base = names[i].isEmpty() ? QStringLiteral("Column%1").arg(i + 1) : names[i];
        QString name = base;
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
