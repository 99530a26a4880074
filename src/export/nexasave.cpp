#include "export/nexasave.h"

#include <QCoreApplication>

#include "core/ErrorBox.h"
#include "export/DatabaseTableWriter.h"
#include "export/DisplayedRows.h"
#include "export/RecLayout.h"
#include "export/SaveNames.h"
#include "platform/db/RecordsetRowWalk.h"
#include "platform/fs/Paths.h"
#include "platform/output/OutputPipeline.h"

namespace saveas {

namespace {

AppError noConversion(const QString& path) {
    return AppError(err::NotSupported,
                    QStringLiteral("Saving '%1' in the format of its extension is not available.")
                        .arg(fileNamePart(path)));
}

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
    const QString tableName = tableNameOf(FileName);
    if (DataFormat == Lotus) {
        VirtualTextFieldWidth = 240;
    }
    try {
        if (DataFormat != JetDatabase) {
            throw noConversion(FileName);
        }
        output::OutputOptions options;
        options.displayPath = FileName;
        options.progress = [this](qint64 done, qint64 total) {
            QCoreApplication::processEvents();
            if (progress) {
                progress(done, total);
            }
        };
        RecLayout layout;
        output::OutputResult result;
        const QString target = fs::hostPath(FileName);
        if (DataStyles == 1) {
            if (!MainGrid) {
                throw AppError(err::InvalidArgument);
            }
            DisplayedRows walk(*MainGrid, rsGrid, VirtualTextFieldWidth);
            walk.addLayoutLines(layout);
            options.stopRequested = [this] { return Cancel; };
            options.onStop = output::OnStop::KeepRows;
            // The pending events run once before the first row, so a Stop already clicked
            // is seen before anything is written.
            QCoreApplication::processEvents();
            DatabaseTableWriter writer(tableName, walk.fields());
            result = output::writeRows(target, walk, writer, options);
        } else {
            if (!rsGrid) {
                throw AppError(err::InvalidArgument);
            }
            db::RecordsetRowWalk walk(*rsGrid);
            const QList<db::FieldDef> fields = rawFields(walk.table());
            for (const db::FieldDef& field : fields) {
                layout.addField(field.name, FieldType(field.type), QString::number(field.size));
            }
            DatabaseTableWriter writer(rawTableNameOf(FileName), fields);
            result = output::writeRows(target, walk, writer, options);
        }
        if (result.outcome == output::OutputResult::Outcome::Failed) {
            throw *result.error;
        }
        if (result.outcome == output::OutputResult::Outcome::Stopped) {
            Cancel = true;
        }
        if (RecordLayout) {
            layout.write(layoutPathOf(FileName));
        }
    } catch (...) {
        Cancel = true;
        ShowError();
    }
}

}  // namespace saveas
