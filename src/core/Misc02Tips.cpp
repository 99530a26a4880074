#include "core/Misc02Tips.h"

#include "core/DDConnections.h"
#include "core/DictQuery.h"
#include "platform/base/AppError.h"
#include "platform/db/Recordset.h"

QString Misc02Tips::tip(const QString& field, const QString& code) {
    const QString key = field + QChar(0x1f) + code;
    if (const auto known = m_known.constFind(key); known != m_known.cend()) {
        return *known;
    }
    QString text = code;
    // A failing table answers with the code from now on: one error box, not one per tip.
    m_known.insert(key, text);
    db::Recordset rs;
    rs.openForwardOnly(QStringLiteral("select shrttext,code from misc02 where fldname = ? "
                                      "and code = ?"),
                       {field, code}, OpenConnection(ddConnections().gConnDDValidVal));
    // Codes compare without regard to case in the table; the tip wants the very code.
    while (!rs.eof()) {
        if (TextOf(rs.field(1).value()) == code) {
            text = TextOf(rs.field(0).value());
        }
        rs.moveNext();
    }
    m_known.insert(key, text);
    return text;
}
