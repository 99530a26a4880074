#pragma once

#include <QString>
#include <memory>
#include <vector>

#include "platform/report/ReportData.h"

// The record selection formula: field references "{Table.Field}", texts in single quotes
// (a quote doubled inside), the comparisons "=", "<>" and "like" ("*" any run of
// characters), "and" and parentheses. "=", "<>" and "like" ignore letter case; a Null field
// satisfies no comparison. Build a formula's texts with db::quote so that a quote in a value
// cannot change the selection.
namespace report {

class Selection {
  public:
    Selection();  // selects every row
    ~Selection();
    Selection(Selection&&) noexcept;
    Selection& operator=(Selection&&) noexcept;

    // Parses `formula` against the fields of `fields` (a bare field name is the default
    // table's). The empty text selects every row. A formula that cannot be read, or that
    // names an unknown field, throws AppError 3075 saying what is wrong and where.
    static Selection parse(const QString& formula, const FieldIndex& fields,
                           const QString& defaultTable);

    bool matches(const Record& row) const;

    struct Node;

  private:
    std::unique_ptr<Node> m_root;
};

}  // namespace report
