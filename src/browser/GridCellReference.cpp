/*
 * Turns grid cells into texts for the footnote and document window. GridCellReference listens to
 * the grid's mouse signals: a right-button press goes to rightClick and every pointer move to
 * pointerOver, and both read the cell through cellAt, which moves the recordset given by m_rows to
 * the row's bookmark and reads the stored code. RightClickReference and FootnoteReference pick a
 * text by the upper-cased field, and ShowDocument writes it into the shared documentShown() state
 * before asking the shell to show the window.
 */
#include "browser/GridCellReference.h"

#include "core/DDConnections.h"
#include "core/DictQuery.h"
#include "core/DocPath.h"
#include "core/DocumentShown.h"
#include "core/ErrorBox.h"
#include "core/HashMod.h"
#include "core/LookupCaches.h"
#include "core/Shell.h"
#include "core/Tarvo2002.h"
#include "platform/base/AppError.h"
#include "platform/db/Recordset.h"
#include "platform/ui/grid/DataGrid.h"
#include "tablewin/GridViewSql.h"

namespace {

// An area's text file name from the data: a plain name inside the text folder, never a path.
bool plainFileName(const QString& name) {
    // "al01" passes, while "../x", "a/b", "a\b" and "C:x" are refused.
    return !name.isEmpty() && !name.contains(QLatin1Char('/')) &&
           !name.contains(QLatin1Char('\\')) && !name.contains(QLatin1String("..")) &&
           !name.contains(QLatin1Char(':'));
}

// Shows `text` in the footnote window; a text without a title keeps the window's title.
void ShowDocument(const ReferenceText& text) {
    // The shared state is changed in place, so whatever reads documentShown() later sees the new
    // canvas and file.
    DocumentShown& shown = documentShown();
    shown.DispCanvas = text.canvas;
    if (text.title) {
        shown.DispTitle = *text.title;
    }
    shown.DispFile = text.file;
    if (Shell* main = shell()) {
        main->showDocumentWindow(true);
    }
}

}  // namespace

// GEO_ID always gives a TEXT canvas, with a title and file only for a known record; NAICS2002
// always gives a WEB canvas and a page from GetDocPath, with a title only for a known code.
std::optional<ReferenceText> RightClickReference(const QString& field, const QString& value) {
    const QString upper = field.toUpper();
    if (upper == QLatin1String("GEO_ID")) {
        ReferenceText text{QStringLiteral("TEXT"), std::nullopt, QString()};
        if (const std::optional<GeoRecClass> record = GeoRecords().Item(value)) {
            text.title = QStringLiteral("Geography: ") + record->ID_Title3;
            // A name that would lead out of the folder names no file.
            if (plainFileName(record->ID_TextDef)) {
                // For example an ID_TextDef of "al" names gMapTextDir followed by "al.txt".
                text.file = folders().gMapTextDir + record->ID_TextDef + QStringLiteral(".txt");
            }
        }
        return text;
    }
    if (upper == QLatin1String("NAICS2002")) {
        ReferenceText text{QStringLiteral("WEB"), std::nullopt, QString()};
        if (lookups().gNaicsTitles.contains(value)) {
            text.title = QStringLiteral("NAICS: ") + lookups().gNaicsTitles.item(value);
        }
        text.file = GetDocPath(HtmlFileQuery(value), ddConnections().gConnHelpFile,
                               folders().gHtmlDir, value);
        return text;
    }
    return std::nullopt;
}

std::optional<ReferenceText> FootnoteReference(const QString& field, const QString& value) {
    const QString upper = field.toUpper();
    // Only the two product-line fields, NPC and MATFUEL, carry footnotes.
    if (upper != QLatin1String("NPC") && upper != QLatin1String("MATFUEL")) {
        return std::nullopt;
    }
    QString footnote;
    // Only the first matching row is read; with no row the footnote stays empty, and an empty text
    // gives no reference.
    FirstRow(ddConnections().gConnDDFootnotes, FootnoteSql(value), [&footnote](const DictRow& row) {
        footnote = TextOf(row(QStringLiteral("lngtext")));
    });
    if (footnote.isEmpty()) {
        return std::nullopt;
    }
    // For the RichText canvas the file member holds the footnote text itself.
    return ReferenceText{QStringLiteral("RichText"), QStringLiteral("Footnote: ") + value,
                         footnote};
}

GridCellReference::GridCellReference(ui::DataGrid& grid, std::function<db::Recordset*()> rows,
                                     QObject* parent)
    : QObject(parent), m_grid(grid), m_rows(std::move(rows)) {
    // Connected with this as context, so the handlers stop when this object is destroyed.
    connect(&grid, &ui::DataGrid::mouseButtonPressed, this,
            [this](Qt::MouseButton button, Qt::KeyboardModifiers, QPoint position) {
                if (button == Qt::RightButton) {
                    rightClick(position);
                }
            });
    connect(&grid, &ui::DataGrid::mouseMoved, this,
            [this](Qt::MouseButtons, Qt::KeyboardModifiers, QPoint position) {
                pointerOver(position);
            });
}

std::optional<std::pair<QString, QString>> GridCellReference::cellAt(QPoint position) const {
    const qint64 row = m_grid.rowContaining(position.y());
    const int column = m_grid.columnContaining(position.x());
    // Called on every lookup, so it gives the recordset as it is now, which may be null.
    db::Recordset* rows = m_rows();
    if (row < 0 || column < 0 || !rows) {
        return std::nullopt;
    }
    const QString field = m_grid.column(column).dataField();
    if (field.isEmpty()) {
        // A column without a data field gives an empty pair rather than none, so a right click on
        // it still reaches the fallback that shows the window as it was.
        return std::pair{QString(), QString()};
    }
    // Moves the current row of the shared recordset as a side effect.
    rows->setBookmark(m_grid.bookmark(row));
    return std::pair{field.toUpper(), TextOf(rows->field(field).value())};
}

void GridCellReference::rightClick(QPoint position) {
    try {
        const auto cell = cellAt(position);
        if (!cell) {
            return;
        }
        if (const std::optional<ReferenceText> text =
                RightClickReference(cell->first, cell->second)) {
            ShowDocument(*text);
        } else if (Shell* main = shell()) {
            // Another column shows the window as it was left.
            main->showDocumentWindow(false);
        }
    } catch (const AppError& error) {
        // A failing page lookup from RightClickReference is shown to the user.
        ShowError(error);
    }
}

void GridCellReference::pointerOver(QPoint position) {
    try {
        const auto cell = cellAt(position);
        if (!cell ||
            (cell->first != QLatin1String("NPC") && cell->first != QLatin1String("MATFUEL"))) {
            return;
        }
        // Pointer moves come constantly; matching the window's title skips reloading the footnote
        // already shown.
        if (documentShown().DispTitle == QStringLiteral("Footnote: ") + cell->second) {
            return;  // that footnote is already in the window
        }
        // A product line without a footnote leaves the window as it is.
        if (std::optional<ReferenceText> text = FootnoteReference(cell->first, cell->second)) {
            ShowDocument(*text);
        }
    } catch (const AppError&) {
        // A table without footnotes shows none.
    }
}
