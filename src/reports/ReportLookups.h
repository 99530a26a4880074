#pragma once

#include <QString>
#include <QVariant>

#include "core/GeoRecCols.h"

// The caches as the report rows read them: a code the cache does not hold gives Null, so the
// row is still written without that text.
QVariant CachedTitle(const Collection<QString>& cache, const QVariant& code);

// An area's record from the geography cache, remembering the last one asked for: report rows
// come grouped by area. An area the cache does not know (or an empty cache) reads as the
// "No title" record without a population.
class AreaLookup {
  public:
    const GeoRecClass& operator()(const QString& geoId);

  private:
    QString m_key;
    GeoRecClass m_record;
    bool m_known = false;
};

// A population text as the reports show it: "Not Available" for an empty one.
QString PopulationText(const GeoRecClass& record);
