#pragma once

#include <QList>
#include <QString>
#include <vector>

#include "platform/db/Database.h"
#include "platform/ui/grid/GridRowWalk.h"

namespace db {
class Recordset;
}

namespace saveas {

class RecLayout;

// A grid as displayed, as the table a save writes: the visible columns wider than one twip,
// each a text column named after its caption (line breaks as blanks, dots removed, trimmed,
// at most 60 characters, made unique), and each row's displayed texts with an empty text
// stored as one blank.
class DisplayedRows : public output::RowWalk {
  public:
    // `source` gives the defined sizes of bound fields for the layout lines; may be null.
    DisplayedRows(const ui::DataGrid& grid, db::Recordset* source, int virtualTextFieldWidth);

    QList<db::FieldDef> fields() const;
    void addLayoutLines(RecLayout& layout) const;

    output::OutputTable table() const override;
    qint64 rowCount() const override { return m_rows.rowCount(); }
    bool runsOffThread() const override { return m_rows.runsOffThread(); }
    bool walk(const Visitor& visit) override;
    bool hasTextRows() const override { return true; }
    bool walkTexts(const TextVisitor& visit) override;

  private:
    struct Column {
        size_t position;  // in the grid walk's row
        QString name;
        int size;
        bool unbound;
        QString layoutSize;
    };

    ui::GridRowWalk m_rows;
    std::vector<Column> m_columns;
};

// A caption as a column name of the saved table.
QString columnNameOfCaption(const QString& caption);

}  // namespace saveas
