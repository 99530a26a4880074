/*
 * Builds table definitions by chaining column calls, each appending a Column in call order and
 * returning the table. RowBuilder starts from emptyRow and places values by column name through
 * columnIndex. tableLines splits embedded text tables into fields.
 */
#include "Table.h"

#include <cstdio>
#include <cstdlib>

namespace sample {

// textType(5) gives "TEXT(5) COLLATE NOCASE".
QString textType(int size) {
    return QStringLiteral("TEXT(%1) COLLATE NOCASE").arg(size);
}

Table& Table::text(const QString& column, int size) {
    columns.push_back({column, textType(size)});
    return *this;
}

Table& Table::memo(const QString& column) {
    columns.push_back({column, kMemo});
    return *this;
}

Table& Table::longInt(const QString& column) {
    columns.push_back({column, kLong});
    return *this;
}

Table& Table::real(const QString& column) {
    columns.push_back({column, kDouble});
    return *this;
}

Table& Table::yesNo(const QString& column) {
    columns.push_back({column, kYesNo});
    return *this;
}

Table& Table::yesNo(const QStringList& names) {
    for (const QString& n : names)
        yesNo(n);
    return *this;
}

int Table::columnIndex(const QString& column) const {
    // Exact spelling first: the generators spell columns as declared, and this runs per cell.
    for (size_t i = 0; i < columns.size(); ++i)
        if (columns[i].name == column)
            return int(i);
    // If two columns differ only in case, the earlier one wins.
    for (size_t i = 0; i < columns.size(); ++i)
        if (columns[i].name.compare(column, Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

// YESNO cells start as 0 (No); all others are null QVariants.
Row Table::emptyRow() const {
    Row row(columns.size());
    for (size_t i = 0; i < columns.size(); ++i)
        if (columns[i].type == kYesNo)
            row[i] = 0;
    return row;
}

// Fields are not trimmed and have no escape for '|'; lines holding only whitespace are dropped.
std::vector<QStringList> tableLines(const char* text) {
    std::vector<QStringList> out;
    for (const QString& line : QString::fromUtf8(text).split(QLatin1Char('\n')))
        if (!line.trimmed().isEmpty())
            out.push_back(line.split(QLatin1Char('|')));
    return out;
}

RowBuilder& RowBuilder::set(const QString& column, const QVariant& value) {
    const int i = m_table.columnIndex(column);
    if (i < 0) {
        std::fprintf(stderr, "sample: table %s has no column %s\n", qPrintable(m_table.name),
                     qPrintable(column));
        std::abort();
    }
    m_row[size_t(i)] = value;
    return *this;
}

// Yes is stored as -1 and No as 0, matching YESNO.
RowBuilder& RowBuilder::flag(const QString& column, bool on) {
    return set(column, on ? -1 : 0);
}

}  // namespace sample
