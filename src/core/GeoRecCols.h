#pragma once

#include <QString>
#include <optional>

#include "platform/base/Collection.h"

// What the program shows about one geographic area of the dictionary's geography table.
struct GeoRecClass {
    QString GeoID;  // the record's key; "0" for the sentinel record
    QString ID_Title1;
    QString ID_Title2;
    QString ID_Title3;
    QString ID_TextDef;  // base name of the area's description
    QString ID_MapDef;   // base name of the area's map
    QString ID_Pop2002;  // formatted populations, empty for zero
    QString ID_Pop1997;
};

// Geography records keyed by GEO_ID (case-blind, in insertion order).
class GeoRecCols {
  public:
    // Keys the record by its GeoID; a GeoID already present raises 457 and changes nothing.
    void Add(const GeoRecClass& geoRec);

    // The record under key, else the sentinel record "0", else none: a collection loaded
    // without geography records answers every key with no record, and the caller shows the
    // raw code. Never raises.
    std::optional<GeoRecClass> Item(const QString& key) const;

    int Count() const { return static_cast<int>(m_records.count()); }

    // Raises 5 when key is absent.
    void Remove(const QString& key) { m_records.remove(key); }

    auto begin() const { return m_records.begin(); }
    auto end() const { return m_records.end(); }

  private:
    Collection<GeoRecClass> m_records;
};
