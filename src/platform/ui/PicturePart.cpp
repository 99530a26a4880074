/*
 * Reads a picture through QImageReader. When the panel shows less than the whole picture, it asks
 * the decoder for only that top-left rectangle. It returns the image with the whole picture's
 * size, or an empty part when nothing can be read.
 */
#include "platform/ui/PicturePart.h"

#include <QImageReader>
#include <QRect>

namespace ui {

PicturePart readPicturePart(const QString& hostFile, const QSize& area) {
    QImageReader reader(hostFile);
    PicturePart part;
    part.whole = reader.size();
    if (!area.isEmpty() && part.whole.isValid()) {
        const QRect shown = QRect(QPoint(0, 0), part.whole).intersected(QRect(QPoint(0, 0), area));
        if (shown.size() != part.whole) {
            reader.setClipRect(shown);
        }
    }
    part.image = reader.read();
    if (part.image.isNull()) {
        return {};
    }
    if (!part.whole.isValid()) {
        part.whole = part.image.size();  // a format that tells its size only once decoded
    }
    return part;
}

}  // namespace ui
