/*
 * Picks a stub table's connection, code column and query by the upper-cased table name, reads each
 * row through ForEachRow, and adds the rows with a code, with their long texts, to a grid column's
 * value list before switching translation on. The grid overload only finds the column by caption
 * and passes it on. Any AppError from the query is shown in the error box while the status line
 * names the table and field, and the status line is cleared afterwards.
 */
#include "core/StubValueItems.h"

#include "core/DDConnections.h"
#include "core/DictQuery.h"
#include "core/ErrorBox.h"
#include "platform/base/AppError.h"
#include "platform/db/JetSql.h"
#include "platform/ui/grid/DataGrid.h"

namespace {

// What the chosen branch hands the shared reading loop: the connection, the column holding the
// code, and SQL whose text column is aliased lngtext.
struct StubQuery {
    const DDConnection* connection = nullptr;
    QString codeColumn;
    QString sql;
};

// A value of a row; a column the row lacks counts as empty.
QString rowText(const DictRow& row, const QString& column) {
    try {
        return TextOf(row(column));
    } catch (const AppError& error) {
        // Only a missing column is taken as empty; any other error goes on to the caller, here the
        // catch in LoadStubValueItems.
        if (error.number() == err::ItemNotFound) {
            return QString();
        }
        throw;
    }
}

// The field in the status line while the error box shows.
void reportStubError(const QString& stubTable, const QString& fieldName, const AppError& error) {
    SetStatus(QStringLiteral("File: ") + stubTable + QStringLiteral(", Field: ") + fieldName);
    ShowError(error);
    // Cleared so the field's name does not stay in the status line after the box closes.
    SetStatus(QString());
}

}  // namespace

void LoadStubValueItems(ui::DataGrid& grid, const QString& stubTable, const QString& fieldName,
                        const QString& columnText, const QString& sector) {
    ui::GridColumn* column = grid.findColumn(columnText);
    // A caption that matches no column is reported like a failed query, as InvalidArgument.
    if (!column) {
        reportStubError(stubTable, fieldName, AppError(err::InvalidArgument));
        return;
    }
    LoadStubValueItems(*column, stubTable, fieldName, sector);
}

void LoadStubValueItems(ui::GridColumn& column, const QString& stubTable, const QString& fieldName,
                        const QString& /*sector*/) {
    // Compared upper-cased, so a stub table name given in lower case selects the same branch.
    const QString table = stubTable.toUpper();
    StubQuery query;
    if (table == QLatin1String("DD_GEOREF") || table == QLatin1String("DD_NAICS2002")) {
        return;
    }
    if (table == QLatin1String("DD_NAICS1997")) {
        // No cache and no format-text event hold the 1997 titles: the column gets its list.
        query = {&ddConnections().gConnDDNaics1997, QStringLiteral("NAICS1997"),
                 QStringLiteral("Select NAICS1997, long_ttl as lngtext from DD_NAICS1997")};
    } else if (table == QLatin1String("DD_VALIDVAL")) {
        // Filtered by field name, since this table holds the lists of many fields.
        query = {&ddConnections().gConnDDValidVal, QStringLiteral("fldvalue"),
                 QStringLiteral("Select fldvalue, lscname as lngtext from DD_VALIDVAL where ") +
                     db::textEquals(QStringLiteral("fldname"), fieldName)};
    } else if (table == QLatin1String("DD_PRODSERV")) {
        query = {&ddConnections().gConnDDProdServ, QStringLiteral("pscode"),
                 QStringLiteral("Select pscode, lscname as lngtext from DD_PRODSERV where ") +
                     db::textEquals(QStringLiteral("fldname"), fieldName)};
    } else if (table == QLatin1String("DD_UNITS")) {
        query = {&ddConnections().gConnDDUnits, QStringLiteral("UOMCODE"),
                 QStringLiteral("Select UOMCODE, UOMText as lngtext from DD_UNITS order by "
                                "UOMCode")};
    } else {
        ShowNotice(stubTable + QStringLiteral(" stubfile not found for field - ") + fieldName);
        return;
    }

    try {
        ForEachRow(*query.connection, query.sql, [&](const DictRow& row) {
            const QString code = rowText(row, query.codeColumn);
            QString text = rowText(row, QStringLiteral("lngtext")).trimmed();
            // A blank title falls back to the code, so code 12 with no text lists as 12.
            if (text.isEmpty()) {
                text = code;
            }
            // Rows without a code add nothing.
            if (!code.isEmpty()) {
                column.addValueItem(code, text);
            }
        });
        // Reached only when every row was read; a failure keeps the items added so far but leaves
        // translation off.
        column.setTranslate(true);
    } catch (const AppError& error) {
        reportStubError(stubTable, fieldName, error);
    }
}
