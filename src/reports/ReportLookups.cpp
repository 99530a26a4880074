/*
 * Fills the two memoised lookups: TitleLookup turns a code into its title from a string cache, and
 * AreaLookup turns an area id into its texts from GeoRecords. Both go through CodeMemo, so each
 * code reaches the underlying cache at most once per lookup object.
 */
#include "reports/ReportLookups.h"

#include "core/HashMod.h"
#include "core/LookupCaches.h"
#include "platform/db/RowWalk.h"
#include "reports/ReportRow.h"

const QByteArray* TitleLookup::operator()(QByteArrayView code) {
    // A miss is memoised as nullopt too, so an unknown code repeated on many rows asks the cache
    // only once.
    const std::optional<QByteArray>& title = m_seen.get(code, [&]() -> std::optional<QByteArray> {
        const QString key = QString::fromUtf8(code);
        if (!m_cache.contains(key)) {
            return std::nullopt;
        }
        return m_cache.item(key).toUtf8();
    });
    // Points into the memo's unordered_map, whose elements keep their address when later codes are
    // added.
    return title ? &*title : nullptr;
}

const QByteArray* TitleLookup::operator()(const db::RowWalk& walk, int column) {
    // A Null cell returns null before CellText runs; m_buffer is reused for cells that are not
    // stored as text.
    return walk.isNull(column) ? nullptr : (*this)(CellText(walk, column, m_buffer));
}

const AreaTexts& AreaLookup::operator()(QByteArrayView geoId) {
    return m_seen.get(geoId, [&] {
        const std::optional<GeoRecClass> record = GeoRecords().Item(QString::fromUtf8(geoId));
        if (!record) {
            // An unknown area gets "No title" for both titles and the same "Not Available"
            // population as an empty one.
            const QByteArray none("No title");
            return AreaTexts{none, none, QByteArray("Not Available")};
        }
        return AreaTexts{record->ID_Title1.toUtf8(), record->ID_Title3.toUtf8(),
                         record->ID_Pop2002.isEmpty() ? QByteArray("Not Available")
                                                      : record->ID_Pop2002.toUtf8()};
    });
}
