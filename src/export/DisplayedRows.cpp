/*
 * Turns a grid's visible columns into the columns of a saved table, then reshapes each row of the
 * grid walk into those columns. The constructor fixes each column's walk position, caption-derived
 * name, table size and layout size once. fields(), table() and addLayoutLines() only read that
 * list. walk() and walkTexts() pick cells by position and fill one row buffer, which is
 * overwritten for each row before the visitor is called.
 */
#include "export/DisplayedRows.h"

#include "export/DatabaseTableWriter.h"
#include "export/RecLayout.h"
#include "platform/base/AppError.h"
#include "platform/db/Recordset.h"
#include "platform/ui/grid/DataGrid.h"

namespace saveas {

namespace {

// Caps names both when a caption is cut and when uniqueColumnNames adds a " 2" suffix.
constexpr int MaxNameLength = 60;
constexpr int NumberColumnSize = 40;
constexpr int BoundColumnSize = 200;

// Only the first five characters are compared, so "#,##0.00" counts as a number format and "0.00"
// does not.
bool isNumberFormat(const QString& format) {
    return format.left(5) == QLatin1String("#,##0");
}

// The fallback covers a null recordset and a field lookup that throws AppError; any other
// exception passes on.
int definedSize(db::Recordset* source, const QString& field, int fallback) {
    if (!source) {
        return fallback;
    }
    try {
        return source->field(field).definedSize();
    } catch (const AppError&) {
        return fallback;
    }
}

}  // namespace

QString columnNameOfCaption(const QString& caption) {
    QString name = caption;
    // CR LF is replaced before a lone LF so that a CR LF pair becomes one blank, not two.
    name.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    name.replace(QLatin1Char('\n'), QLatin1Char(' '));
    name.remove(QLatin1Char('.'));
    return name.trimmed().left(MaxNameLength);
}

DisplayedRows::DisplayedRows(const ui::DataGrid& grid, db::Recordset* source,
                             int virtualTextFieldWidth)
    : m_rows(grid, false) {
    const QList<int> visible = grid.output().visibleColumns();
    QStringList names;
    for (qsizetype p = 0; p < visible.size(); ++p) {
        const ui::GridColumn& column = grid.column(visible[p]);
        // Skipped columns still advance p, so each kept position stays the index of its cell in
        // the walk's row.
        if (column.width() <= 1) {
            continue;
        }
        Column out{static_cast<size_t>(p),
                   columnNameOfCaption(column.caption()),
                   0,
                   !column.isBound(),
                   {}};
        // A number format wins even for a bound column: a bound untranslated "#,##0" column gets
        // 40 here, not 200.
        const bool numeric = isNumberFormat(column.numberFormat());
        if (numeric) {
            out.size = NumberColumnSize;
        } else if (column.isBound() && !column.translate()) {
            out.size = BoundColumnSize;
        } else {
            out.size = virtualTextFieldWidth;
        }
        // The layout size follows other rules than the table size: that same bound untranslated
        // numeric column shows its recordset's defined size.
        if (column.isBound() && !column.translate()) {
            out.layoutSize =
                QString::number(definedSize(source, column.dataField(), BoundColumnSize));
        } else if (!column.isBound() && numeric) {
            out.layoutSize = QString::number(NumberColumnSize);
        } else {
            out.layoutSize = QString::number(virtualTextFieldWidth);
        }
        names << out.name;
        m_columns.push_back(out);
    }
    // Names are made unique only after all are gathered, and are returned in the same order, so
    // index i still matches m_columns.
    names = uniqueColumnNames(names, MaxNameLength);
    for (size_t i = 0; i < m_columns.size(); ++i) {
        m_columns[i].name = names[static_cast<qsizetype>(i)];
    }
}

QList<db::FieldDef> DisplayedRows::fields() const {
    QList<db::FieldDef> fields;
    for (const Column& column : m_columns) {
        fields.append({column.name, db::type::Text, column.size});
    }
    return fields;
}

void DisplayedRows::addLayoutLines(RecLayout& layout) const {
    for (const Column& column : m_columns) {
        if (column.unbound) {
            layout.addUnboundColumn(column.name, column.layoutSize);
        } else {
            layout.addField(column.name, FieldType(db::type::Text), column.layoutSize);
        }
    }
}

output::OutputTable DisplayedRows::table() const {
    const output::OutputTable grid = m_rows.table();
    output::OutputTable table{grid.title, {}};
    for (const Column& column : m_columns) {
        table.columns.push_back(
            {column.name, db::type::Text, column.size, grid.columns[column.position].alignment});
    }
    return table;
}

bool DisplayedRows::walk(const Visitor& visit) {
    output::OutputRow row(m_columns.size());
    return m_rows.walk([&](const output::OutputRow& cells) {
        for (size_t i = 0; i < m_columns.size(); ++i) {
            const QString text = cells[m_columns[i].position].toString();
            // An empty cell is stored as one blank.
            row[i] = text.isEmpty() ? QStringLiteral(" ") : text;
        }
        return visit(row);
    });
}

bool DisplayedRows::walkTexts(const TextVisitor& visit) {
    // The views point into the walk's cells and are reused for every row.
    std::vector<QByteArrayView> row(m_columns.size());
    return m_rows.walkTexts([&](output::TextRow cells) {
        for (size_t i = 0; i < m_columns.size(); ++i) {
            const QByteArrayView text = cells[m_columns[i].position];
            row[i] = text.isEmpty() ? QByteArrayView(" ") : text;
        }
        return visit(row);
    });
}

}  // namespace saveas
