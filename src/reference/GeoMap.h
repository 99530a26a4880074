#pragma once

#include <QString>

// Fills the reference-map window for one area from its geography record: description text,
// map picture and title, and shows the area's PDF map (gMapsDir & geoId & "M.pdf") in the
// program's own viewer. A GEO_ID that is empty or holds anything but letters and digits does
// nothing.
void ShowGeoMap(const QString& geoId);

// Whether `geoId` may name a file: letters and digits only, not empty.
bool IsPlainGeoId(const QString& geoId);
