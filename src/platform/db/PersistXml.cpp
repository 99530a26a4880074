/*
 * Writes rows in the persisted XML rowset form. begin writes the schema, with one attribute type
 * per column named c0, c1, ..., and keeps each column's type code and attribute prefix. row turns
 * the values into texts through textOfValues and passes them to textRow, which writes one z:row
 * element with an attribute per non-null text. end closes the data and root elements. Attribute
 * text is escaped by appendMarkupText with attributeReference, which adds to m_replaced; begin
 * zeroes that count.
 */
#include "platform/db/PersistXml.h"

#include <QDateTime>
#include <QIODevice>
#include <QLocale>
#include <charconv>

#include "platform/base/AppendBytes.h"
#include "platform/db/FieldType.h"
#include "platform/output/TextLoss.h"

namespace db {

namespace {

// A text as the value of an attribute in single quotes: markup characters and the line ends
// and tabs that attribute reading would turn into blanks are written as references. A closure,
// not a function, so that the escaping of every byte inlines it.
constexpr auto attributeReference = [](char c, char /*next*/) -> const char* {
    // Values sit in single quotes, so the apostrophe is the only quote escaped here; other markup
    // characters go to markupReference.
    switch (c) {
        case '\'':
            return "&apos;";
        case '\t':
            return "&#x9;";
        case '\n':
            return "&#xA;";
        case '\r':
            return "&#xD;";
        default:
            return output::markupReference(c);
    }
};

void appendText(QByteArray& to, const QString& text, qint64& replaced) {
    output::appendMarkupText(to, text, replaced, attributeReference);
}

// The attribute type's data type element of a field type.
QByteArray dataType(const output::OutputColumn& column) {
    // fixed("i2", 2, 5) gives <s:datatype dt:type='i2' dt:maxLength='2' rs:precision='5'
    // rs:fixedlength='true'/>.
    const auto fixed = [](const char* type, int size, int precision, const char* extra = "") {
        return QByteArray("<s:datatype dt:type='") + type + "'" + extra + " dt:maxLength='" +
               QByteArray::number(size) + "' rs:precision='" + QByteArray::number(precision) +
               "' rs:fixedlength='true'/>";
    };
    switch (column.type) {
        case type::Integer:
            return fixed("int", 4, 10);
        case type::SmallInt:
            return fixed("i2", 2, 5);
        case type::TinyInt:
            return fixed("ui1", 1, 3);
        case type::BigInt:
            return fixed("i8", 8, 19);
        case type::Single:
            return fixed("r4", 4, 7);
        case type::Double:
            return fixed("float", 8, 15);
        case type::Currency:
            return fixed("i8", 8, 19, " rs:dbtype='currency'");
        // A decimal without a positive precision is declared with precision 18, and always with
        // maxLength 19.
        case type::Decimal:
            return "<s:datatype dt:type='number' rs:dbtype='numeric' dt:maxLength='19' "
                   "rs:scale='" +
                   QByteArray::number(column.scale) + "' rs:precision='" +
                   QByteArray::number(column.precision > 0 ? column.precision : 18) +
                   "' rs:fixedlength='true'/>";
        case type::Date:
            return "<s:datatype dt:type='dateTime' rs:dbtype='variantdate' dt:maxLength='16' "
                   "rs:fixedlength='true'/>";
        case type::YesNo:
            return "<s:datatype dt:type='boolean' dt:maxLength='2' rs:fixedlength='true'/>";
        case type::Memo:
            return "<s:datatype dt:type='string' dt:maxLength='536870910' rs:long='true'/>";
        // Any other type is written as a string of the column's size, or of 255 when that size is
        // not positive.
        default:
            return "<s:datatype dt:type='string' dt:maxLength='" +
                   QByteArray::number(column.size > 0 ? column.size : 255) + "'/>";
    }
}

// One value in the form its data type reads; never a null text, which would mean a Null.
QString valueText(int code, const QVariant& v) {
    switch (code) {
        case type::YesNo:
            // Any nonzero number reads as True.
            return v.toInt() != 0 ? QStringLiteral("True") : QStringLiteral("False");
        case type::Integer:
        case type::SmallInt:
        case type::TinyInt:
        case type::BigInt:
            // Only a value already held as an integer is formatted here; any other falls through
            // to toString.
            if (v.typeId() == QMetaType::Int || v.typeId() == QMetaType::LongLong) {
                return QString::number(v.toLongLong());
            }
            break;
        case type::Single:
        case type::Double:
        case type::Currency:
        case type::Decimal: {
            // The shortest text that reads back as the same double: nothing is rounded away.
            bool number = false;
            const double d = v.toDouble(&number);
            if (number) {
                char digits[32];
                // std::to_chars without a format gives the shortest text that reads back to the
                // same double, so 0.1 is written as 0.1 rather than a 17-digit expansion.
                const auto end = std::to_chars(digits, digits + sizeof digits, d);
                return QString::fromLatin1(digits, end.ptr - digits);
            }
            break;
        }
        case type::Date:
            if (v.typeId() == QMetaType::QDateTime) {
                // Written to the second, with no fraction or zone.
                return v.toDateTime().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss"));
            }
            break;
        default:
            break;
    }
    const QString text = v.toString();
    // A null text from toString becomes an empty but non-null text, so the value keeps its
    // attribute, written as ''.
    return text.isNull() ? QString(0, QChar()) : text;
}

}  // namespace

void XmlRowsetWriter::begin(QIODevice& out, const output::OutputTable& table) {
    // Reset so the same writer can start another table.
    m_types.clear();
    m_prefixes.clear();
    m_replaced = 0;
    QByteArray text =
        "<xml xmlns:s='uuid:BDC6E3F0-6DA3-11d1-A2A3-00AA00C14882'\n"
        "\txmlns:dt='uuid:C2F41010-65B3-11d1-A29F-00AA00C14882'\n"
        "\txmlns:rs='urn:schemas-microsoft-com:rowset'\n"
        "\txmlns:z='#RowsetSchema'>\n"
        "<s:Schema id='RowsetSchema'>\n"
        "\t<s:ElementType name='row' content='eltOnly'>\n";
    for (size_t i = 0; i < table.columns.size(); ++i) {
        const output::OutputColumn& column = table.columns[i];
        const QByteArray attribute = "c" + QByteArray::number(qulonglong(i));
        m_types.push_back(column.type);
        // Cached so that textRow appends one ready-made prefix per value.
        m_prefixes.push_back(" " + attribute + "='");
        text += "\t\t<s:AttributeType name='" + attribute + "' rs:name='";
        appendText(text, column.name, m_replaced);
        // rs:number counts from 1, while the attribute names count from 0.
        text += "' rs:number='" + QByteArray::number(qulonglong(i + 1)) + "' rs:nullable='" +
                (column.nullable ? "true" : "false") + "'>\n\t\t\t" + dataType(column) +
                "\n\t\t</s:AttributeType>\n";
    }
    text +=
        "\t\t<s:extends type='rs:rowbase'/>\n"
        "\t</s:ElementType>\n"
        "</s:Schema>\n"
        "<rs:data>\n";
    out.write(text);
}

void XmlRowsetWriter::row(QIODevice& out, const output::OutputRow& cells) {
    // m_texts and m_views are reused from row to row.
    output::textsOf(cells, textOfValues(), m_texts, m_views);
    textRow(out, m_views);
}

void XmlRowsetWriter::textRow(QIODevice& out, output::TextRow cells) {
    m_line.resize(0);
    appendBytes(m_line, "\t<z:row");
    // Cells beyond the columns begin recorded are dropped.
    for (size_t c = 0; c < cells.size() && c < m_prefixes.size(); ++c) {
        // A null cell writes no attribute, which reads back as Null; an empty cell still writes
        // c0=''.
        if (!cells[c].isNull()) {
            appendBytes(m_line, m_prefixes[c]);
            output::appendMarkupText(m_line, cells[c], m_replaced, attributeReference);
            appendBytes(m_line, "'");
        }
    }
    appendBytes(m_line, "/>\n");
    out.write(m_line);
}

output::TextOf XmlRowsetWriter::textOfValues() const {
    return [this](int column, const QVariant& value) {
        if (!value.isValid() || value.isNull()) {
            return QString();
        }
        // A column beyond those begin recorded is formatted with code 0.
        return valueText(size_t(column) < m_types.size() ? m_types[size_t(column)] : 0, value);
    };
}

void XmlRowsetWriter::end(QIODevice& out) {
    out.write("</rs:data>\n</xml>\n");
}

}  // namespace db
