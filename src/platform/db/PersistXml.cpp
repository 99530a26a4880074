#include "platform/db/PersistXml.h"

#include <QDateTime>
#include <QIODevice>
#include <QRegularExpression>

#include "platform/base/AppError.h"
#include "platform/db/FieldType.h"
#include "platform/db/Recordset.h"
#include "platform/db/RecordsetRowWalk.h"
#include "platform/fs/Paths.h"
#include "platform/output/OutputPipeline.h"

namespace db {

namespace {

// The namespace identifiers are fixed by the format; readers of the form look for them.
const char* const Header =
    "<xml xmlns:s='uuid:BDC6E3F0-6DA3-11d1-A2A3-00AA00C14882'\n"
    "\txmlns:dt='uuid:C2F41010-65B3-11d1-A29F-00AA00C14882'\n"
    "\txmlns:rs='urn:schemas-microsoft-com:rowset'\n"
    "\txmlns:z='#RowsetSchema'>\n";

QString escaped(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        switch (c.unicode()) {
            case '&':
                out += QLatin1String("&amp;");
                break;
            case '<':
                out += QLatin1String("&lt;");
                break;
            case '>':
                out += QLatin1String("&gt;");
                break;
            case '\'':
                out += QLatin1String("&apos;");
                break;
            case '"':
                out += QLatin1String("&quot;");
                break;
            default:
                if (c.unicode() < 0x20) {
                    out += QStringLiteral("&#x%1;").arg(QString::number(c.unicode(), 16).toUpper());
                } else {
                    out += c;
                }
        }
    }
    return out;
}

QString datatype(int code, int size) {
    switch (code) {
        case type::Memo:
            return QStringLiteral(
                "<s:datatype dt:type='string' dt:maxLength='536870910' "
                "rs:long='true'/>");
        case type::Integer:
            return QStringLiteral(
                "<s:datatype dt:type='int' dt:maxLength='4' rs:precision='10' "
                "rs:fixedlength='true'/>");
        case type::SmallInt:
            return QStringLiteral(
                "<s:datatype dt:type='i2' dt:maxLength='2' rs:precision='5' "
                "rs:fixedlength='true'/>");
        case type::TinyInt:
            return QStringLiteral(
                "<s:datatype dt:type='ui1' dt:maxLength='1' rs:precision='3' "
                "rs:fixedlength='true'/>");
        case type::BigInt:
            return QStringLiteral(
                "<s:datatype dt:type='i8' dt:maxLength='8' rs:precision='19' "
                "rs:fixedlength='true'/>");
        case type::Single:
            return QStringLiteral(
                "<s:datatype dt:type='r4' dt:maxLength='4' rs:precision='7' "
                "rs:fixedlength='true'/>");
        case type::Double:
            return QStringLiteral(
                "<s:datatype dt:type='float' dt:maxLength='8' "
                "rs:precision='15' rs:fixedlength='true'/>");
        case type::Currency:
            return QStringLiteral(
                "<s:datatype dt:type='number' rs:dbtype='currency' "
                "dt:maxLength='8' rs:precision='19' rs:fixedlength='true'/>");
        case type::Decimal:
            return QStringLiteral(
                "<s:datatype dt:type='number' rs:dbtype='decimal' dt:maxLength='19' "
                "rs:precision='28' rs:fixedlength='true'/>");
        case type::Date:
            return QStringLiteral(
                "<s:datatype dt:type='dateTime' rs:dbtype='variantdate' "
                "dt:maxLength='16' rs:fixedlength='true'/>");
        case type::YesNo:
            return QStringLiteral(
                "<s:datatype dt:type='boolean' dt:maxLength='2' "
                "rs:fixedlength='true'/>");
        default:
            return QStringLiteral("<s:datatype dt:type='string' dt:maxLength='%1'/>").arg(size);
    }
}

QString valueText(int code, const QVariant& v) {
    switch (code) {
        case type::YesNo:
            return v.toInt() != 0 ? QStringLiteral("True") : QStringLiteral("False");
        case type::Single:
        case type::Double:
        case type::Currency:
        case type::Decimal:
            return QString::number(v.toDouble(), 'g', code == type::Single ? 7 : 15);
        case type::Date:
            return v.typeId() == QMetaType::QDateTime
                       ? v.toDateTime().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss"))
                       : v.toString();
        default:
            return v.toString();
    }
}

}  // namespace

void XmlRowsetWriter::begin(QIODevice& out, const output::OutputTable& table) {
    // A field name that cannot be an attribute name is written as c<n> with its real name
    // in rs:name.
    static const QRegularExpression xmlName(QStringLiteral("^[A-Za-z_][A-Za-z0-9_.\\-]*$"));
    m_attributes.clear();
    m_types.clear();
    QString text = QString::fromLatin1(Header);
    text += QStringLiteral(
        "<s:Schema id='RowsetSchema'>\n"
        "\t<s:ElementType name='row' content='eltOnly'>\n");
    for (size_t i = 0; i < table.columns.size(); ++i) {
        const output::OutputColumn& column = table.columns[i];
        const bool plain = xmlName.match(column.name).hasMatch() &&
                           !column.name.startsWith(QLatin1String("xml"), Qt::CaseInsensitive);
        const QString attribute = plain ? column.name : QStringLiteral("c%1").arg(i);
        m_attributes << attribute;
        m_types.push_back(column.type);
        text += QStringLiteral("\t\t<s:AttributeType name='%1'").arg(escaped(attribute));
        if (!plain) {
            text += QStringLiteral(" rs:name='%1'").arg(escaped(column.name));
        }
        text += QStringLiteral(" rs:number='%1' rs:nullable='true' rs:writeunknown='true'>\n")
                    .arg(i + 1);
        text += QStringLiteral("\t\t\t%1\n\t\t</s:AttributeType>\n")
                    .arg(datatype(column.type, column.size));
    }
    text += QStringLiteral(
        "\t\t<s:extends type='rs:rowbase'/>\n\t</s:ElementType>\n"
        "</s:Schema>\n<rs:data>\n");
    out.write(text.toUtf8());
}

void XmlRowsetWriter::row(QIODevice& out, const output::OutputRow& cells) {
    QString text = QStringLiteral("\t<z:row");
    for (size_t c = 0; c < cells.size() && c < m_types.size(); ++c) {
        const QVariant& v = cells[c];
        if (v.isValid() && !v.isNull()) {
            text += QStringLiteral(" %1='%2'")
                        .arg(m_attributes[static_cast<qsizetype>(c)],
                             escaped(valueText(m_types[c], v)));
        }
    }
    text += QStringLiteral("/>\n");
    out.write(text.toUtf8());
}

void XmlRowsetWriter::end(QIODevice& out) {
    out.write("</rs:data>\n</xml>\n");
}

void saveXml(Recordset& rs, const QString& path) {
    if (rs.recordCount() < 0) {
        throw AppError(err::NotSupported);
    }
    RecordsetRowWalk walk(rs);
    XmlRowsetWriter writer;
    output::OutputOptions options;
    options.displayPath = path;
    const output::OutputResult result =
        output::writeRows(fs::hostPath(path), walk, writer, options);
    if (result.error) {
        throw *result.error;
    }
}

}  // namespace db
