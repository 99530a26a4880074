#include "platform/db/EngineCopy.h"

#include <QScopeGuard>
#include <algorithm>

#include "platform/db/JetSql.h"
#include "platform/db/Recordset.h"
#include "platform/db/RowSet.h"
#include "platform/db/Sqlite.h"

namespace db {

namespace {

// Types whose stored values a row-by-row copy writes back unchanged. Dates and Yes/No are
// read into another form (a date-time, -1/0) and written so, which a copy of the stored
// values would not repeat.
bool keptAsStored(int code) {
    switch (code) {
        case type::Text:
        case type::Memo:
        case type::Integer:
        case type::SmallInt:
        case type::TinyInt:
        case type::BigInt:
        case type::Single:
        case type::Double:
        case type::Currency:
        case type::Decimal:
            return true;
        default:
            return false;
    }
}

// Between this many engine steps the pump runs: off the window's thread it only notes the
// progress and asks for a Stop, which then ends a copy of rows costly to read within a few of
// them.
constexpr int PumpSteps = 1000;

int onProgress(void* context) {
    try {
        (*static_cast<const std::function<void()>*>(context))();
        return 0;
    } catch (...) {
        return 1;  // interrupts the copy, which then fails as cancelled
    }
}

}  // namespace

std::optional<EngineCopy> EngineCopy::of(const Recordset& rs, const QList<FieldDef>& fields) {
    const auto rows = rs.m_rows;
    rs.requireStatic();
    const std::optional<detail::RowSet::CopyPlan> plan = rows->copyPlan();
    if (!plan || plan->types.size() != size_t(fields.size()) ||
        !std::all_of(plan->types.begin(), plan->types.end(), keptAsStored)) {
        return std::nullopt;
    }
    EngineCopy copy;
    copy.m_fields = fields;
    copy.m_select = plan->select;
    copy.m_rows = plan->rows;
    // Opened here: a Jet file's copy is waited for on the window's thread, where it can be
    // stopped.
    copy.m_source = sqlite::openToCopyFrom(plan->hostPath, plan->dataSource);
    return copy;
}

std::optional<qint64> EngineCopy::run(const QString& targetHostPath, const QString& table,
                                      const std::function<void()>& pump) {
    // Closed as the copy ends, however it ends, before the caller throws the target away.
    const sqlite::Handle source = std::move(m_source);
    sqlite3* const h = source.get();
    sqlite::Statement attach(h, QStringLiteral("ATTACH DATABASE ?1 AS copy_target"));
    attach.bind(1, targetHostPath);
    attach.step();
    attach = {};
    const QString target = QStringLiteral("copy_target.") + quoteIdentifier(table);
    // The target is a temporary file thrown away on failure: no journal, no syncs (the
    // caller syncs the finished file once).
    sqlite::exec(h, QStringLiteral("PRAGMA copy_target.journal_mode = OFF; "
                                   "PRAGMA copy_target.synchronous = OFF; "
                                   "PRAGMA copy_target.user_version = 1; "
                                   "CREATE TABLE %1 (%2); BEGIN")
                        .arg(target, columnDeclarations(m_fields)));
    if (pump) {
        sqlite3_progress_handler(h, PumpSteps, onProgress,
                                 const_cast<std::function<void()>*>(&pump));
    }
    {
        const auto unhooked =
            qScopeGuard([h] { sqlite3_progress_handler(h, 0, nullptr, nullptr); });
        sqlite::exec(h, QStringLiteral("INSERT INTO %1 %2").arg(target, m_select));
    }
    const qint64 rows = sqlite3_changes64(h);
    if (rows != m_rows) {
        sqlite::exec(h, QStringLiteral("ROLLBACK"));
        return std::nullopt;
    }
    sqlite::exec(h, QStringLiteral("COMMIT; DETACH DATABASE copy_target"));
    return rows;
}

}  // namespace db
