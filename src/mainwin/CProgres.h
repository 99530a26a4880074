#pragma once

#include <QColor>
#include <QPixmap>
#include <QPointer>
#include <QString>

#include "platform/ui/PaintPace.h"

class PictureBox;
class QObject;
class QStatusBar;

// A progress bar of separate filled boxes, drawn off-screen into a hidden picture box and
// handed to one status-bar panel (the child of the host named PanelKey) as its picture. It
// repaints only when the number of filled segments changes.
class CProgres {
  public:
    CProgres();

    // The drawing surface; anything but a PictureBox raises 13 and keeps the old one.
    void setClient(QObject* client);
    PictureBox* Client() const { return m_client; }
    // The status bar; anything but a QStatusBar raises 13 and keeps the old one.
    void setHost(QObject* host);
    QStatusBar* Host() const { return m_host; }
    void setPanelKey(const QString& key) { m_panelKey = key; }
    QString PanelKey() const { return m_panelKey; }

    // Kept within min..Max.
    void setValue(int value);
    int Value() const { return m_value; }
    // A minimum not below Max raises 0x80040002.
    void setMin(int value);
    int min() const { return m_min; }
    // A maximum not above min raises 0x80040003 when positive and is ignored otherwise.
    void setMax(int value);
    int Max() const { return m_max; }

    void setForeColor(const QColor& color);
    QColor ForeColor() const { return m_foreColor; }
    void setBackColor(const QColor& color);
    QColor BackColor() const { return m_backColor; }

    void Refresh(bool clearFirst = false);
    // Geometry from the picture as it is, and a full repaint.
    void Resize();
    // Fits the picture to the host's panel, trims it to whole segments and repaints.
    void ResizeEx();

    // The geometry and the last painting, in pixels and counts.
    int segmentWidth() const { return m_segWidth; }
    int segmentHeight() const { return m_segHeight; }
    int segmentCount() const { return m_segCount; }
    int paintedCount() const { return m_painted; }
    // The picture as last drawn.
    const QPixmap& image() const { return m_image; }

  private:
    void CalcSegments();
    void PaintSegments();
    void clearPicture();

    QPointer<PictureBox> m_client;
    QPointer<QStatusBar> m_host;
    QString m_panelKey;
    int m_value = 0;
    int m_min = 0;
    int m_max = 100;
    QColor m_foreColor;
    QColor m_backColor;

    int m_segWidth = 0;
    int m_segHeight = 0;
    int m_gap = 3;
    int m_margin = 2;
    int m_segCount = 0;
    int m_painted = 0;
    bool m_fitting = false;
    QPixmap m_image;
    ui::PaintPace m_pace;
};

// Whole number nearest to x, halves to the even neighbour.
int nearestEven(double x);
