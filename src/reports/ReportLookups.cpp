#include "reports/ReportLookups.h"

#include "core/LookupCaches.h"

QVariant TitleLookup::operator()(const QVariant& code) {
    if (code.isNull()) {
        return {};
    }
    const QString key = code.toString();
    if (key == m_lastKey && !m_lastKey.isNull()) {
        return m_last;
    }
    auto seen = m_seen.constFind(key);
    if (seen == m_seen.cend()) {
        seen = m_seen.insert(key, m_cache.contains(key) ? QVariant(m_cache.item(key)) : QVariant());
    }
    m_lastKey = key;
    m_last = *seen;
    return m_last;
}

const GeoRecClass& AreaLookup::operator()(const QString& geoId) {
    if (m_last && geoId == m_lastKey) {
        return *m_last;
    }
    m_lastKey = geoId;
    const auto seen = m_seen.constFind(geoId);
    if (seen != m_seen.cend()) {
        m_last = &*seen;
        return *m_last;
    }
    GeoRecClass record;
    if (const std::optional<GeoRecClass> found = lookups().gGeoRecs.Item(geoId)) {
        record = *found;
    } else {
        record.GeoID = QStringLiteral("0");
        record.ID_Title1 = record.ID_Title2 = record.ID_Title3 = QStringLiteral("No title");
    }
    m_last = &*m_seen.insert(geoId, record);
    return *m_last;
}

QString PopulationText(const GeoRecClass& record) {
    return record.ID_Pop2002.isEmpty() ? QStringLiteral("Not Available") : record.ID_Pop2002;
}
