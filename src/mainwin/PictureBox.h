#pragma once

#include <QPixmap>
#include <QWidget>

#include "platform/ui/PicturePart.h"

// A panel that shows its picture at its top left, unscaled, on its background colour.
class PictureBox : public QWidget {
    Q_OBJECT
  public:
    explicit PictureBox(QWidget* parent = nullptr);

    void setPicture(const QPixmap& picture);
    // Shows the top-left part of the picture in `hostFile`; the rest is read from the file
    // when the panel grows past the part.
    void setPicturePart(ui::PicturePart part, const QString& hostFile);
    const QPixmap& picture() const { return m_picture; }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    QPixmap m_picture;
    // While only a part is shown: the file and size of the whole picture.
    QString m_restFile;
    QSize m_whole;
};
