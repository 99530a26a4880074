#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <functional>

namespace db {
class Recordset;
}
namespace ui {
class DataGrid;
class GridColumn;
}  // namespace ui

// Whether "Merge duplicate column values" applies to a column: to code and title columns only.
// Value, computed and row-number columns never merge: a blank under a repeated number reads as
// missing data.
bool MergesDuplicates(const ui::GridColumn& column, db::Recordset& recordset);

// Where the browse and compare window builds its columns by rules of its own.
struct ColumnLoopRules {
    // The show switches start from DD_FIELD (the grid window); otherwise every field starts
    // shown without a stub and only the table's catalogue row changes that.
    bool dictionarySwitches = true;
    // A numeric field gets its value column even while its column switch is off.
    bool valueColumnAlways = false;
    // Upper-cased names of the fields whose own column asks for its cells' style; empty: every
    // column asks.
    QStringList styledFields;
};

// What the column loop hands back to its window while it builds the columns.
struct ColumnLoopHooks {
    // A field marked for filtering: its dictionary heading, for the category list.
    std::function<void(const QString& heading)> addCategory;
    // Progress of the loop, 0 to 100.
    std::function<void(int percent)> progress;
};

// Adds the columns of every field of `recordset` to `grid`, in field order, with headings,
// visibility, number formats and stub columns from the data dictionary (DD_FIELD and the
// table's DD_CDQPXFILEFLD rows), and registers each field's heading record. Raises AppError
// for what ends a window's load (a Null show switch, a category field without a heading).
// Returns each field's flag field (empty for none), by the field's name upper-cased: the
// window's own record, whatever other tables registered under the same headings.
QHash<QString, QString> BuildGridColumns(ui::DataGrid& grid, db::Recordset& recordset,
                                         const QString& tableName, const QString& sector,
                                         const ColumnLoopHooks& hooks,
                                         const ColumnLoopRules& rules = {});
