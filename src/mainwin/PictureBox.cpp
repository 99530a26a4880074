/*
 * Shows a picture unscaled at the top left. Given only the top-left part of a larger picture, it
 * keeps the host file and whole size, and a paint reads the whole picture once the panel outgrows
 * the part.
 */
#include "mainwin/PictureBox.h"

#include <QPainter>
#include <utility>

PictureBox::PictureBox(QWidget* parent) : QWidget(parent) {
    setAutoFillBackground(true);
}

void PictureBox::setPicture(const QPixmap& picture) {
    m_picture = picture;
    m_restFile.clear();
    update();
}

void PictureBox::setPicturePart(ui::PicturePart part, const QString& hostFile) {
    m_picture = QPixmap::fromImage(std::move(part.image));  // its pixels, not a copy
    m_whole = part.whole;
    // No file is kept when the part already covers the whole size, so no paint ever reads it.
    m_restFile = ui::partCovers(m_picture.size(), m_whole, m_whole) ? QString() : hostFile;
    update();
}

void PictureBox::paintEvent(QPaintEvent*) {
    if (!m_restFile.isEmpty() && !ui::partCovers(m_picture.size(), m_whole, size())) {
        // Read once, whole: a window dragged larger would otherwise read it again and again.
        ui::PicturePart whole = ui::readPicturePart(std::exchange(m_restFile, QString()));
        if (whole.image.size() == m_whole) {
            m_picture = QPixmap::fromImage(std::move(whole.image));
        }
    }
    if (!m_picture.isNull()) {
        QPainter(this).drawPixmap(0, 0, m_picture);
    }
}
