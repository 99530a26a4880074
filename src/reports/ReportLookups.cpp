#include "reports/ReportLookups.h"

#include "core/LookupCaches.h"

QVariant CachedTitle(const Collection<QString>& cache, const QVariant& code) {
    if (code.isNull()) {
        return {};
    }
    const QString key = code.toString();
    return cache.contains(key) ? QVariant(cache.item(key)) : QVariant();
}

const GeoRecClass& AreaLookup::operator()(const QString& geoId) {
    if (m_known && m_key == geoId) {
        return m_record;
    }
    const std::optional<GeoRecClass> found = lookups().gGeoRecs.Item(geoId);
    if (found) {
        m_record = *found;
    } else {
        m_record = GeoRecClass{};
        m_record.GeoID = QStringLiteral("0");
        m_record.ID_Title1 = m_record.ID_Title2 = m_record.ID_Title3 = QStringLiteral("No title");
    }
    m_key = geoId;
    m_known = true;
    return m_record;
}

QString PopulationText(const GeoRecClass& record) {
    return record.ID_Pop2002.isEmpty() ? QStringLiteral("Not Available") : record.ID_Pop2002;
}
