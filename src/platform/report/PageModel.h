#pragma once

#include <QFont>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

#include "platform/report/ReportDesign.h"

class QFontMetricsF;
class QPainter;

// Laid-out pages: positioned texts and rules, in points (1/72 inch) from the page's top left.
namespace report {

struct PageItem {
    enum class Kind { Text, Rule };
    Kind kind = Kind::Text;
    QRectF rect;  // a rule runs along the rectangle's top edge
    QString text;
    Align align = Align::Left;
    int size = 8;  // font size in points
    bool bold = false;
    bool wrap =
        false;  // breaks onto the rectangle's further lines (WrapLines); otherwise cut with "…"
};

struct Page {
    std::vector<PageItem> items;
};

struct GroupStart {
    QString heading;
    int page = 0;  // 0-based
};

// Page `index` (0-based) of a report, made when asked for.
using PageSource = std::function<Page(int index)>;

QFont ItemFont(int size, bool bold);

// The lines of a wrapping text in `width`: broken at blanks and line breaks; a word wider
// than the width breaks after its last "@" or "." that fits, otherwise after the last
// character that fits, so no part of it is ever cut off. Layout and painting share it.
QStringList WrapLines(const QString& text, const QFontMetricsF& metrics, double width);

// The text item under `point`, if any.
const PageItem* ItemAt(const Page& page, QPointF point);

// The page's texts in reading order: one line of text per row of items, items of a row
// separated by a tab, a line break inside an item read as a blank.
QString PageText(const Page& page);

// Draws the page with the painter's coordinates in points.
void PaintPage(QPainter& painter, const Page& page);

}  // namespace report
