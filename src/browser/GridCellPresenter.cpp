/*
 * Supplies the data grid's per-cell callbacks: the constructor installs lambdas in the grid's
 * event table that forward to the member methods, and the destructor empties that table again.
 * Unbound values are read from the clone recordset, positioned by bookmark, so the rows
 * recordset's current row stays where it is; until setRecordsets gives a clone, unbound cells keep
 * whatever value the grid passed in, and vertical scroll tips stay blank without the rows
 * recordset. Codes are turned into titles through the lookups, code-like and footnoted cells are
 * coloured, and tips come from column headings or symbol titles. An AppError in a callback is
 * swallowed, except in cell tips, which show the unexpected ones.
 */
#include "browser/GridCellPresenter.h"

#include <QColor>

#include "browser/CellTexts.h"
#include "browser/ComputedColumn.h"
#include "core/DictQuery.h"
#include "core/DisplayPrefs.h"
#include "core/ErrorBox.h"
#include "core/HashMod.h"
#include "core/HeadCols.h"
#include "core/SymbolArrays.h"
#include "platform/base/AppError.h"
#include "platform/db/Recordset.h"
#include "platform/ui/grid/DataGrid.h"
#include "platform/ui/grid/NumberFormat.h"

namespace {

// Blue, set bold, for cells whose text contains '-' or is two characters long, and for every
// scroll tip.
const QColor CodeColour(0, 0, 255);
// Red, set bold, for a value whose right-hand neighbour is a footnote mark while footnotes are on;
// it is applied after the code colour, so it wins.
const QColor FootnoteColour(255, 0, 0);
// Compared with the caption trimmed and upper-cased, so " Row # " matches too.
const QString RowNumberCaption = QStringLiteral("ROW #");

// Columns past this have no tips.
constexpr int LastTipColumn = 350;
// A cell tip this long gets a fixed width, so it wraps instead of running off the screen.
constexpr qsizetype LongTipLength = 51;
// Passed to setCellTipsWidth for long data-row tips; fetchCellTips resets the width to 0 on every
// call, so only those tips get it.
constexpr int LongTipWidthTwips = 4000;

// A cell text that marks a footnote in the column to its left.
bool isFootnoteMark(const QString& text) {
    // Only the last character counts: "12#" is a mark, and an empty text is not.
    return text.endsWith(QLatin1Char('#')) || text.endsWith(QLatin1Char('$')) ||
           text.endsWith(QLatin1Char('@'));
}

// "1,234p" .. "1,234s": the tip explains the range letter alone.
bool endsWithRangeFlag(const QString& tip) {
    // A lone letter such as "p" has no digit before it, so it stays a one-character tip and goes
    // to the symbol lookup as it is.
    if (tip.size() < 2) {
        return false;
    }
    const QChar last = tip.back();
    // "1,234p" qualifies, while "Map" does not, because 'a' is not a digit.
    return (last == u'p' || last == u'q' || last == u'r' || last == u's') &&
           tip.at(tip.size() - 2).isDigit();
}

}  // namespace

// The lambdas capture this, so the grid must not raise these events after the presenter is gone;
// the destructor sees to that.
GridCellPresenter::GridCellPresenter(ui::DataGrid& grid) : m_grid(grid) {
    ui::GridEvents& events = grid.events();
    events.unboundColumnFetch = [this](ui::Bookmark bookmark, int column, QVariant& value) {
        unboundColumnFetch(bookmark, column, value);
    };
    events.formatText = [this](int column, QString& value, ui::Bookmark) {
        formatText(column, value);
    };
    events.fetchCellStyle = [this](ui::Bookmark bookmark, int column, ui::CellStyle& style) {
        fetchCellStyle(bookmark, column, style);
    };
    events.fetchCellTips = [this](int column, qint64 row, QString& tip) {
        fetchCellTips(column, row, tip);
    };
    events.fetchScrollTips = [this](int column, ui::Bookmark bookmark, ui::ScrollTipBar bar,
                                    QString& tip, ui::CellStyle& style) {
        fetchScrollTips(column, bookmark, bar, tip, style);
    };
}

GridCellPresenter::~GridCellPresenter() {
    // Empties every callback, so the grid keeps no function that points at this destroyed object.
    m_grid.events() = {};
}

// Neither recordset is owned here, and either may be null.
void GridCellPresenter::setRecordsets(db::Recordset* rows, db::Recordset* clone) {
    m_rows = rows;
    m_clone = clone;
}

// Tried in order: the row-number column, then a computed column, then a stored field with its flag
// overlaid.
void GridCellPresenter::unboundColumnFetch(qint64 bookmark, int column, QVariant& value) {
    try {
        if (!m_clone) {
            return;
        }
        const ui::GridColumn& col = m_grid.column(column);
        db::Recordset& row = *m_clone;
        // Only the clone moves, so the grid's own current row is untouched.
        row.setBookmark(bookmark);
        if (col.caption().trimmed().toUpper() == RowNumberCaption) {
            value = row.absolutePosition();
            return;
        }
        if (const std::optional<ComputedFormula> formula = computedFormula(col)) {
            QString multiplier = formula->multiplier;
            value = NewColumn(TextOf(row.field(formula->left).value()),
                              TextOf(row.field(formula->right).value()), formula->op, multiplier);
            return;
        }
        const QString field = col.tag().toString();
        // A field's flag field is looked up by upper-cased name in m_flagFields first, and the
        // heading columns' FldFlag is the fallback.
        const auto known = m_flagFields.constFind(field.toUpper());
        const QString flagField =
            known != m_flagFields.cend() ? *known : lookups().gHeadCols.item(field)->FldFlag;
        const QString text = TextOf(row.field(field).value());
        QString flag;
        // A separate try, so a missing flag field does not blank the whole cell as the outer
        // handler would.
        try {
            flag = flagField.isEmpty() ? QString() : TextOf(row.field(flagField).value());
        } catch (const AppError&) {
            // A flag field the table lacks qualifies nothing: the value stands as it is.
        }
        value = OverlayFlag(text, flag);
    } catch (const AppError&) {
        // Any other failure leaves an empty cell instead of an error.
        value = QVariant();
    }
}

// GEO_ID codes become their ID_Title1, and an unknown code stays as it is; NAICS2002 codes become
// whatever the title lookup returns.
void GridCellPresenter::formatText(int column, QString& value) {
    try {
        const QString field = m_grid.column(column).dataField().toUpper();
        if (field == QLatin1String("GEO_ID")) {
            if (const std::optional<GeoRecClass> record = lookups().gGeoRecs.Item(value)) {
                value = record->ID_Title1;
            }
        } else if (field == QLatin1String("NAICS2002")) {
            value = lookups().gNaicsTitles.item(value);
        }
    } catch (const AppError&) {
    }
}

void GridCellPresenter::fetchCellStyle(qint64 bookmark, int column, ui::CellStyle& style) {
    try {
        const QString text = m_grid.column(column).cellText(bookmark);
        // For example "AB" or "31-33" is drawn blue and bold as a code.
        if (text.contains(QLatin1Char('-')) || text.size() == 2) {
            style.foreground = CodeColour;
            style.bold = true;
        }
        // The column + 1 check keeps the last column from reading past the grid.
        if (m_footNotes != 0 && column + 1 < m_grid.columnCount() &&
            isFootnoteMark(m_grid.column(column + 1).cellText(bookmark))) {
            style.foreground = FootnoteColour;
            style.bold = true;
        }
    } catch (const AppError&) {
    }
}

void GridCellPresenter::fetchCellTips(int column, qint64 row, QString& tip) {
    // Tips show only when the display preference ToolTipsFlag is 1 and the column is between 0 and
    // LastTipColumn.
    if (column < 0 || column > LastTipColumn || displayPrefs().ToolTipsFlag != 1) {
        return;
    }
    try {
        m_grid.setCellTipsWidth(0);
        const ui::GridColumn& col = m_grid.column(column);
        // Row -1 is the heading row: its tip becomes the HeadName120 of the column's caption.
        if (row == -1) {
            tip = lookups().gHeadCols.item(col.caption().trimmed().toUpper())->HeadName120;
        }
        // In a "#,##0" column a tip that reads as a number repeats the cell, so none is shown.
        if (col.numberFormat().startsWith(QLatin1String("#,##0")) && ui::readNumber(tip)) {
            tip.clear();
            return;
        }
        // "1,234p" becomes "p", which the next step turns into the letter's title.
        if (endsWithRangeFlag(tip)) {
            tip = QString(tip.back());
        }
        if (tip.size() == 1) {
            // The m_codeTip callback, when set, decides the title; otherwise the symbol titles are
            // used.
            tip = m_codeTip ? m_codeTip(col, tip) : lookups().gSymbolTitles.item(SymbolKey(tip));
            return;
        }
        if (ui::readNumber(tip)) {
            tip.clear();
        }
        if (tip.size() >= LongTipLength && row != -1) {
            // For example a 60-character data-row tip gets the fixed width, while the same heading
            // tip does not.
            m_grid.setCellTipsWidth(LongTipWidthTwips);
        }
    } catch (const AppError& error) {
        // Invalid-argument and out-of-range errors, as from a column or lookup miss, show no tip
        // silently.
        if (error.number() != err::InvalidArgument && error.number() != err::SubscriptOutOfRange) {
            ShowError(error);
        }
    }
}

void GridCellPresenter::fetchScrollTips(int column, qint64 bookmark, ui::ScrollTipBar bar,
                                        QString& tip, ui::CellStyle& style) {
    try {
        if (bar == ui::ScrollTipBar::Horizontal) {
            tip = m_grid.column(column).caption();
        } else if (m_rows) {
            // The row's position without moving the current row.
            const qint64 row = m_rows->rowOfBookmark(bookmark);
            if (row >= 0) {
                // The first row reads "Record: 1 of " followed by the row-count text, or by
                // nothing when no m_rowCountText callback is set.
                tip = QStringLiteral("Record: ") + QString::number(row + 1) +
                      QStringLiteral(" of ") + (m_rowCountText ? m_rowCountText() : QString());
            }
        }
        // Set even when the tip stays empty.
        style.foreground = CodeColour;
    } catch (const AppError&) {
    }
}
