#pragma once

#include <QPaintDevice>
#include <cmath>

namespace ui {

// Placements, widths and margins are kept in twips: 1440 to the inch of the logical resolution.
constexpr int kTwipsPerInch = 1440;

inline int twipsToPixels(double twips, double dpi) {
    return static_cast<int>(std::lround(twips * dpi / kTwipsPerInch));
}
inline int twipsToPixels(double twips, const QPaintDevice& device) {
    return twipsToPixels(twips, device.logicalDpiX());
}
inline int pixelsToTwips(int pixels, double dpi) {
    return dpi > 0 ? static_cast<int>(std::lround(pixels * kTwipsPerInch / dpi)) : 0;
}

}  // namespace ui
