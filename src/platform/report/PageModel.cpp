/*
 * Lays out and reads back pages built from positioned items. ItemFont and WrapLines are also used
 * by the paginator to measure texts, so the heights it reserves match what PaintPage draws.
 * PaintPage draws each item either wrapped line by line or cut with an ellipsis. ItemAt finds the
 * text under a point. PageText rebuilds reading order: it groups texts whose vertical spans
 * overlap into rows, then orders each row from left to right.
 */
#include "platform/report/PageModel.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QStringList>
#include <algorithm>

namespace report {

namespace {

// Left, and any value not listed, falls out of the switch and becomes Qt::AlignLeft.
Qt::Alignment QtAlign(Align align) {
    switch (align) {
        case Align::Center:
            return Qt::AlignHCenter;
        case Align::Right:
            return Qt::AlignRight;
        case Align::Left:
            break;
    }
    return Qt::AlignLeft;
}

}  // namespace

// The same size and weight always give an equal font, so measurements can be cached by those two
// values.
QFont ItemFont(int size, bool bold) {
    // Pixel sizes: the painter's unit is the point, so a pixel of the font is a point.
    QFont font(QStringLiteral("Sans Serif"));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(size);
    font.setBold(bold);
    return font;
}

// Packs words greedily onto each line. A word that does not fit even on a line of its own is split
// by a binary search for its longest fitting head.
QStringList WrapLines(const QString& text, const QFontMetricsF& metrics, double width) {
    const auto fits = [&](QStringView part) {
        return metrics.horizontalAdvance(part.toString()) <= width;
    };
    // Fast path: the text comes back unchanged, including any leading or trailing blanks.
    if (!text.contains(QLatin1Char('\n')) && fits(text)) {
        return {text};  // most cells: one line as it stands
    }
    QStringList lines;
    for (const QString& paragraph : text.split(QLatin1Char('\n'))) {
        QString line;
        for (QStringView word :
             QStringView(paragraph).split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            if (!line.isEmpty()) {
                const QString joined = line + QLatin1Char(' ') + word.toString();
                if (fits(joined)) {
                    line = joined;
                    continue;
                }
                // The line is full: it is emitted, and the word starts afresh below (split first
                // if it is still too wide).
                lines << line;
                line.clear();
            }
            // A single character that does not fit is left whole, which guarantees this loop ends.
            while (word.size() > 1 && !fits(word)) {
                // The longest head that fits (at least one character), ended after its last
                // "@" or "." when it holds one.
                qsizetype low = 1, high = word.size() - 1;
                // The search keeps low as a head that fits (or the one-character minimum) and high
                // below the word's length. Example: 10 characters of which 6 fit gives mid 5 (low
                // 5), then 7 (high 6), then 6 (low 6).
                while (low < high) {
                    // Rounding up makes low = mid always move forward, so the search terminates.
                    const qsizetype mid = (low + high + 1) / 2;
                    if (fits(word.left(mid))) {
                        low = mid;
                    } else {
                        high = mid - 1;
                    }
                }
                const qsizetype mark = std::max(word.left(low).lastIndexOf(QLatin1Char('@')),
                                                word.left(low).lastIndexOf(QLatin1Char('.')));
                const qsizetype cut = mark >= 0 ? mark + 1 : low;
                lines << word.left(cut).toString();
                word = word.mid(cut);
            }
            // The remainder fits (or is one character) and opens the next line, so following words
            // may join it.
            line = word.toString();
        }
        lines << line;
    }
    return lines;
}

// Returns the first match in item order; rules never match.
const PageItem* ItemAt(const Page& page, QPointF point) {
    for (const PageItem& item : page.items) {
        if (item.kind == PageItem::Kind::Text && item.rect.contains(point)) {
            return &item;
        }
    }
    return nullptr;
}

QString PageText(const Page& page) {
    std::vector<const PageItem*> texts;
    for (const PageItem& item : page.items) {
        if (item.kind == PageItem::Kind::Text) {
            texts.push_back(&item);
        }
    }
    // A stable sort keeps the items' own order among equal tops.
    std::stable_sort(texts.begin(), texts.end(), [](const PageItem* a, const PageItem* b) {
        return a->rect.top() < b->rect.top();
    });
    // Items whose heights overlap make one line (headings sit on a common foot), left to right.
    QStringList lines;
    // Each row starts at the topmost unused item and takes in every item whose top lies above the
    // row's lowest bottom so far. Example: spans 0–10, 8–20 and 19–30 chain into one row, even
    // though the first and third do not overlap.
    for (size_t start = 0; start < texts.size();) {
        double bottom = texts[start]->rect.bottom();
        size_t end = start + 1;
        while (end < texts.size() && texts[end]->rect.top() < bottom) {
            bottom = std::max(bottom, texts[end]->rect.bottom());
            ++end;
        }
        std::vector<const PageItem*> line(texts.begin() + qsizetype(start),
                                          texts.begin() + qsizetype(end));
        std::stable_sort(line.begin(), line.end(), [](const PageItem* a, const PageItem* b) {
            return a->rect.left() < b->rect.left();
        });
        QStringList cells;
        for (const PageItem* item : line) {
            cells << QString(item->text).replace(QLatin1Char('\n'), QLatin1Char(' '));
        }
        lines << cells.join(QLatin1Char('\t'));
        start = end;
    }
    return lines.join(QLatin1Char('\n'));
}

// save/restore hands the caller back its pen and font.
void PaintPage(QPainter& painter, const Page& page) {
    painter.save();
    painter.setPen(QPen(Qt::black, 0.5));
    for (const PageItem& item : page.items) {
        if (item.kind == PageItem::Kind::Rule) {
            painter.drawLine(item.rect.topLeft(), item.rect.topRight());
            continue;
        }
        const QFont font = ItemFont(item.size, item.bold);
        painter.setFont(font);
        // Top alignment matters because row rectangles take the tallest cell's height; without it,
        // shorter cells would float.
        const Qt::Alignment align = QtAlign(item.align) | Qt::AlignTop;
        if (item.wrap) {
            const QFontMetricsF metrics(font);
            // Each wrapped line gets a one-line-high rectangle and moves down by the font height,
            // matching the lines-times-height that textHeight reserves.
            QRectF line(item.rect.topLeft(), QSizeF(item.rect.width(), metrics.height()));
            for (const QString& text : WrapLines(item.text, metrics, item.rect.width())) {
                painter.drawText(line, int(align), text);
                line.translate(0, metrics.height());
            }
        } else {
            // An unwrapped text is shortened to the rectangle's width with a trailing ellipsis.
            const QString shown =
                QFontMetricsF(font).elidedText(item.text, Qt::ElideRight, item.rect.width());
            painter.drawText(item.rect, int(align), shown);
        }
    }
    painter.restore();
}

}  // namespace report
