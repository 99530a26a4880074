#include "platform/db/PersistXml.h"

#include <QDateTime>
#include <QIODevice>
#include <QLocale>
#include <QRegularExpression>

#include "platform/db/FieldType.h"
#include "platform/output/TextLoss.h"

namespace db {

namespace {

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
                if (c.unicode() < 0x20) {  // tab and line ends, kept in an attribute
                    out += QStringLiteral("&#x%1;").arg(QString::number(c.unicode(), 16).toUpper());
                } else {
                    out += c;
                }
        }
    }
    return out;
}

// The schema's name of a field type.
QString typeName(int code) {
    switch (code) {
        case type::Memo:
            return QStringLiteral("memo");
        case type::Integer:
            return QStringLiteral("long");
        case type::SmallInt:
            return QStringLiteral("short");
        case type::TinyInt:
            return QStringLiteral("byte");
        case type::BigInt:
            return QStringLiteral("bigint");
        case type::Single:
            return QStringLiteral("single");
        case type::Double:
            return QStringLiteral("double");
        case type::Currency:
            return QStringLiteral("currency");
        case type::Decimal:
            return QStringLiteral("decimal");
        case type::Date:
            return QStringLiteral("datetime");
        case type::YesNo:
            return QStringLiteral("yesno");
        default:
            return QStringLiteral("text");
    }
}

QString valueText(int code, const QVariant& v) {
    switch (code) {
        case type::YesNo:
            return v.toInt() != 0 ? QStringLiteral("True") : QStringLiteral("False");
        case type::Single:
        case type::Double:
        case type::Currency:
        case type::Decimal: {
            // The shortest text that reads back as the same double: nothing is rounded away.
            bool number = false;
            const double d = v.toDouble(&number);
            return number ? QString::number(d, 'g', QLocale::FloatingPointShortest) : v.toString();
        }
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
    // A field name that cannot be an attribute name gets the attribute c<n> (n its 0-based
    // position); the schema gives both.
    static const QRegularExpression xmlName(QStringLiteral("^[A-Za-z_][A-Za-z0-9_.\\-]*$"));
    m_attributes.clear();
    m_types.clear();
    m_replaced = 0;
    QString text =
        QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<recordset>\n<schema>\n");
    for (size_t i = 0; i < table.columns.size(); ++i) {
        const output::OutputColumn& column = table.columns[i];
        const bool plain = xmlName.match(column.name).hasMatch() &&
                           !column.name.startsWith(QLatin1String("xml"), Qt::CaseInsensitive);
        const QString attribute = plain ? column.name : QStringLiteral("c%1").arg(i);
        m_attributes << attribute;
        m_types.push_back(column.type);
        text += QStringLiteral(
                    "\t<field number=\"%1\" name=\"%2\" attribute=\"%3\" type=\"%4\" "
                    "size=\"%5\"/>\n")
                    .arg(QString::number(i + 1), escaped(output::xmlSafe(column.name, m_replaced)),
                         attribute, typeName(column.type), QString::number(column.size));
    }
    text += QStringLiteral("</schema>\n<rows>\n");
    out.write(text.toUtf8());
}

void XmlRowsetWriter::row(QIODevice& out, const output::OutputRow& cells) {
    QString text = QStringLiteral("\t<row");
    for (size_t c = 0; c < cells.size() && c < m_types.size(); ++c) {
        const QVariant& v = cells[c];
        if (v.isValid() && !v.isNull()) {
            text +=
                QLatin1Char(' ') + m_attributes[static_cast<qsizetype>(c)] + QStringLiteral("=\"") +
                escaped(output::xmlSafe(valueText(m_types[c], v), m_replaced)) + QLatin1Char('"');
        }
    }
    text += QStringLiteral("/>\n");
    out.write(text.toUtf8());
}

void XmlRowsetWriter::end(QIODevice& out) {
    out.write("</rows>\n</recordset>\n");
}

}  // namespace db
