#include "export/nexasave.h"

#include <QCoreApplication>

#include "core/ErrorBox.h"
#include "export/DatabaseTableWriter.h"
#include "export/DisplayedRows.h"
#include "export/RecLayout.h"
#include "export/SaveNames.h"
#include "platform/convert/Export.h"
#include "platform/db/EngineCopy.h"
#include "platform/db/RecordsetRowWalk.h"
#include "platform/fs/Paths.h"
#include "platform/output/OutputPipeline.h"
#include "platform/ui/MsgBox.h"

namespace saveas {

namespace {

// The conversion layer's code of a target format; 0 (the worksheet) for any other.
int libraryCode(int format) {
    switch (format) {
        case Text:
            return 18;
        case Excel:
            return 7;
        case DBase:
            return 6;
        case Quattro:
            return 11;
        default:
            return 0;
    }
}

// A walk that ends early, keeping what it gave, once `stop` says so.
class StoppableWalk : public output::RowWalk {
  public:
    StoppableWalk(output::RowWalk& rows, std::function<bool()> stop)
        : m_rows(rows), m_stop(std::move(stop)) {}
    output::OutputTable table() const override { return m_rows.table(); }
    qint64 rowCount() const override { return m_rows.rowCount(); }
    bool walk(const Visitor& visit) override {
        return m_rows.walk([&](const output::OutputRow& row) {
            m_stopped = m_stop();
            return !m_stopped && visit(row);
        });
    }
    bool hasTextRows() const override { return m_rows.hasTextRows(); }
    bool walkTexts(const TextVisitor& visit) override {
        return m_rows.walkTexts([&](output::TextRow row) {
            m_stopped = m_stop();
            return !m_stopped && visit(row);
        });
    }
    // The walk ended at a stop, before a row it had.
    bool stopped() const { return m_stopped; }

  private:
    output::RowWalk& m_rows;
    std::function<bool()> m_stop;
    bool m_stopped = false;
};

// The raw copy's fields: the source's, named in upper case.
QList<db::FieldDef> rawFields(const output::OutputTable& table) {
    QStringList names;
    for (const output::OutputColumn& column : table.columns) {
        names << column.name.toUpper();
    }
    names = uniqueColumnNames(names);
    QList<db::FieldDef> fields;
    for (size_t i = 0; i < table.columns.size(); ++i) {
        fields.append(
            {names[static_cast<qsizetype>(i)], table.columns[i].type, table.columns[i].size});
    }
    return fields;
}

}  // namespace

void nexasave::Save() {
    Cancel = false;
    RowsSaved.reset();
    Stopped = false;
    const QString tableName = tableNameOf(FileName);
    if (DataFormat == Lotus) {
        VirtualTextFieldWidth = 240;
    }
    try {
        const auto pump = [this](qint64 done, qint64 total) {
            QCoreApplication::processEvents();
            if (progress) {
                progress(done, total);
            }
        };
        RecLayout layout;
        if (DataStyles == 1) {
            if (!MainGrid) {
                throw AppError(err::InvalidArgument);
            }
            DisplayedRows rows(*MainGrid, rsGrid, VirtualTextFieldWidth);
            rows.addLayoutLines(layout);
            // The pending events run once before the first row, so a Stop already clicked
            // is seen before anything is written.
            QCoreApplication::processEvents();
            // Stop keeps the rows written so far, in every format.
            StoppableWalk walk(rows, [this] { return Cancel; });
            RowsSaved = DataFormat == JetDatabase
                            ? writeDatabase(walk, tableName, rows.fields(), pump)
                            : writeConverted(walk, pump);
            Stopped = Stopped || walk.stopped();
        } else {
            if (!rsGrid) {
                throw AppError(err::InvalidArgument);
            }
            db::RecordsetRowWalk records(*rsGrid);
            // The layout lists the fields as a database save names them, in every format.
            const QList<db::FieldDef> fields = rawFields(records.table());
            for (const db::FieldDef& field : fields) {
                layout.addField(field.name, FieldType(field.type), QString::number(field.size));
            }
            QCoreApplication::processEvents();
            StoppableWalk walk(records, [this] { return Cancel; });
            RowsSaved = DataFormat == JetDatabase ? writeRawDatabase(walk, fields, pump)
                                                  : writeConverted(walk, pump);
            Stopped = Stopped || walk.stopped();
        }
        Cancel = !RowsSaved || Stopped;
        if (RowsSaved && RecordLayout) {
            layout.write(layoutPathOf(FileName));
        }
    } catch (...) {
        Cancel = true;
        ShowError();
    }
}

std::optional<qint64> nexasave::writeDatabase(output::RowWalk& walk, const QString& table,
                                              const QList<db::FieldDef>& fields,
                                              const Progress& pump) {
    output::OutputOptions options;
    options.displayPath = FileName;
    options.progress = pump;
    options.onStop = output::OnStop::KeepRows;
    DatabaseTableWriter writer(table, fields);
    const output::OutputResult result =
        output::writeRows(fs::hostPath(FileName), walk, writer, options);
    if (result.outcome == output::OutputResult::Outcome::Failed) {
        throw *result.error;
    }
    return result.rows;
}

std::optional<qint64> nexasave::writeRawDatabase(output::RowWalk& walk,
                                                 const QList<db::FieldDef>& fields,
                                                 const Progress& pump) {
    const QString table = rawTableNameOf(FileName);
    output::OutputOptions options;
    options.displayPath = FileName;
    // A plain table is copied inside the engine; any other recordset row by row. The engine's
    // copy is one statement: a Stop interrupts it and gives the copy up.
    const output::OutputResult copied = output::writeFile(
        fs::hostPath(FileName),
        [&](const QString& temporary) {
            return db::EngineCopy::run(*rsGrid, temporary, table, fields, [&] {
                pump(0, -1);
                if (Cancel) {
                    throw AppError(err::DialogCancelled);
                }
            });
        },
        options);
    if (copied.outcome == output::OutputResult::Outcome::Failed) {
        if (Cancel) {
            Stopped = true;
            return std::nullopt;
        }
        throw *copied.error;
    }
    if (copied.written()) {
        return copied.rows;
    }
    return writeDatabase(walk, table, fields, pump);
}

std::optional<qint64> nexasave::writeConverted(output::RowWalk& walk, const Progress& pump) {
    convert::ExportOptions options;
    options.displayPath = FileName;
    options.progress = pump;
    const convert::ExportResult result =
        convert::exportRows(walk, fs::hostPath(FileName), libraryCode(DataFormat), options);
    if (!result.ok) {
        // The conversion's own message, not the error box.
        ui::msgBox(result.failure);
        return std::nullopt;
    }
    if (!result.notice.isEmpty()) {
        ui::msgBox(result.notice);
    }
    return result.rows;
}

}  // namespace saveas
