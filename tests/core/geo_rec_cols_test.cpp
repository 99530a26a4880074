/*
 * Checks GeoRecCols, a collection of GeoRecClass records keyed by GeoID without regard to case.
 * Item returns an optional that is empty while the collection is empty. Otherwise Item returns the
 * matching record, or for an unknown or empty key the record whose GeoID is "0". Add raises on a
 * duplicate key.
 */
#include <gtest/gtest.h>

#include "core/GeoRecCols.h"

namespace {

// Only the id and first title are set; every other field keeps its default.
GeoRecClass rec(const char* id, const char* title) {
    GeoRecClass r;
    r.GeoID = QLatin1String(id);
    r.ID_Title1 = QLatin1String(title);
    return r;
}

}  // namespace

TEST(GeoRecCols, EmptyCollectionAnswersNoRecord) {
    GeoRecCols recs;
    EXPECT_FALSE(recs.Item(QStringLiteral("04000US06")).has_value());
    EXPECT_FALSE(recs.Item(QString()).has_value());
    EXPECT_EQ(recs.Count(), 0);
}

// The "0" record is the fallback for an empty or unknown key, and its unset fields are defaults,
// so ID_MapDef is empty.
TEST(GeoRecCols, MissingKeyGivesTheSentinel) {
    GeoRecCols recs;
    recs.Add(rec("0", "No title"));
    recs.Add(rec("04000US06", "California"));
    EXPECT_EQ(recs.Item(QStringLiteral("04000us06"))->ID_Title1, "California");
    for (const QString& key : {QString(), QStringLiteral("04000US99")}) {
        const auto r = recs.Item(key);
        ASSERT_TRUE(r.has_value());
        EXPECT_EQ(r->GeoID, "0");
        EXPECT_EQ(r->ID_Title1, "No title");
        EXPECT_EQ(r->ID_MapDef, "");
    }
}

// Adding a key that differs only in case raises err::DuplicateKey and keeps the first record.
// Remove then takes that record out by key.
TEST(GeoRecCols, DuplicateRaises457AndKeepsTheFirst) {
    GeoRecCols recs;
    recs.Add(rec("04000US06", "California"));
    try {
        recs.Add(rec("04000us06", "Other"));
        FAIL() << "no error";
    } catch (const AppError& e) {
        EXPECT_EQ(e.number(), err::DuplicateKey);
    }
    EXPECT_EQ(recs.Count(), 1);
    EXPECT_EQ(recs.Item(QStringLiteral("04000US06"))->ID_Title1, "California");
    recs.Remove(QStringLiteral("04000US06"));
    EXPECT_EQ(recs.Count(), 0);
}
