#include "platform/help/HelpFile.h"

#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"

namespace help {

namespace {

Topic noHelp(long contextId) {
    Topic topic;
    topic.contextId = contextId;
    topic.title = kNoHelpTitle;
    topic.body = QStringLiteral("<p>%1</p>").arg(kNoHelpText.toHtmlEscaped());
    return topic;
}

}  // namespace

Topic readTopic(const QString& file, long contextId) {
    if (contextId == 0 || file.isEmpty()) {
        return noHelp(contextId);
    }
    try {
        db::Connection cn;
        cn.setMode(db::ConnectMode::Read);
        cn.open(QStringLiteral("Data Source=") + db::quoteConnectionValue(file));
        db::Recordset rs;
        // The id is a number of ours, never text from outside.
        rs.open(QStringLiteral("select title, body from topics where mapid = %1").arg(contextId),
                cn);
        if (rs.eof()) {
            return noHelp(contextId);
        }
        Topic topic;
        topic.contextId = contextId;
        topic.title = rs.field(0).value().toString();
        topic.body = rs.field(1).value().toString();
        topic.found = true;
        return topic;
    } catch (...) {
        // A missing file, another format or a damaged one: the reader sees "no help".
        return noHelp(contextId);
    }
}

FileAndWindow splitWindowName(const QString& helpFile) {
    const qsizetype at = helpFile.indexOf(QLatin1Char('>'));
    if (at < 0) {
        return {helpFile, QString()};
    }
    return {helpFile.left(at), helpFile.mid(at + 1)};
}

}  // namespace help
