/*
 * Inserts rows of text cells on a thread of its own. add packs cells into a block of bytes with
 * end offsets, and handOver queues full blocks. run takes the queued blocks in order and binds
 * them without copying, into a multi-row INSERT, with a one-row INSERT for the rest. Emptied
 * blocks return through a free list and keep their buffers. The caller waits while BlocksWaiting
 * blocks are queued. A failure on the worker is rethrown by the next handOver or by finish, which
 * sends the last partial block and waits. The destructor drops whatever is still queued.
 */
#include "platform/db/TextRowInserter.h"

#include <QStringList>
#include <algorithm>

#include "platform/db/JetSql.h"

namespace db {

namespace {

// A statement of several rows costs the engine about a third less a row than one statement a
// row; beyond a few hundred values a statement there is nothing more to gain.
constexpr size_t TextsPerStatement = 256;
// A block is a few milliseconds of inserts: the caller waits at most that long for room.
constexpr size_t StatementsPerBlock = 128;
// A block also goes at 1 MiB of text, so long cells cannot grow it without bound.
constexpr size_t BlockBytes = size_t(1) << 20;
// Blocks handed over and waiting, the caller filling the next meanwhile: enough that the
// inserting thread's short losses of its processor on a busy machine do not stop the caller.
constexpr size_t BlocksWaiting = 8;

// For 3 columns and 2 rows this gives "INSERT INTO <quoted table> VALUES (?,?,?),(?,?,?)".
QString insertSql(const QString& table, size_t columns, size_t rows) {
    QStringList marks;
    for (size_t i = 0; i < columns; ++i) {
        marks << QStringLiteral("?");
    }
    const QString row = QLatin1Char('(') + marks.join(QLatin1Char(',')) + QLatin1Char(')');
    QStringList values;
    for (size_t i = 0; i < rows; ++i) {
        values << row;
    }
    return QStringLiteral("INSERT INTO %1 VALUES %2")
        .arg(quoteIdentifier(table), values.join(QLatin1Char(',')));
}

}  // namespace

TextRowInserter::TextRowInserter(sqlite3* h, const QString& table, int columns)
    : m_columns(size_t(std::max(columns, 1))) {
    // Capped by the engine's variable limit and by 256. With 5 columns: 256 / 5 = 51 rows a
    // statement, 255 parameters.
    const size_t values = std::min(
        TextsPerStatement, size_t(std::max(sqlite3_limit(h, SQLITE_LIMIT_VARIABLE_NUMBER, -1), 1)));
    m_rowsPerStatement = std::max<size_t>(values / m_columns, 1);
    m_several = sqlite::Statement(h, insertSql(table, m_columns, m_rowsPerStatement));
    m_one = sqlite::Statement(h, insertSql(table, m_columns, 1));
    // Started last, so a statement that fails to prepare throws before any thread exists.
    m_thread = std::thread([this] { run(); });
}

TextRowInserter::~TextRowInserter() {
    {
        const std::lock_guard lock(m_mutex);
        m_giveUp = true;
    }
    m_changed.notify_all();
    if (m_thread.joinable()) {
        m_thread.join();
    }
}

void TextRowInserter::add(std::span<const QByteArrayView> row) {
    Q_ASSERT(row.size() == m_columns);
    for (const QByteArrayView cell : row) {
        m_filling.bytes.append(cell.data(), size_t(cell.size()));
        m_filling.ends.push_back(m_filling.bytes.size());
    }
    // With 5 columns and 51 rows a statement: 5 × 51 × 128 = 32640 cells, that is 6528 rows a
    // block.
    if (m_filling.ends.size() >= m_columns * m_rowsPerStatement * StatementsPerBlock ||
        m_filling.bytes.size() >= BlockBytes) {
        handOver();
    }
}

void TextRowInserter::handOver() {
    {
        std::unique_lock lock(m_mutex);
        // A stored failure also ends the wait, so the caller is not stuck behind a stopped worker.
        m_changed.wait(lock, [this] { return m_full.size() < BlocksWaiting || m_failure; });
        if (m_failure) {
            std::rethrow_exception(m_failure);
        }
        m_full.push_back(std::move(m_filling));
        m_filling = {};
        if (!m_free.empty()) {
            m_filling = std::move(m_free.back());
            m_free.pop_back();
        }
    }
    m_changed.notify_all();
}

void TextRowInserter::finish() {
    if (!m_thread.joinable()) {
        return;
    }
    if (!m_filling.ends.empty()) {
        handOver();
    }
    {
        const std::lock_guard lock(m_mutex);
        m_ending = true;
    }
    m_changed.notify_all();
    m_thread.join();
    if (m_failure) {
        std::rethrow_exception(m_failure);
    }
}

void TextRowInserter::run() {
    for (;;) {
        Block block;
        {
            std::unique_lock lock(m_mutex);
            m_changed.wait(lock, [this] { return !m_full.empty() || m_ending || m_giveUp; });
            // On giving up, queued blocks are dropped. An empty queue here means m_ending, so all
            // rows are in.
            if (m_giveUp || m_full.empty()) {
                return;
            }
            block = std::move(m_full.front());
            m_full.pop_front();
        }
        // Wakes a caller waiting in handOver for room.
        m_changed.notify_all();
        try {
            insert(block);
        } catch (...) {
            {
                const std::lock_guard lock(m_mutex);
                // The worker stops, and the next handOver or finish rethrows this.
                m_failure = std::current_exception();
            }
            m_changed.notify_all();
            return;
        }
        block.bytes.clear();
        block.ends.clear();
        {
            const std::lock_guard lock(m_mutex);
            m_free.push_back(std::move(block));
        }
    }
}

void TextRowInserter::insert(const Block& block) {
    const size_t rows = block.ends.size() / m_columns;
    size_t cell = 0;
    size_t start = 0;
    const auto bindRow = [&](sqlite::Statement& statement, size_t firstIndex) {
        for (size_t c = 0; c < m_columns; ++c, ++cell) {
            const size_t end = block.ends[cell];
            // The block outlives the step, so its bytes need no copy.
            statement.bindTextUntilStep(int(firstIndex + c),
                                        QByteArrayView(block.bytes.data() + start, end - start));
            start = end;
        }
    };
    size_t row = 0;
    // For 120 rows at 51 a statement: two statements of 51 rows, then 18 one-row statements.
    for (; row + m_rowsPerStatement <= rows; row += m_rowsPerStatement) {
        for (size_t r = 0; r < m_rowsPerStatement; ++r) {
            bindRow(m_several, r * m_columns + 1);
        }
        m_several.step();
        // Bindings are kept, but every one is bound again before the next step.
        m_several.rewind();
    }
    for (; row < rows; ++row) {
        bindRow(m_one, 1);
        m_one.step();
        m_one.rewind();
    }
}

}  // namespace db
