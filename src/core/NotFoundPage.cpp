#include "core/NotFoundPage.h"

#include <QFile>
#include <QSaveFile>

#include "core/Tarvo2002.h"
#include "platform/fs/Paths.h"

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

void WriteNotFoundPage(const QString& text) {
    try {
        QSaveFile page(fs::hostPath(NotFoundPagePath()));
        if (!page.open(QIODevice::WriteOnly)) {
            return;
        }
        page.write(readPart(QStringLiteral("errheader.htm")));
        // The message often holds a key from the data: never markup.
        page.write(text.toHtmlEscaped().toUtf8());
        page.write(readPart(QStringLiteral("errfooter.htm")));
        page.commit();
    } catch (...) {
        // No page is better than a failure where a document was merely missing.
    }
}
