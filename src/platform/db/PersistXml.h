#pragma once

#include <QByteArray>
#include <vector>

#include "platform/output/RowWriter.h"

namespace db {

// A recordset's rows in the persisted rowset form of XML, as an output writer:
//
//   <xml xmlns:s='uuid:BDC6E3F0-6DA3-11d1-A2A3-00AA00C14882'
//   	xmlns:dt='uuid:C2F41010-65B3-11d1-A29F-00AA00C14882'
//   	xmlns:rs='urn:schemas-microsoft-com:rowset'
//   	xmlns:z='#RowsetSchema'>
//   <s:Schema id='RowsetSchema'>
//   	<s:ElementType name='row' content='eltOnly'>
//   		<s:AttributeType name='c0' rs:name='Full Name' rs:number='1' rs:nullable='true'>
//   			<s:datatype dt:type='string' dt:maxLength='40'/>
//   		</s:AttributeType> ...
//   		<s:extends type='rs:rowbase'/>
//   	</s:ElementType>
//   </s:Schema>
//   <rs:data>
//   	<z:row c0='...' .../> ...
//   </rs:data>
//   </xml>
//
// One attribute type per field in order, named c0, c1, ... with the field's name, its data
// type, size (and a decimal's precision and scale) and whether it may be Null; one row
// element per row whose attributes hold the non-Null values (a Null is an absent attribute).
// Numbers are written so that they read back exactly, dates as yyyy-mm-ddThh:mm:ss, Yes/No
// as True or False; a character XML cannot hold is written as U+FFFD and counted.
class XmlRowsetWriter : public output::RowWriter {
  public:
    qint64 replacedChars() const { return m_replaced; }

    void begin(QIODevice& out, const output::OutputTable& table) override;
    void row(QIODevice& out, const output::OutputRow& cells) override;
    void textRow(QIODevice& out, output::TextRow cells) override;
    void end(QIODevice& out) override;

    // The rows come as texts, each value in the form its field's type reads: a Null is a null
    // text and loses its attribute, any other value (an empty text too) keeps it.
    output::TextOf textOfValues() const override;

  private:
    std::vector<int> m_types;
    std::vector<QByteArray> m_prefixes;  // " c0='" ...
    QByteArray m_line;
    std::vector<QByteArray> m_texts;  // a row of values as texts
    std::vector<QByteArrayView> m_views;
    qint64 m_replaced = 0;
};

}  // namespace db
