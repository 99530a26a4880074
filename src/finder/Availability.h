#pragma once

#include <QString>

// The parts of an availability text ("313'VL','ZQ'!", "006'VL'!'31','42'", "000'XX'") that
// the finder takes: the level digit, the programme list, an industry's sector and a product's
// sector list (the whole text when it has no "!").
struct AvailabilityParts {
    short level = 0;
    QString programmes;
    QString industrySector;
    QString productSectors;
};

AvailabilityParts CutAvailability(const QString& text);
