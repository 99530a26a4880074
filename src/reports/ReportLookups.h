#pragma once

#include <QHash>
#include <QString>
#include <QVariant>

#include "core/GeoRecCols.h"

// A title cache as the report rows read it: a code the cache does not hold gives Null, so the
// row is still written without that text. Codes repeat over a report's rows, so each answer is
// remembered by the code as written.
class TitleLookup {
  public:
    explicit TitleLookup(const Collection<QString>& cache) : m_cache(cache) {}
    QVariant operator()(const QVariant& code);

  private:
    const Collection<QString>& m_cache;
    QHash<QString, QVariant> m_seen;
    QString m_lastKey;  // rows often repeat the code of the row before
    QVariant m_last;
};

// An area's record from the geography cache, each remembered once asked for. An area the
// cache does not know (or an empty cache) reads as the "No title" record without a population.
class AreaLookup {
  public:
    const GeoRecClass& operator()(const QString& geoId);

  private:
    QHash<QString, GeoRecClass> m_seen;
    QString m_lastKey;
    const GeoRecClass* m_last = nullptr;
};

// A population text as the reports show it: "Not Available" for an empty one.
QString PopulationText(const GeoRecClass& record);
