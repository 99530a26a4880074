/*
 * Splits an availability text by position: the third character is the level, the characters from
 * the fourth up to "!" are the programmes, and the first two are the industry sector.
 */
#include "finder/Availability.h"

AvailabilityParts CutAvailability(const QString& text) {
    AvailabilityParts parts;
    parts.level = static_cast<short>(text.mid(2, 1).toInt());
    const qsizetype bang = text.indexOf(QLatin1Char('!'));
    // For "313'VL','ZQ'!" the "!" is at index 12, which gives programmes "'VL','ZQ'" and an empty
    // product list.
    parts.programmes = bang < 0 ? text.mid(3) : text.mid(3, bang - 3);
    parts.industrySector = text.left(2);
    parts.productSectors = bang < 0 ? text : text.mid(bang + 1);
    return parts;
}
