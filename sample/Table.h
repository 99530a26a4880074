#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <vector>

// A table of the sample disc as plain rows, written by DatabaseWriter. Column types are
// declared the way the db layer reads them back: TEXT(n) COLLATE NOCASE, LONGTEXT COLLATE
// NOCASE, LONG, DOUBLE, YESNO (Yes/No stored as -1/0), SMALLINT, CURRENCY and DECIMAL.
namespace sample {

using Row = std::vector<QVariant>;

struct Column {
    QString name;
    QString type;
};

QString textType(int size);
inline const QString kLong = QStringLiteral("LONG");
inline const QString kDouble = QStringLiteral("DOUBLE");
inline const QString kYesNo = QStringLiteral("YESNO");
inline const QString kShort = QStringLiteral("SMALLINT");
inline const QString kCurrency = QStringLiteral("CURRENCY");
inline const QString kDecimal = QStringLiteral("DECIMAL(9,1)");
// Long text: a declared type holding "TEXT" keeps values as text ("00501" is not 501).
inline const QString kMemo = QStringLiteral("LONGTEXT COLLATE NOCASE");

struct Table {
    QString name;
    std::vector<Column> columns;
    std::vector<Row> rows;
    QStringList indexes;  // columns that get an index each

    Table& text(const QString& column, int size);
    Table& memo(const QString& column);
    Table& longInt(const QString& column);
    Table& real(const QString& column);
    Table& yesNo(const QString& column);
    Table& yesNo(const QStringList& columns);

    int columnIndex(const QString& column) const;  // -1 when absent, any letter case
    Row emptyRow() const;                          // Nulls, flags No
};

// Fills one row by column name; a name the table lacks is a programming error and aborts.
class RowBuilder {
  public:
    explicit RowBuilder(const Table& table) : m_table(table), m_row(table.emptyRow()) {}
    RowBuilder& set(const QString& column, const QVariant& value);
    RowBuilder& flag(const QString& column, bool on = true);
    const Row& row() const { return m_row; }

  private:
    const Table& m_table;
    Row m_row;
};

// The lines of a text table, each split at "|"; blank lines are skipped.
std::vector<QStringList> tableLines(const char* text);

// Appends a row built by the callback.
template <typename Fill>
void addRow(Table& table, Fill fill) {
    RowBuilder b(table);
    fill(b);
    table.rows.push_back(b.row());
}

}  // namespace sample
