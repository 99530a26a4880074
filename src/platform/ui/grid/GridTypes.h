#pragma once

#include <QColor>
#include <QString>
#include <QVariant>
#include <QtGlobal>

namespace ui {

// A row's identity in its row source: stays with the row while the grid is re-bound to the
// same source, unlike the row's position, which sorting and filtering change.
using Bookmark = qint64;
constexpr Bookmark NoBookmark = -1;

enum class GridAlignment { Left, Right, Center, General };
enum class CellTipMode { None = 0, Anchored = 1, Floating = 2 };
enum class ScrollTipBar { Horizontal = 1, Vertical = 2 };

// What the cell-style and scroll-tip events may change; an invalid colour keeps the default.
struct CellStyle {
    QColor foreground;
    bool bold = false;
};

// A code of a column and the text shown in its place while translation is on.
struct ValueItem {
    QVariant value;
    QString displayValue;
};

// The look of a caption bar above the grid or its first split.
struct CaptionStyle {
    int fontSize = 0;  // points; 0 keeps the grid's font size
    bool bold = false;
    QColor foreground;
    QString picture;  // file stretched behind the caption; empty for none
};

}  // namespace ui
