#include "core/NotFoundPage.h"

#include <QFile>

#include "core/Tarvo2002.h"
#include "platform/fs/Paths.h"
#include "platform/output/OutputFile.h"

namespace {

QByteArray readPart(const QString& name) {
    try {
        QFile part(fs::hostPath(folders().gAuxilDir + name));
        if (part.open(QIODevice::ReadOnly)) {
            return part.readAll();
        }
    } catch (...) {
        // An unmapped drive: the part is missing.
    }
    return QByteArray();
}

}  // namespace

QString NotFoundPagePath() {
    return folders().gTempDir + QStringLiteral("notfound.htm");
}

QString NotFoundMessageAnchor() {
    return QStringLiteral("notfound-message");
}

QByteArray NotFoundPageBytes(const QString& text) {
    // The message often holds a key from the data: never markup.
    return readPart(QStringLiteral("errheader.htm")) + "<a name=\"" +
           NotFoundMessageAnchor().toUtf8() + "\"></a>" + text.toHtmlEscaped().toUtf8() +
           readPart(QStringLiteral("errfooter.htm"));
}

void WriteNotFoundPage(const QString& text) {
    try {
        output::OutputFile page(fs::hostPath(NotFoundPagePath()));
        page.device().write(NotFoundPageBytes(text));
        page.commit();
    } catch (...) {
        // No page is better than a failure where a document was merely missing.
    }
}
