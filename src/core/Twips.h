#pragma once

#include <cmath>

// Twips, the unit of stored window placements: 1440 per inch of the screen's logical DPI.
constexpr int kTwipsPerInch = 1440;

inline int twipsToPixels(int twips, double dpi) {
    return static_cast<int>(std::lround(twips * dpi / kTwipsPerInch));
}

inline int pixelsToTwips(int pixels, double dpi) {
    return static_cast<int>(std::lround(pixels * kTwipsPerInch / dpi));
}
