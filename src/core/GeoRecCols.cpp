/*
 * Keeps geography records under their GeoID and falls back to the sentinel record "0" for any key
 * not found.
 */
#include "core/GeoRecCols.h"

#include "platform/base/AppError.h"

void GeoRecCols::Add(const GeoRecClass& geoRec) {
    // A record without a key could never be found again.
    if (geoRec.GeoID.isEmpty()) {
        throw AppError(err::InvalidArgument);
    }
    m_records.add(geoRec.GeoID, geoRec);
}

// An empty key skips the lookup and goes straight to the sentinel fallback.
std::optional<GeoRecClass> GeoRecCols::Item(const QString& key) const {
    if (!key.isEmpty() && m_records.contains(key)) {
        return m_records.item(key);
    }
    if (m_records.contains(QStringLiteral("0"))) {
        return m_records.item(QStringLiteral("0"));
    }
    return std::nullopt;
}
