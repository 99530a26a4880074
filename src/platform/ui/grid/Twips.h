#pragma once

#include <QPaintDevice>
#include <cmath>

namespace ui {

// Widths and margins are kept in twips: 1440 to the inch of the device's logical resolution.
inline int twipsToPixels(double twips, int dpi) {
    return static_cast<int>(std::lround(twips * dpi / 1440.0));
}
inline int twipsToPixels(double twips, const QPaintDevice& device) {
    return twipsToPixels(twips, device.logicalDpiX());
}
inline int pixelsToTwips(int pixels, int dpi) {
    return dpi > 0 ? static_cast<int>(std::lround(pixels * 1440.0 / dpi)) : 0;
}

}  // namespace ui
