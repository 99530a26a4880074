#pragma once

#include <QFile>
#include <QMap>
#include <QProcess>
#include <QStringList>
#include <QXmlStreamReader>

// A reader of the persisted rowset form of XML, as a program that reads that form finds its
// parts: by their namespaces, not by the prefixes a file happens to use.
namespace rowset {

inline const QString Schema = QStringLiteral("uuid:BDC6E3F0-6DA3-11d1-A2A3-00AA00C14882");
inline const QString DataType = QStringLiteral("uuid:C2F41010-65B3-11d1-A29F-00AA00C14882");
inline const QString Rowset = QStringLiteral("urn:schemas-microsoft-com:rowset");
inline const QString Row = QStringLiteral("#RowsetSchema");

struct Field {
    QString attribute;  // the rows' attribute name
    QString name;       // the field's own name
    int number = 0;
    bool nullable = false;
    QString type;  // dt:type, with rs:dbtype after a "/" when given
    int size = 0;
    QString precisionScale;  // "p,s" when given
};

struct File {
    QList<Field> fields;
    QList<QMap<QString, QString>> rows;  // attribute -> value; a Null is absent
    QString error;                       // what the reader could not accept
    // The fields as "name attribute type size nullable", one string each.
    QStringList fieldLines() const {
        QStringList lines;
        for (const Field& f : fields) {
            lines << QStringLiteral("%1 %2 %3 %4%5%6")
                         .arg(f.name, f.attribute, f.type, QString::number(f.size),
                              f.precisionScale.isEmpty() ? QString() : " " + f.precisionScale,
                              f.nullable ? QString(" null") : QString());
        }
        return lines;
    }
    // The rows as "name=value|...", by the fields' own names.
    QStringList rowLines() const {
        QStringList lines;
        for (const auto& row : rows) {
            QStringList cells;
            for (const Field& f : fields) {
                if (row.contains(f.attribute)) {
                    cells << f.name + QLatin1Char('=') + row.value(f.attribute);
                }
            }
            lines << cells.join(QLatin1Char('|'));
        }
        return lines;
    }
};

// xmllint's verdict on the file: empty when it parses.
inline QString lint(const QString& path) {
    QProcess xmllint;
    xmllint.start(QStringLiteral("xmllint"), {QStringLiteral("--noout"), path});
    xmllint.waitForFinished(-1);
    const QString complaints = QString::fromUtf8(xmllint.readAllStandardError());
    return xmllint.exitCode() == 0 && complaints.isEmpty()
               ? QString()
               : QStringLiteral("xmllint: ") + complaints;
}

inline File read(const QString& path) {
    File file;
    QFile in(path);
    if (!in.open(QIODevice::ReadOnly)) {
        file.error = QStringLiteral("cannot open");
        return file;
    }
    QXmlStreamReader xml(&in);
    bool inData = false;
    while (!xml.atEnd()) {
        const auto token = xml.readNext();
        if (token == QXmlStreamReader::EndElement && xml.namespaceUri() == Rowset &&
            xml.name() == QLatin1String("data")) {
            inData = false;
        }
        if (token != QXmlStreamReader::StartElement) {
            continue;
        }
        const QXmlStreamAttributes a = xml.attributes();
        const QString ns = xml.namespaceUri().toString();
        const QString name = xml.name().toString();
        if (ns == Schema && name == QLatin1String("AttributeType")) {
            Field f;
            f.attribute = a.value(QStringLiteral("name")).toString();
            f.name = a.hasAttribute(Rowset, QStringLiteral("name"))
                         ? a.value(Rowset, QStringLiteral("name")).toString()
                         : f.attribute;
            f.number = a.value(Rowset, QStringLiteral("number")).toInt();
            f.nullable = a.value(Rowset, QStringLiteral("nullable")) == QLatin1String("true");
            file.fields << f;
        } else if (ns == Schema && name == QLatin1String("datatype") && !file.fields.isEmpty()) {
            Field& f = file.fields.last();
            f.type = a.value(DataType, QStringLiteral("type")).toString();
            if (a.hasAttribute(Rowset, QStringLiteral("dbtype"))) {
                f.type += QLatin1Char('/') + a.value(Rowset, QStringLiteral("dbtype")).toString();
            }
            f.size = a.value(DataType, QStringLiteral("maxLength")).toInt();
            if (a.hasAttribute(Rowset, QStringLiteral("scale"))) {
                f.precisionScale = a.value(Rowset, QStringLiteral("precision")).toString() +
                                   QLatin1Char(',') +
                                   a.value(Rowset, QStringLiteral("scale")).toString();
            }
        } else if (ns == Rowset && name == QLatin1String("data")) {
            inData = true;
        } else if (inData && ns == Row && name == QLatin1String("row")) {
            QMap<QString, QString> row;
            for (const QXmlStreamAttribute& attribute : a) {
                row.insert(attribute.name().toString(), attribute.value().toString());
            }
            file.rows << row;
        }
    }
    if (xml.hasError()) {
        file.error = xml.errorString();
    }
    return file;
}

}  // namespace rowset
