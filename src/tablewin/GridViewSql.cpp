/*
 * Builds the SQL text of the table windows: conditions for the finder, the compare window, filter
 * trees and data-item tests, the full select, and dictionary queries. Values enter as literals
 * through the db text helpers, and names through the connection's checked lookups where a
 * connection is used. Complete " where ..." conditions are appended by SelectAllFrom after the
 * table name, while parenthesized pieces are joined by FilterWhere. Only FilterFields runs
 * queries, through the dictionary connections.
 */
#include "tablewin/GridViewSql.h"

#include "core/DDConnections.h"
#include "core/DictQuery.h"
#include "platform/db/Connection.h"
#include "platform/db/JetSql.h"

QString FinderCondition(const db::Connection& connection, const QString& table,
                        const QString& geoCode, const QString& naicsCode,
                        const QString& naicsField) {
    QString condition;
    if (!geoCode.isEmpty()) {
        condition = QStringLiteral(" where ") + db::textEquals(QStringLiteral("geo_id"), geoCode);
    }
    if (naicsCode.isEmpty()) {
        return condition;
    }
    // The joiner carries any geography part, so each return below yields the whole condition, such
    // as " where <geo_id test> and <industry test>".
    const QString joiner =
        condition.isEmpty() ? QStringLiteral(" where ") : condition + QStringLiteral(" and ");
    // The field is checked only on an open connection and otherwise just quoted, so the text can
    // be built without a database.
    const QString field = connection.isOpen() ? connection.checkedField(table, naicsField)
                                              : db::quoteIdentifier(naicsField);
    if (!naicsCode.endsWith(QLatin1Char('#'))) {
        return joiner + db::textEquals(field, naicsCode);
    }
    if (naicsCode == QLatin1String("##")) {
        // %1 fills all three places: the range form such as 44-45, two bare digits, and two digits
        // followed by a space and more text.
        return joiner + QStringLiteral("((%1 like '##-*') or (%1 like '##') or (%1 like '## *'))")
                            .arg(field);
    }
    // Any other code ending in '#', such as "23##", becomes a single quoted like pattern.
    return joiner + field + QStringLiteral(" like ") + db::quote(naicsCode);
}

QString CompareCondition(const db::Connection& connection, const QString& table,
                         const QString& industryField, const QString& industry,
                         const QString& geoType) {
    // There is no fallback for a closed connection here: both fields always go through
    // checkedField.
    return QStringLiteral(" where ") +
           db::textEquals(connection.checkedField(table, industryField), industry) +
           QStringLiteral(" and ") +
           db::textEquals(connection.checkedField(table, QStringLiteral("GEOTYPE")), geoType);
}

QString FilterCondition(const QString& field, const FilterChoice& choice) {
    const QStringList& keys = choice.keys;
    // column serves the null and like tests, while exact matches pass the bare field to textEquals
    // and textIn.
    const QString column = db::comparedWith(field, keys);
    QString condition;
    const QString nullTest =
        column + QStringLiteral(" is null or ") + column + QStringLiteral(" = ''");
    // One node in all (levels counted) is compared alone.
    if (keys.size() == 1 && choice.levels.isEmpty()) {
        const QString& key = keys.front();
        if (key.isEmpty()) {
            condition = nullTest;  // the "NA" node
        } else if (choice.expand) {
            // With Expand, key "23" becomes a like test on the key as a literal followed by '%'.
            condition = column + QStringLiteral(" like ") + db::quote(db::likeLiteral(key) + u'%');
        } else {
            condition = db::textEquals(field, key);
        }
    } else {
        // This branch takes several keys, no key, or one key beside levels. For example, keys
        // {"11", "", "21"} give textIn over 11 and 21, then " or " and the null test.
        QStringList values;
        bool nullValue = false;
        for (const QString& key : keys) {
            if (key.isEmpty()) {
                nullValue = true;
            } else {
                values << key;
            }
        }
        if (!values.isEmpty()) {
            condition = db::textIn(field, values);
        }
        if (nullValue) {
            condition += (condition.isEmpty() ? QString() : QStringLiteral(" or ")) + nullTest;
        }
    }
    // Without patterns the levels add nothing, so a choice of levels alone gives an empty
    // condition. Levels {"__", "___"} add like '##' or like '##-##' or like '###' on column.
    if (choice.patterns) {
        for (const QString& key : choice.levels) {
            if (!condition.isEmpty()) {
                condition += QStringLiteral(" or ");
            }
            // The codes of as many digits as the key has characters ("#" one digit), so a
            // sector range such as 44-45 is no 5-digit code; the ranges are sectors, of the
            // 2-digit level.
            condition += column + QStringLiteral(" like ") + db::quote(QString(key.size(), u'#'));
            if (key.size() == 2) {
                condition += QStringLiteral(" or ") + column + QStringLiteral(" like '##-##'");
            }
        }
    }
    // The parentheses keep the inner "or"s together once FilterWhere joins categories with " and
    // ".
    return condition.isEmpty() ? QString() : u'(' + condition + u')';
}

QString DataItemCondition(const QString& column, const QString& op, const QString& number) {
    // It is parenthesized like FilterCondition's result, so it joins the same way.
    return u'(' + column + u' ' + op + u' ' + number + u')';
}

QString FilterWhere(const QStringList& conditions) {
    // An empty list gives empty text, and SelectAllFrom then builds a select with no WHERE.
    return conditions.isEmpty()
               ? QString()
               : QStringLiteral(" where ") + conditions.join(QStringLiteral(" and "));
}

QString SelectAllFrom(const db::Connection& connection, const QString& table,
                      const QString& condition) {
    // The condition is appended as it stands, so it must be empty or start with a space, as the "
    // where ..." forms do.
    return QStringLiteral("select * from ") + connection.checkedTable(table) + condition;
}

std::vector<FilterField> FilterFields(const QString& shortName) {
    std::vector<FilterField> fields;
    ForEachRow(
        ddConnections().gConnDDCDQpxFileFld,
        QStringLiteral("select fldname,colhead,showrow from DD_CDQPXFILEFLD where ") +
            db::textEquals(QStringLiteral("cshrtname"), shortName),
        [&](const DictRow& catalogueRow) {
            const QString field =
                TextOf(catalogueRow(QStringLiteral("fldname"))).trimmed().toUpper();
            const bool catalogueShow = catalogueRow(QStringLiteral("showrow")).toLongLong() != 0;
            FirstRow(ddConnections().gConnDDField,
                     QStringLiteral("select fldname,colhead,stubfile,showrow from DD_FIELD "
                                    "where ") +
                         db::textEquals(QStringLiteral("fldname"), field),
                     [&](const DictRow& row) {
                         // Either table's showrow can show the field: catalogue showrow 0 with
                         // DD_FIELD showrow 1 keeps it, while both 0 leave it out.
                         if (row(QStringLiteral("showrow")).toLongLong() != 0 || catalogueShow) {
                             fields.push_back(
                                 {field, TextOf(row(QStringLiteral("stubfile"))).trimmed()});
                         }
                     });
        });
    return fields;
}

QString FieldDescriptionSql(const QString& fieldName) {
    return QStringLiteral(
               "Select stubfile, stubcolhead, longname, colhead, no_decimal, fldtype, flagfld, "
               "showrow, showcol, showstub from DD_FIELD where ") +
           db::textEquals(QStringLiteral("fldname"), fieldName);
}

QString TableFieldSql(const QString& shortName, const QString& fieldName) {
    return QStringLiteral("Select * from DD_CDQPXFILEFLD where ") +
           db::textEquals(QStringLiteral("cshrtname"), shortName) + QStringLiteral(" and ") +
           db::textEquals(QStringLiteral("fldname"), fieldName);
}

QString TableFieldHeadingSql(const QString& shortName, const QString& fieldName) {
    return QStringLiteral("select colhead from DD_CDQPXFILEFLD where ") +
           db::textEquals(QStringLiteral("cshrtname"), shortName) + QStringLiteral(" and ") +
           db::textEquals(QStringLiteral("fldname"), fieldName);
}

QString FootnoteSql(const QString& productLine) {
    return QStringLiteral("select lngtext from footnote where ") +
           db::textEquals(QStringLiteral("prodline"), productLine);
}
