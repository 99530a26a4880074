/*
 * Builds a grid's columns from a recordset's fields, guided by the data dictionary. For each field
 * it reads the dictionary row (describeField) and lets the table's catalogue row replace headings
 * and switches (applyOverride). It then registers the heading record and appends the field's own
 * column, a value column for a shown numeric field and a stub column when asked. Columns are
 * appended in that order after whatever the grid already holds. MergesDuplicates decides merging
 * per column and is shared with the preference code. Progress and category fields go back to the
 * window through the hooks while the loop runs.
 */
#include "tablewin/GridColumnLoop.h"

#include <QDateTime>
#include <QFontMetrics>
#include <algorithm>
#include <cmath>

#include "core/DDConnections.h"
#include "core/DictQuery.h"
#include "core/DisplayPrefs.h"
#include "core/HeadCols.h"
#include "core/InitGridColumns.h"
#include "core/StubValueItems.h"
#include "core/SymbolArrays.h"
#include "platform/base/AppError.h"
#include "platform/db/FieldType.h"
#include "platform/db/Recordset.h"
#include "platform/ui/Twips.h"
#include "platform/ui/grid/DataGrid.h"
#include "platform/ui/grid/GridModel.h"
#include "tablewin/GridViewSql.h"

namespace {

// The defaults describe a field the dictionary has no row for: "flag field" headings and type F. A
// described field's row replaces each text member, and its headings fall back to the field name
// when Null.
struct FieldDescription {
    QString stubTable;
    QString stubHeading;
    QString heading = QStringLiteral("flag field");
    QString longHeading = QStringLiteral("flag field");
    QString type = QStringLiteral("F");
    QString flagField;
    QString decimals = QStringLiteral("0");
    bool described = false;  // the dictionary has a row for the field
    bool showColumn = false;
    bool showCategory = false;
    bool showStub = false;
};

// A Yes/No switch of the dictionary; Null cannot be a switch.
bool switchOf(const QVariant& value) {
    // A Null switch raises InvalidUseOfNull, which ends the window's load rather than reading as
    // No.
    if (value.isNull()) {
        throw AppError(err::InvalidUseOfNull);
    }
    return value.toLongLong() != 0;
}

// A heading; a Null one falls back to the field name.
QString headingOf(const QVariant& value, const QString& fieldName) {
    return value.isNull() ? fieldName : value.toString().trimmed();
}

// Without dictionary switches, showColumn starts true and the callback returns before the
// switches, so category and stub stay off. With them, all three come only from the row, so a field
// without a row stays hidden.
FieldDescription describeField(const QString& name, bool dictionarySwitches) {
    FieldDescription d;
    if (!dictionarySwitches) {
        d.showColumn = true;
    }
    FirstRow(ddConnections().gConnDDField, FieldDescriptionSql(name), [&](const DictRow& row) {
        d.described = true;
        d.stubTable = TextOf(row(QStringLiteral("stubfile")));
        d.stubHeading = TextOf(row(QStringLiteral("stubcolhead")));
        d.heading = headingOf(row(QStringLiteral("colhead")), name);
        d.longHeading = headingOf(row(QStringLiteral("longname")), name);
        d.type = TextOf(row(QStringLiteral("fldtype")));
        d.flagField = TextOf(row(QStringLiteral("flagfld")));
        d.decimals = TextOf(row(QStringLiteral("no_decimal")));
        if (!dictionarySwitches) {
            return;
        }
        d.showCategory = switchOf(row(QStringLiteral("showrow")));
        d.showColumn = switchOf(row(QStringLiteral("showcol")));
        d.showStub = switchOf(row(QStringLiteral("showstub")));
    });
    return d;
}

// The table's own headings and switches for a field, when the format preference is on.
void applyOverride(FieldDescription& d, const QString& table, const QString& name, bool formatted) {
    // Formatting off or no catalogue row resets everything to the bare field name, shown, with no
    // category, no stub and no stub table. Dictionary headings therefore survive only when
    // formatted and the table has a row. A row whose long name is Null keeps the dictionary's
    // headings and switches.
    bool overridden = false;
    FirstRow(ddConnections().gConnDDCDQpxFileFld, TableFieldSql(table, name),
             [&](const DictRow& row) {
                 overridden = true;
                 if (!formatted) {
                     return;
                 }
                 const QVariant longName = row(QStringLiteral("longname"));
                 if (longName.isNull()) {
                     return;
                 }
                 d.longHeading = longName.toString().trimmed();
                 const QVariant colhead = row(QStringLiteral("colhead"));
                 if (!colhead.isNull()) {
                     d.heading = colhead.toString().trimmed();
                 }
                 d.showColumn = switchOf(row(QStringLiteral("showcol")));
                 d.showCategory = switchOf(row(QStringLiteral("showrow")));
                 d.showStub = switchOf(row(QStringLiteral("showstub")));
             });
    if (!overridden || !formatted) {
        d.heading = name;
        d.longHeading = name;
        d.showColumn = true;
        d.showCategory = false;
        d.showStub = false;
        d.stubTable.clear();
    }
}

// The width a field's widest shown value needs: a date with its time, or the placeholder of
// binary data in a long field; 0 for other fields.
int widestTextTwips(const ui::DataGrid& grid, int type) {
    QString widest;
    if (type == db::type::Date) {
        widest = ui::valueText(QDateTime(QDate(2000, 12, 28), QTime(23, 59, 59)));
    } else if (type == db::type::Memo) {
        widest = ui::binaryText(99999);
    } else {
        return 0;
    }
    // Room for the cell's frame and padding, and for the window's own font, applied later,
    // being a little larger.
    constexpr int Margins = 16;
    constexpr double Slack = 1.2;
    // Worked example: a text 100 pixels wide gives int(100 * 1.2) + 16 = 136 pixels, converted to
    // twips at the grid's horizontal DPI.
    const int text = QFontMetrics(grid.gridFont()).horizontalAdvance(widest);
    return ui::pixelsToTwips(int(text * Slack) + Margins, grid.logicalDpiX());
}

// Only these types get a separate right-aligned value column; every other type, Date and Memo
// included, shows in the field's own column.
bool isNumericType(int type) {
    return type == db::type::Integer || type == db::type::Single || type == db::type::Double;
}

}  // namespace

// The value column carries no data field, only a tag, so it counts as unbound and never merges.
// The code and title check comes before the type lookup, so a stub column of titles merges
// whatever its field's type. A data field the recordset lacks raises AppError here, which is taken
// as no merge.
bool MergesDuplicates(const ui::GridColumn& column, db::Recordset& recordset) {
    if (!column.isBound()) {
        return false;
    }
    if (column.numberFormat() == ui::GridColumn::FormatTextEvent || !column.valueItems().empty()) {
        return true;  // titles of codes
    }
    try {
        const int type = recordset.field(column.dataField()).type();
        return type == db::type::Text || type == db::type::Memo;
    } catch (const AppError&) {
        return false;  // not a field of the query
    }
}

QHash<QString, QString> BuildGridColumns(ui::DataGrid& grid, db::Recordset& recordset,
                                         const QString& tableName, const QString& sector,
                                         const ColumnLoopHooks& hooks,
                                         const ColumnLoopRules& rules) {
    // Keyed by upper-cased name; a later field with the same name replaces the earlier entry.
    QHash<QString, QString> flagFields;
    const DisplayPrefs& prefs = displayPrefs();
    const bool formatted = prefs.FormatFlag != 0;
    const bool merge = prefs.MergeColFlag != 0;
    const int fields = recordset.fieldCount();
    for (int i = 0; i < fields; ++i) {
        const db::Field field = recordset.field(i);
        QString name = field.name().trimmed();

        FieldDescription d = describeField(name, rules.dictionarySwitches);
        if (d.type.isEmpty()) {
            d.type = QStringLiteral("A");
        }
        // The fallback names the field and its index, e.g. field 3 named X gets "X:\nNo Stub
        // Column Header Name 3". applyOverride may still drop the stub altogether.
        if (d.stubHeading.isEmpty()) {
            d.stubHeading =
                name + QStringLiteral(":\nNo Stub Column Header Name ") + QString::number(i);
        }
        applyOverride(d, tableName, name, formatted);

        flagFields.insert(name.toUpper(), d.flagField);
        AddHeadCol(name, d.type, d.flagField, d.heading, d.longHeading, 0);

        // Each added column takes the slot after the previous one, so a field's columns stay
        // together in field order.
        int position = grid.columnCount();
        ui::GridColumn& first = grid.addColumn(position++);
        first.setDataField(name);
        first.setCaption(d.heading);
        // With no listed fields, every column, value and stub included, fetches its style.
        // Otherwise only a listed field's own column does, and value and stub columns never do.
        const bool styled = rules.styledFields.isEmpty();
        first.setFetchStyle(styled || rules.styledFields.contains(name.toUpper()));
        // A numeric field shown this way keeps its bound column hidden and unsizable under the
        // caption heading+"ish". The visible value column next to it carries the plain heading.
        if (isNumericType(field.type()) && (d.showColumn || rules.valueColumnAlways)) {
            first.setCaption(d.heading + QStringLiteral("ish"));
            ui::GridColumn& value = grid.addColumn(position++);
            value.setCaption(d.heading);
            value.setAlignment(ui::GridAlignment::Right);
            // A fraction the dictionary does not know keeps the decimals it has.
            const bool ownDecimals = !d.described && field.type() != db::type::Integer;
            value.setNumberFormat(ownDecimals ? QString() : ValueColumnFormat(d.decimals));
            value.setWidth(1250);
            value.setVisible(true);
            value.setTag(name);
            value.setFetchStyle(styled);
            first.setVisible(false);
            first.setAllowSizing(false);
        } else {
            first.setAlignment(ui::GridAlignment::Left);
            first.setVerticalCentre(true);
            // At least 1500 twips; Date and Memo fields widen to their widest text when that needs
            // more.
            first.setWidth(std::max(1500, widestTextTwips(grid, field.type())));
            first.setVisible(d.showColumn);
            first.setAllowSizing(d.showColumn);
        }

        // Decided after the data field and format are set, since MergesDuplicates reads both.
        first.setMerge(merge && MergesDuplicates(first, recordset));

        if (formatted) {
            if (d.showCategory && hooks.addCategory) {
                // A field without a heading in gFieldHeadings raises AppError here and ends the
                // load.
                hooks.addCategory(lookups().gFieldHeadings.item(name));
            }
            if (d.showStub) {
                ui::GridColumn& stub = grid.addColumn(position++);
                stub.setCaption(d.stubHeading);
                stub.setWidth(2500);
                stub.setVisible(true);
                stub.setDataField(name);
                stub.setAlignment(ui::GridAlignment::General);
                stub.setVerticalCentre(true);
                stub.setWrapText(true);
                stub.setFetchStyle(styled);
                if (name.compare(QLatin1String("GEO_ID"), Qt::CaseInsensitive) == 0 ||
                    name.compare(QLatin1String("NAICS2002"), Qt::CaseInsensitive) == 0) {
                    // These two stub columns get their code titles through the text event, which
                    // also makes MergesDuplicates merge them.
                    stub.setNumberFormat(ui::GridColumn::FormatTextEvent);
                }
                // The value items must be loaded before the merge check below, since having them
                // is what makes a stub column merge.
                LoadStubValueItems(stub, d.stubTable, name, sector);
                stub.setMerge(merge && MergesDuplicates(stub, recordset));
            }
        }

        // The check fields > 1 keeps the division off zero. With 21 fields, i = 10 gives 50 and
        // reports 45, and the last field reports 95. Fields whose share is 5 or less report
        // nothing.
        if (hooks.progress && fields > 1) {
            const int p = static_cast<int>(std::nearbyint(100.0 * i / (fields - 1)));
            if (p > 5) {
                hooks.progress(p - 5);
            }
        }
    }
    return flagFields;
}
