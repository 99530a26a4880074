/*
 * Turns a document lookup into a file path for the document window, falling back to the blank page
 * or the not-found page when the lookup finds nothing.
 */
#include "core/DocPath.h"

#include "core/DictQuery.h"
#include "core/NotFoundPage.h"
#include "core/Tarvo2002.h"
#include "platform/db/JetSql.h"
#include "platform/db/Recordset.h"

QString HtmlFileQuery(const QString& key) {
    return QStringLiteral("Select dirname, filename from HTMLfile where ") +
           db::textEquals(QStringLiteral("idxname"), key);
}

QString GetDocPath(const QString& query, const DDConnection& conn, const QString& baseFolder,
                   const QString& message) {
    db::Recordset rs;
    rs.open(query, OpenConnection(conn));
    QString path;
    if (rs.eof()) {
        if (message.right(4) == QLatin1String("VL00")) {
            path = folders().gAuxilDir + QStringLiteral("Blank.htm");
        } else {
            WriteNotFoundPage(message);
            path = NotFoundPagePath();
        }
    } else if (rs.fieldCount() == 1) {
        path = TextOf(rs.field(0).value());
    } else {
        const QString folder = TextOf(rs.field(0).value());
        const QString file = TextOf(rs.field(1).value());
        // Example: baseFolder C:\Docs\, folder Sub and file a.htm give C:\Docs\Sub\a.htm; an empty
        // or Null folder gives C:\Docs\a.htm.
        path =
            folder.isEmpty() ? baseFolder + file : baseFolder + folder + QLatin1Char('\\') + file;
    }
    rs.close();
    // If folder already ends in a backslash, the one added above doubles it; this pass makes it
    // single.
    return path.replace(QStringLiteral("\\\\"), QStringLiteral("\\"));
}
