#pragma once

#include <QStringList>
#include <vector>

#include "platform/output/RowWriter.h"

namespace db {

// A recordset's rows in our XML form, as an output writer:
//
//   <recordset>
//   <schema>
//     <field number="1" name="Full Name" attribute="c0" type="text" size="40"/> ...
//   </schema>
//   <rows>
//     <row c0="..." .../> ...
//   </rows>
//   </recordset>
//
// One field element per column in order, with the type name of the database layer's type
// code and the defined size; one row element per row whose attributes hold the non-Null
// values (a Null is an absent attribute). Numbers are written so that they read back exactly;
// a character XML cannot hold is written as U+FFFD and counted.
class XmlRowsetWriter : public output::RowWriter {
  public:
    qint64 replacedChars() const { return m_replaced; }

    void begin(QIODevice& out, const output::OutputTable& table) override;
    void row(QIODevice& out, const output::OutputRow& cells) override;
    void end(QIODevice& out) override;

  private:
    QStringList m_attributes;
    std::vector<int> m_types;
    qint64 m_replaced = 0;
};

}  // namespace db
