/*
 * Tests SqlText's rewriting of the SQL dialect and its translation of user criteria and sort text.
 * Each rewrite applies only outside quoted strings, bracketed names and comments, and the
 * external-path callback decides how a file reference is named. Criteria and sort text pass only
 * when every name resolves through the given column function and the tokens form a complete
 * expression.
 */
#include <gtest/gtest.h>

#include "platform/db/DbFixture.h"
#include "platform/db/SqlText.h"

TEST(DbSqlText, RewritesTrueFalseAndExternalReferencesOutsideLiterals) {
    struct Case {
        const char* in;
        const char* out;
    };
    // Across these cases: TRUE and FALSE become -1 and 0; a path before ".Table", bracketed or
    // bare, becomes the quoted callback result; Left and right become Leftstr and rightstr;
    // "delete *" loses its star; a "$" suffix on a function is dropped. Text inside quotes,
    // brackets and "--" comments is left as it is.
    const Case cases[] = {
        {"select * from T where usflag = TRUE and x = false",
         "select * from T where usflag = -1 and x = 0"},
        {"select 'TRUE', [true], \"False\" from T", "select 'TRUE', [true], \"False\" from T"},
        {"SELECT distinct T.F from T left join [D:\\Auxil\\DD_NAICS2002].DD_NAICS2002 on "
         "T.F = DD_NAICS2002.F",
         "SELECT distinct T.F from T left join \"ext:D:\\Auxil\\DD_NAICS2002\".DD_NAICS2002 on "
         "T.F = DD_NAICS2002.F"},
        {"FROM naicssyn left JOIN D:\\Auxil\\DD_NAICS2002.DD_NAICS2002 ON x = y",
         "FROM naicssyn left JOIN \"ext:D:\\Auxil\\DD_NAICS2002\".\"DD_NAICS2002\" ON x = y"},
        {"select * from [/srv/disc/Auxil/DD_X].T where a = 'D:\\x.y'",
         "select * from \"ext:/srv/disc/Auxil/DD_X\".T where a = 'D:\\x.y'"},
        {"select [Naics Code] from T -- TRUE", "select [Naics Code] from T -- TRUE"},
        {"select Left(GEO_ID, 2), right (x, 1) from A left join B",
         "select Leftstr(GEO_ID, 2), rightstr (x, 1) from A left join B"},
        {"delete * from GeoRpt", "delete  from GeoRpt"},
        {"select * from T where a = 'delete * from'", "select * from T where a = 'delete * from'"},
        {"select mid$(N, 3, 1), Left$(G, 2), ucase$(x), [a$](1), 'mid$(' from T",
         "select mid(N, 3, 1), Leftstr(G, 2), ucase(x), [a$](1), 'mid$(' from T"},
    };
    for (const Case& c : cases) {
        // The callback prefixes "ext:", so the output shows exactly which path text it was given.
        EXPECT_EQ(db::sql::rewriteDialect(QString::fromUtf8(c.in),
                                          [](const QString& f) { return "ext:" + f; }),
                  QString::fromUtf8(c.out));
    }
}

TEST(DbSqlText, CriteriaAcceptOnlyFieldsLiteralsAndOperators) {
    // The resolver accepts only geo_id and "Naics Code", in any case, and returns each as a quoted
    // upper-case name. Any other name raises ItemNotFound.
    const auto column = [](const QString& name) {
        if (name.compare(QStringLiteral("geo_id"), Qt::CaseInsensitive) != 0 &&
            name.compare(QStringLiteral("Naics Code"), Qt::CaseInsensitive) != 0) {
            throw AppError(err::ItemNotFound);
        }
        return QStringLiteral("\"%1\"").arg(name.toUpper());
    };
    // In the output, keywords are upper-cased, tokens are separated by single spaces, and string
    // literals keep their doubled quote.
    EXPECT_EQ(db::sql::translateCriteria(
                  QStringLiteral("geo_id = 'it''s' and ([Naics Code] like '31*' or GEO_ID in "
                                 "('a', 'b')) AND NOT geo_id IS NULL"),
                  column),
              QStringLiteral("\"GEO_ID\" = 'it''s' AND ( \"NAICS CODE\" LIKE '31*' OR \"GEO_ID\" "
                             "IN ( 'a' , 'b' ) ) AND NOT \"GEO_ID\" IS NULL"));
    // Each of these is refused as BadArguments: a second statement, an unclosed string, unbalanced
    // parentheses, a parameter marker, and empty text.
    const char* refused[] = {"GEO_ID = 1; DROP TABLE T",
                             "GEO_ID = 'open",
                             "(GEO_ID = 1",
                             "GEO_ID = ?",
                             "GEO_ID = 1)",
                             ""};
    for (const char* text : refused) {
        EXPECT_EQ(errorOf([&] { db::sql::translateCriteria(QString::fromUtf8(text), column); }),
                  err::BadArguments)
            << text;
    }
    // A subquery ends with ItemNotFound, the error the resolver throws, rather than BadArguments.
    EXPECT_EQ(
        errorOf([&] { db::sql::translateCriteria(QStringLiteral("GEO_ID = (select 1)"), column); }),
        err::ItemNotFound);
    // A trailing comma is dropped, and a bracketed name is resolved like a bare one.
    EXPECT_EQ(db::sql::translateSort(QStringLiteral("GEO_ID DESC, [naics code],"), column),
              QStringLiteral("\"GEO_ID\" DESC, \"NAICS CODE\""));
    // An extra word after the direction is refused.
    EXPECT_EQ(errorOf([&] { db::sql::translateSort(QStringLiteral("GEO_ID DESC x"), column); }),
              err::BadArguments);
}
