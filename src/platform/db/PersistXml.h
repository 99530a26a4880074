#pragma once

#include <QString>
#include <QStringList>
#include <vector>

#include "platform/output/RowWriter.h"

namespace db {

class Recordset;

// Saves every row (in the current sort and filter) and every field of a static recordset in the
// persisted XML rowset form: a schema of the fields with their types and sizes, then one
// z:row element per row whose attributes hold the non-Null values. The file is written under a
// temporary name and renamed over `path`, so a failure leaves any earlier file as it was. The
// current row does not move.
void saveXml(Recordset& rs, const QString& path);

// The persisted XML rowset form as an output writer: the columns' type codes and sizes make
// the schema, a Null value is an absent attribute.
class XmlRowsetWriter : public output::RowWriter {
  public:
    void begin(QIODevice& out, const output::OutputTable& table) override;
    void row(QIODevice& out, const output::OutputRow& cells) override;
    void end(QIODevice& out) override;

  private:
    QStringList m_attributes;
    std::vector<int> m_types;
};

}  // namespace db
