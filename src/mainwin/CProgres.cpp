/*
 * Drives a segmented progress bar drawn on a PictureBox, optionally mirrored into a status-bar
 * panel found by m_panelKey. setClient must come first, because Refresh and the color setters do
 * nothing without a client. CalcSegments derives the segment sizes from the picture's height.
 * ResizeEx trims the segment count and the picture's width so that whole segments fit.
 * PaintSegments fills a share of segments proportional to the value, and redraws only when that
 * number changes. The Min and Max setters throw when they would break Min < Max.
 */
#include "mainwin/CProgres.h"

#include <QApplication>
#include <QLabel>
#include <QPainter>
#include <QPalette>
#include <QStatusBar>
#include <cmath>

#include "mainwin/PictureBox.h"
#include "platform/base/AppError.h"

namespace {
constexpr long kTypeMismatch = 13;
constexpr long kMinNotBelowMax = static_cast<long>(static_cast<int>(0x80040002));
constexpr long kMaxNotAboveMin = static_cast<long>(static_cast<int>(0x80040003));
constexpr long kElementNotFound = 35601;
}  // namespace

int nearestEven(double x) {
    // For example, 2.5 rounds to 2 and 3.5 rounds to 4.
    return static_cast<int>(std::nearbyint(x));  // the default rounding mode: halves to even
}

CProgres::CProgres()
    : m_foreColor(QApplication::palette().color(QPalette::Highlight)),
      m_backColor(QApplication::palette().color(QPalette::Button)) {}

void CProgres::setClient(QObject* client) {
    auto* picture = qobject_cast<PictureBox*>(client);
    if (picture == nullptr) {
        // Anything but a PictureBox is rejected with kTypeMismatch, and the previous client is
        // kept.
        throw AppError(kTypeMismatch,
                       QStringLiteral("Client property must be of type PictureBox."));
    }
    m_client = picture;
    QPalette palette = picture->palette();
    palette.setColor(QPalette::Window, m_backColor);
    palette.setColor(QPalette::WindowText, m_foreColor);
    picture->setPalette(palette);
    // The picture is disabled, takes no focus and is hidden. ResizeEx then fits it to whole
    // segments.
    picture->setEnabled(false);
    picture->setFocusPolicy(Qt::NoFocus);
    picture->hide();
    ResizeEx();
}

void CProgres::setHost(QObject* host) {
    auto* bar = qobject_cast<QStatusBar*>(host);
    if (bar == nullptr) {
        throw AppError(kTypeMismatch, QStringLiteral("Host property must be of type StatusBar."));
    }
    m_host = bar;
    if (m_client) {
        ResizeEx();
    }
}

void CProgres::setValue(int value) {
    // The value is clamped, so with Min 0 and Max 100 a value of 150 is stored as 100.
    m_value = std::clamp(value, m_min, m_max);
    Refresh();
}

void CProgres::setMin(int value) {
    if (value >= m_max) {
        throw AppError(kMinNotBelowMax, QStringLiteral("Min property must be less than Max."));
    }
    m_min = value;
    Refresh();
}

void CProgres::setMax(int value) {
    if (value <= m_min) {
        // A Max at or below Min throws only when it is positive. Zero or a negative value is
        // ignored and Max is left unchanged.
        if (value > 0) {
            throw AppError(kMaxNotAboveMin,
                           QStringLiteral("Max property must be greater than Min."));
        }
        return;
    }
    m_max = value;
    Refresh();
}

void CProgres::setForeColor(const QColor& color) {
    m_foreColor = color;
    if (m_client) {
        Refresh(true);
    }
}

void CProgres::setBackColor(const QColor& color) {
    m_backColor = color;
    if (m_client) {
        Refresh(true);
    }
}

void CProgres::Refresh(bool clearFirst) {
    if (!m_client) {
        return;
    }
    if (clearFirst) {
        clearPicture();
    }
    PaintSegments();
}

void CProgres::Resize() {
    CalcSegments();
    Refresh(true);
}

void CProgres::ResizeEx() {
    if (m_fitting || !m_client) {
        return;
    }
    if (m_host && !m_panelKey.isEmpty()) {
        QWidget* panel = m_host->findChild<QWidget*>(m_panelKey);
        if (panel == nullptr) {
            throw AppError(kElementNotFound, QStringLiteral("Element not found"));
        }
        // The picture takes the panel's width and the bar's height, each less 4 pixels and never
        // below 0. A missing panel throws.
        m_client->resize(std::max(0, panel->width() - 4), std::max(0, m_host->height() - 4));
    }
    CalcSegments();
    const int w = m_client->width();
    // For example, at height 20 and width 100 the segments are 16 pixels high and 11 wide, and
    // there are 8 of them. That needs 115 pixels, 15 too many, while 7 segments need 101. Since -1
    // <= 15, the count drops to 7 and the width becomes 101.
    int needed = m_gap + m_segCount * (m_segWidth + m_gap);
    const int over = needed - w;
    const int shortBy = w - (needed - m_segWidth - m_gap);
    if (shortBy <= over && m_segCount > 0) {
        --m_segCount;
        needed = m_gap + m_segCount * (m_segWidth + m_gap);
    }
    // The flag makes any ResizeEx call made during this resize return at once.
    m_fitting = true;
    m_client->resize(std::max(0, needed), m_client->height());
    m_fitting = false;
    Refresh(true);
}

void CProgres::CalcSegments() {
    m_margin = 2;
    m_gap = 3;
    const int height = m_client ? m_client->height() : 0;
    // A picture under 5 pixels high has no room for a segment: the bar stays empty.
    m_segHeight = std::max(0, nearestEven(height - 2.0 * m_margin));
    // The segment width is two thirds of the height. CalcSegments deliberately counts one segment
    // more than fits, and ResizeEx decides whether to drop it.
    m_segWidth = nearestEven(2.0 / 3.0 * m_segHeight);
    const int width = m_client ? m_client->width() : 0;
    m_segCount = m_segHeight > 0 ? width / (m_segWidth + m_gap) + 1 : 0;
}

void CProgres::clearPicture() {
    m_painted = -1;  // forces the next painting
    m_image = QPixmap(std::max(1, m_client->width()), std::max(1, m_client->height()));
    m_image.fill(m_backColor);
}

void CProgres::PaintSegments() {
    const double range = m_max - m_min;
    const int filled =
        m_segCount > 0 && range > 0 ? nearestEven((m_value - m_min) / range * m_segCount) : 0;
    if (filled == m_painted) {
        return;
    }
    m_painted = filled;
    if (m_image.isNull()) {
        clearPicture();
        // clearPicture resets the cache to -1, so the count just computed is stored again.
        m_painted = filled;
    }
    {
        QPainter painter(&m_image);
        int x = m_margin;
        for (int i = 0; i < m_segCount; ++i) {
            painter.fillRect(
                QRect(QPoint(x, m_margin), QPoint(x + m_segWidth, m_margin + m_segHeight - 1)),
                i < filled ? m_foreColor : m_backColor);
            x += m_segWidth + m_gap;
        }
    }
    m_client->setPicture(m_image);
    if (m_host && !m_panelKey.isEmpty()) {
        auto* panel = m_host->findChild<QLabel*>(m_panelKey);
        if (panel == nullptr) {
            throw AppError(kElementNotFound, QStringLiteral("Element not found"));
        }
        panel->setPixmap(m_image);
        // The status-bar panel receives the same image as the picture.
        m_pace.repaint(*m_host);
    }
}
