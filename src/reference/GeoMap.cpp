/*
 * Turns a geography id into the contents of the reference-map window. The record found for the id
 * supplies the names of a text file and a map picture, each looked up by bare name in its own
 * folder, and the window's title. The window is filled and shown first. Then a PDF map named after
 * the id itself goes to the PDF viewer when that file exists. Names taken from the record must
 * pass isPlainFileName before any lookup, and the id must pass IsPlainGeoId.
 */
#include "reference/GeoMap.h"

#include <QFile>
#include <QLabel>
#include <QPixmap>
#include <QTextEdit>

#include "core/HashMod.h"
#include "core/Shell.h"
#include "core/Tarvo2002.h"
#include "platform/fs/Paths.h"
#include "platform/ui/Hourglass.h"
#include "reference/PdfViewer.h"
#include "reference/frmDispMap.h"

namespace {

// Ids from the dictionary name files in one folder: a separator or ".." would leave it.
bool isPlainFileName(const QString& name) {
    return !name.isEmpty() && !name.contains(QLatin1Char('\\')) &&
           !name.contains(QLatin1Char('/')) && !name.contains(QLatin1String(".."));
}

QString mapPicture(const QString& mapId) {
    if (isPlainFileName(mapId)) {
        if (fs::fileExists(folders().gMapsDir + mapId)) {
            return folders().gMapsDir + mapId;
        }
        // If the named file is missing, its last three characters are replaced by "gif", so
        // "area1.jpg" becomes "area1.gif". An unsafe name skips both tries and gives nomap.jpg.
        const QString gif = mapId.left(mapId.size() - 3) + QStringLiteral("gif");
        if (fs::fileExists(folders().gMapsDir + gif)) {
            return folders().gMapsDir + gif;
        }
    }
    return folders().gMapsDir + QStringLiteral("nomap.jpg");
}

QString readText(const QString& path) {
    QFile file(fs::hostPath(path));
    // An unreadable file gives an empty text, not an error. The bytes are decoded in the local
    // 8-bit code page.
    return file.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(file.readAll()) : QString();
}

}  // namespace

bool IsPlainGeoId(const QString& geoId) {
    if (geoId.isEmpty()) {
        return false;
    }
    for (const QChar c : geoId) {
        // Only ASCII letters and digits pass. Anything above 0x7f is refused before
        // isLetterOrNumber, which would otherwise accept letters of other scripts.
        if (c > QChar(0x7f) || !c.isLetterOrNumber()) {
            return false;
        }
    }
    return true;
}

void ShowGeoMap(const QString& geoId) {
    if (!IsPlainGeoId(geoId)) {
        return;
    }
    // An id without a record still opens the window, built from a default-constructed record.
    const GeoRecClass rec = GeoRecords().Item(geoId).value_or(GeoRecClass{});
    frmDispMap* window = frmDispMap::instance();

    const QString textId = rec.ID_TextDef;
    if (isPlainFileName(textId) && fs::fileExists(folders().gMapTextDir + textId)) {
        window->rtbText()->setPlainText(readText(folders().gMapTextDir + textId));
    } else {
        window->rtbText()->setPlainText(QStringLiteral("No text available"));
    }
    QPixmap picture;
    try {
        picture.load(fs::hostPath(mapPicture(rec.ID_MapDef)));
    } catch (...) {
        // The maps folder's drive is gone: no picture.
    }
    window->imgMap()->setPixmap(picture);
    window->setWindowTitle(rec.ID_Title1);
    if (Shell* main = shell()) {
        main->showChildWindow(window, true);
    } else {
        window->show();
    }

    // busy lives until the function returns, so it covers the PDF check and viewer start, after
    // the map window is already up.
    ui::Hourglass busy;
    // The PDF name is built from the id itself: id "A12" gives gMapsDir + "A12M.pdf". The
    // IsPlainGeoId check above keeps that name inside the folder.
    const QString pdf = folders().gMapsDir + geoId + QStringLiteral("M.pdf");
    if (fs::fileExists(pdf)) {
        PdfViewer::show(fs::hostPath(pdf), rec.ID_Title1);
    }
}
