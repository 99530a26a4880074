#pragma once

#include <QString>
#include <QVariantList>
#include <utility>

namespace db {

// A statement and the values bound to its "?" in order: text from outside (what a user types or
// pastes) goes in as a value, never as part of the statement. A statement alone converts.
struct Query {
    Query(QString statement, QVariantList values = {})
        : sql(std::move(statement)), parameters(std::move(values)) {}
    QString sql;
    QVariantList parameters;
};

}  // namespace db
