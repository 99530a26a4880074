/*
 * Draws the program icon with a painter at six square sizes, all from one layout measured in
 * sixteenths of the side, and gathers them into one icon.
 */
#include "mainwin/ProgramIcon.h"

#include <QPainter>
#include <QPixmap>

namespace {

QPixmap drawn(int size) {
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    // Smoothing only at 32 pixels and above.
    painter.setRenderHint(QPainter::Antialiasing, size >= 32);
    // Every length is in units of a sixteenth of the side: 2 pixels at 32, 8 at 128.
    const qreal unit = size / 16.0;
    const QRectF sheet(0.5 * unit, 1.5 * unit, 15 * unit, 13 * unit);
    painter.setPen(QPen(QColor(30, 50, 90), qMax<qreal>(1.0, unit * 0.75)));
    painter.setBrush(Qt::white);
    painter.drawRect(sheet);
    painter.fillRect(QRectF(sheet.left(), sheet.top(), sheet.width(), 3 * unit),
                     QColor(50, 90, 170));
    painter.setPen(QPen(QColor(160, 170, 200), qMax<qreal>(1.0, unit * 0.5)));
    for (int row = 1; row <= 3; ++row) {
        const qreal y = sheet.top() + (3 + row * 2.5) * unit;
        painter.drawLine(QPointF(sheet.left(), y), QPointF(sheet.right(), y));
    }
    painter.drawLine(QPointF(sheet.left() + 5 * unit, sheet.top() + 3 * unit),
                     QPointF(sheet.left() + 5 * unit, sheet.bottom()));
    // The bars: figures rising to the right.
    const QColor bars[] = {QColor(230, 140, 30), QColor(40, 150, 70), QColor(200, 50, 50)};
    for (int i = 0; i < 3; ++i) {
        // Heights of 3, 5.5 and 8 units at offsets of 6.5, 9.3 and 12.1, each 2 wide: the last bar
        // ends 14.1 units from the sheet's left, within its 15.
        const qreal height = (3 + i * 2.5) * unit;
        const QRectF bar(sheet.left() + (6.5 + i * 2.8) * unit, sheet.bottom() - height, 2 * unit,
                         height);
        painter.fillRect(bar, bars[i]);
    }
    return pixmap;
}

}  // namespace

QIcon ProgramIcon() {
    QIcon icon;
    for (const int size : {16, 24, 32, 48, 64, 128}) {
        icon.addPixmap(drawn(size));
    }
    return icon;
}
