/*
 * Saves a grid's table to FileName, either as the displayed rows or as the raw recordset rows, and
 * can also write a record-layout file next to it. Save resets the result members and builds the
 * row walk and the layout for the chosen style. It then sends the rows to a database table writer
 * or to a format conversion. All three writers share one pump that runs pending window events and
 * forwards progress, and each one polls Cancel as its stop request. Exceptions thrown inside the
 * try end in the catch, which sets Cancel and shows the error box.
 */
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

// The raw copy's fields: the source's, named in upper case.
QList<db::FieldDef> rawFields(const output::OutputTable& table) {
    QStringList names;
    for (const output::OutputColumn& column : table.columns) {
        names << column.name.toUpper();
    }
    // The upper-cased names pass through uniqueColumnNames before pairing. The loop below pairs
    // them with the columns by index, so the list must keep the columns' count and order.
    names = uniqueColumnNames(names);
    QList<db::FieldDef> fields;
    for (size_t i = 0; i < table.columns.size(); ++i) {
        const output::OutputColumn& column = table.columns[i];
        fields.append(
            {names[static_cast<qsizetype>(i)], column.type, column.size, column.declared});
    }
    return fields;
}

}  // namespace

void nexasave::Save() {
    // Resetting all three outputs first means that a Stop pressed before Save, or the results of
    // an earlier call, do not carry into this save.
    Cancel = false;
    RowsSaved.reset();
    Stopped = false;
    // These run before the try, so a throw from the name check or the layout check goes to the
    // caller instead of the error box, and nothing has been written yet.
    const QString tableName = tableNameOf(FileName);
    if (RecordLayout) {
        checkLayoutPath(FileName);
    }
    if (DataFormat == Lotus) {
        // Lotus targets get text columns 240 wide instead of the default 255.
        VirtualTextFieldWidth = 240;
    }
    try {
        // The pump runs pending events before it reports, which is what lets a Stop click set the
        // Cancel that the writers poll.
        const auto pump = [this](qint64 done, qint64 total) {
            QCoreApplication::processEvents();
            if (progress) {
                progress(done, total);
            }
        };
        RecLayout layout;
        if (DataStyles == 1) {
            // Because this is inside the try, a missing grid ends in the error box with Cancel
            // set, like any write failure.
            if (!MainGrid) {
                throw AppError(err::InvalidArgument);
            }
            DisplayedRows rows(*MainGrid, rsGrid, VirtualTextFieldWidth);
            rows.addLayoutLines(layout);
            // The pending events run once before the first row, so a Stop already clicked
            // is seen before anything is written.
            QCoreApplication::processEvents();
            // Stop keeps the rows written so far, in every format.
            RowsSaved = DataFormat == JetDatabase
                            ? writeDatabase(rows, tableName, rows.fields(), pump)
                            : writeConverted(rows, pump);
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
            RowsSaved = DataFormat == JetDatabase ? writeRawDatabase(records, fields, pump)
                                                  : writeConverted(records, pump);
        }
        // The optional is tested for a value, not for a count above zero. A save that wrote 0 rows
        // still returns a count, so Cancel stays false for it unless a Stop was seen.
        Cancel = !RowsSaved || Stopped;
        if (RowsSaved && RecordLayout) {
            // The window's events run while the disk takes it; the rows are saved, so they
            // pass no Stop on.
            layout.write(layoutPathOf(FileName), [] { QCoreApplication::processEvents(); });
        }
    } catch (...) {
        // A throw from the layout write also lands here after RowsSaved was set, so the count
        // survives while Cancel becomes true.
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
    // KeepRows leaves the rows written before a Stop in the file, and stopRequested reads Cancel
    // on each poll.
    options.onStop = output::OnStop::KeepRows;
    options.stopRequested = [this] { return Cancel; };
    DatabaseTableWriter writer(table, fields);
    const output::OutputResult result =
        output::writeRows(fs::hostPath(FileName), walk, writer, options);
    if (result.outcome == output::OutputResult::Outcome::Failed) {
        // A failed write rethrows its stored error so that Save's catch shows it.
        throw *result.error;
    }
    // Or-ing keeps a Stop recorded by an earlier write in the same save.
    Stopped = Stopped || result.outcome == output::OutputResult::Outcome::Stopped;
    return result.rows;
}

std::optional<qint64> nexasave::writeRawDatabase(output::RowWalk& walk,
                                                 const QList<db::FieldDef>& fields,
                                                 const Progress& pump) {
    const QString table = rawTableNameOf(FileName);
    // A plain table is copied inside the engine; any other recordset row by row.
    std::optional<db::EngineCopy> engineCopy = db::EngineCopy::of(*rsGrid, fields);
    // EngineCopy::of answers none for a recordset the engine cannot copy, and those rows go
    // through the row walk instead.
    if (!engineCopy) {
        return writeDatabase(walk, table, fields, pump);
    }
    output::OutputOptions options;
    options.displayPath = FileName;
    options.progress = pump;
    options.stopRequested = [this] { return Cancel; };
    // The engine's copy is one statement: a Stop interrupts it and gives the copy up.
    const output::OutputResult copied = output::writeFile(
        fs::hostPath(FileName),
        [&](const QString& temporary, const output::OutputOptions& paced) {
            // The engine calls this back while it copies. Each call reports progress as done 0
            // with total -1, and a set Cancel throws DialogCancelled out of the copy.
            return engineCopy->run(temporary, table, [&] {
                if (paced.progress) {
                    paced.progress(0, -1);
                }
                if (paced.stopRequested && paced.stopRequested()) {
                    throw AppError(err::DialogCancelled);
                }
            });
        },
        options);
    if (copied.outcome == output::OutputResult::Outcome::Failed) {
        // A failure while Cancel is set counts as the Stop's doing: there is no count and no error
        // box.
        if (Cancel) {
            Stopped = true;
            return std::nullopt;
        }
        throw *copied.error;
    }
    if (copied.written()) {
        return copied.rows;
    }
    // When the copy ends without writing the file, the rows are written one by one into the same
    // table.
    return writeDatabase(walk, table, fields, pump);
}

std::optional<qint64> nexasave::writeConverted(output::RowWalk& walk, const Progress& pump) {
    convert::ExportOptions options;
    options.displayPath = FileName;
    options.progress = pump;
    options.stopRequested = [this] { return Cancel; };
    const convert::ExportResult result =
        convert::exportRows(walk, fs::hostPath(FileName), conversionCodeOf(DataFormat), options);
    // A failed conversion shows its own text and returns none, which makes Save set Cancel without
    // the error box.
    if (!result.ok) {
        // The conversion's own message, not the error box.
        ui::msgBox(result.failure);
        return std::nullopt;
    }
    // A notice from a successful conversion is shown as well, before the count is returned.
    if (!result.notice.isEmpty()) {
        ui::msgBox(result.notice);
    }
    Stopped = Stopped || result.stopped;
    return result.rows;
}

}  // namespace saveas
