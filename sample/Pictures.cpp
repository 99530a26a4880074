/*
 * Draws the disc's launcher and decoration images with QPainter and writes them into the directory
 * passed to writePictures. writePictures calls each drawing helper with fixed sizes and colours
 * and hands the result to save. It writes two gradient banners with right-aligned titles as JPEG,
 * a round seal as PNG and two horizontal gradient strips as BMP. A failed write throws, so any
 * files after it are not created.
 */
#include <QFont>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>
#include <stdexcept>

#include "Documents.h"

namespace sample {
namespace {

// Only "JPG" gets quality 90; every other format passes -1, which lets Qt pick its default. A
// failed write throws std::runtime_error naming the path and stops writePictures at that file.
void save(const QImage& image, const QString& path, const char* format) {
    if (!image.save(path, format, format == QByteArrayLiteral("JPG") ? 90 : -1))
        throw std::runtime_error(("cannot write " + path).toStdString());
}

// A launcher backdrop: the picture box shows it unscaled from its top-left corner and the
// entries stand on its left two thirds, so the titles sit low on the right.
QImage banner(int w, int h, QColor top, QColor bottom, const QString& title,
              const QString& subtitle) {
    // RGB32 has no alpha, and the gradient fill below covers every pixel.
    QImage img(w, h, QImage::Format_RGB32);
    QPainter p(&img);
    QLinearGradient g(0, 0, 0, h);
    g.setColorAt(0, top);
    g.setColorAt(1, bottom);
    p.fillRect(img.rect(), g);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(255, 255, 255, 60), 2));
    for (int i = 0; i < 6; ++i)
        p.drawLine(0, h - 20 - i * 14, w, h - 60 - i * 22);
    p.setPen(QColor(30, 50, 90, 200));
    QFont f(QStringLiteral("Sans Serif"));
    f.setPixelSize(h / 16);
    f.setBold(true);
    p.setFont(f);
    // For 1600 x 1200 the title box starts at x 800, y 900 and is 720 wide and 100 tall, ending 80
    // px short of the right edge; the title is 75 px high. The subtitle uses the same box moved
    // down 100 px, at 30 px.
    const QRect titleBox(w / 2, h - h / 4, w / 2 - w / 20, h / 12);
    p.drawText(titleBox, Qt::AlignRight | Qt::AlignVCenter, title);
    f.setPixelSize(h / 40);
    f.setBold(false);
    p.setFont(f);
    p.drawText(titleBox.translated(0, h / 12), Qt::AlignRight | Qt::AlignTop, subtitle);
    return img;
}

// Transparent square with a radial-gradient disc and two gold rings. At size 128 the outer ring is
// inset about 5 px with a pen near 5.3 px, the inner ring is inset about 23 px with a 2 px pen,
// and the centred text is 16 px.
QImage seal(int size) {
    QImage img(size, size, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QRadialGradient g(size / 2.0, size / 2.0, size / 2.0);
    g.setColorAt(0, QColor(40, 80, 150));
    g.setColorAt(1, QColor(10, 30, 80));
    p.setBrush(g);
    p.setPen(QPen(QColor(200, 170, 60), size / 24.0));
    p.drawEllipse(QRectF(size * 0.04, size * 0.04, size * 0.92, size * 0.92));
    p.setPen(QPen(QColor(200, 170, 60), size / 64.0));
    p.drawEllipse(QRectF(size * 0.18, size * 0.18, size * 0.64, size * 0.64));
    p.setPen(QColor(230, 210, 140));
    QFont f(QStringLiteral("Serif"));
    f.setPixelSize(size / 8);
    f.setBold(true);
    p.setFont(f);
    p.drawText(QRect(0, 0, size, size), Qt::AlignCenter, QStringLiteral("HSO"));
    return img;
}

// Colour runs horizontally from left at x 0 to right at x w, the same on every row.
QImage gradient(int w, int h, QColor left, QColor right) {
    QImage img(w, h, QImage::Format_RGB32);
    QPainter p(&img);
    QLinearGradient g(0, 0, w, 0);
    g.setColorAt(0, left);
    g.setColorAt(1, right);
    p.fillRect(img.rect(), g);
    return img;
}

}  // namespace

void writePictures(const QString& auxil) {
    save(banner(1600, 1200, QColor(236, 241, 250), QColor(176, 198, 230), QStringLiteral("Tarvo02"),
                QStringLiteral("The 2002 Velmar")),
         auxil + QStringLiteral("/splash_bkgrd.jpg"), "JPG");
    save(banner(1600, 1200, QColor(250, 238, 232), QColor(226, 184, 168),
                QStringLiteral("TarvoTRQ"), QStringLiteral("Harnwick Statistical Office")),
         auxil + QStringLiteral("/trq_logo.jpg"), "JPG");
    save(seal(128), auxil + QStringLiteral("/hwk_seal.png"), "PNG");
    save(gradient(256, 24, QColor(20, 60, 120), QColor(120, 170, 220)),
         auxil + QStringLiteral("/gradient_main.bmp"), "BMP");
    save(gradient(256, 20, QColor(70, 110, 160), QColor(190, 210, 235)),
         auxil + QStringLiteral("/gradient_sub.bmp"), "BMP");
}

}  // namespace sample
