/*
 * Builds the record-layout text in memory and writes it out in one go. The constructor sets the
 * heading and the empty line. addField and addUnboundColumn append one line each through addLine.
 * write puts the whole buffer into an output file and commits it, throwing when the device failed.
 */
#include "export/RecLayout.h"

#include "platform/base/AppError.h"
#include "platform/db/FieldType.h"
#include "platform/fs/Paths.h"
#include "platform/output/OutputFile.h"
#include "platform/output/OutputPipeline.h"

namespace saveas {

namespace {

constexpr int NameWidth = 60;
constexpr int TypeWidth = 15;
constexpr int UnboundTypeWidth = 12;

// The text is padded but never cut: "Type" becomes 15 characters, while a 70-character name stays
// 70 and pushes its line out of alignment.
QString padded(const QString& text, int width) {
    return text.leftJustified(width, QLatin1Char(' '), false);
}

}  // namespace

// Any code not listed gives "UNKNOWN" rather than failing.
QString FieldType(int typeCode) {
    namespace t = db::type;
    switch (typeCode) {
        case t::YesNo:
            return QStringLiteral("dbBoolean");
        case t::TinyInt:
            return QStringLiteral("dbByte");
        case t::SmallInt:
            return QStringLiteral("dbInteger");
        case t::Integer:
            return QStringLiteral("dbLong");
        case t::Currency:
            return QStringLiteral("dbCurrency");
        case t::Single:
            return QStringLiteral("dbSingle");
        case t::Double:
            return QStringLiteral("dbDouble");
        case t::Date:
            return QStringLiteral("dbDate");
        case t::Text:
            return QStringLiteral("dbText");
        case t::Memo:
            return QStringLiteral("dbMemo");
        case t::Decimal:
            return QStringLiteral("dbDecimal");
        case t::BigInt:
            return QStringLiteral("dbBigInt");
        default:
            return QStringLiteral("UNKNOWN");
    }
}

RecLayout::RecLayout() {
    addLine(QStringLiteral("Field Name"), padded(QStringLiteral("Type"), TypeWidth),
            QStringLiteral("Size"));
    // This adds the empty line between the heading and the first column.
    m_bytes += "\r\n";
}

void RecLayout::addField(const QString& name, const QString& typeText, const QString& size) {
    addLine(name, padded(typeText, TypeWidth), size);
}

void RecLayout::addUnboundColumn(const QString& name, const QString& size) {
    // An unbound column is always typed dbText, padded to 12 rather than 15.
    addLine(name, padded(FieldType(db::type::Text), UnboundTypeWidth), size);
}

// The padding counts characters, not bytes, so a name with non-ASCII letters takes more than 60
// bytes once in UTF-8.
void RecLayout::addLine(const QString& name, const QString& typeField, const QString& size) {
    // The system's code page here is UTF-8.
    m_bytes += (padded(name, NameWidth) + QLatin1Char('\t') + typeField + QLatin1Char('\t') + size +
                QStringLiteral("\r\n"))
                   .toUtf8();
}

void RecLayout::write(const QString& path, const std::function<void()>& waiting) const {
    output::OutputFile file(fs::hostPath(path), path);
    file.device().write(m_bytes);
    // A failed write throws before commit is reached.
    if (file.failed()) {
        throw file.deviceError();
    }
    file.commit(waiting, output::ProgressIntervalMs);
}

}  // namespace saveas
