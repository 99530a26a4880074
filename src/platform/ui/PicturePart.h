#pragma once

#include <QImage>
#include <QSize>
#include <QString>

namespace ui {

// The top-left part of a picture file that a panel shows unscaled at its top left.
struct PicturePart {
    QImage image;  // null when the file is no picture that can be read
    QSize whole;   // the whole picture's size
};

// Whether a panel of `area` showing a picture of size `whole` at its top left shows only
// pixels of its top-left part of size `part`.
inline bool partCovers(const QSize& part, const QSize& whole, const QSize& area) {
    return (part.width() >= whole.width() || part.width() >= area.width()) &&
           (part.height() >= whole.height() || part.height() >= area.height());
}

// Decodes only the top-left part of the picture in `hostFile` that a panel of `area` shows;
// the whole picture when `area` is empty. A part decodes in a fraction of the whole's time
// and memory.
PicturePart readPicturePart(const QString& hostFile, const QSize& area = QSize());

}  // namespace ui
