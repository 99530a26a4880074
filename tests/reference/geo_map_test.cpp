/*
 * Tests the map lookup. IsPlainGeoId accepts only ids made of letters and digits, and ShowGeoMap
 * looks a GEO_ID up in lookups().gGeoRecs, loads its picture from gMapsDir into frmDispMap, shows
 * its text or a placeholder, and opens a PDF viewer titled with the area's name. The test swaps
 * gMapsDir for a temporary folder and resets gGeoRecs, restoring both at the end since they are
 * shared globals.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QLabel>
#include <QTemporaryDir>
#include <QTextEdit>

#include "core/HashMod.h"
#include "core/Tarvo2002.h"
#include "reference/GeoMap.h"
#include "reference/PdfViewer.h"
#include "reference/frmDispMap.h"
#include "support/QStringPrinter.h"

namespace {

// Writes a solid square PNG whose side tells which file was loaded; the data is PNG whatever
// extension the name carries.
void picture(const QString& path, int size) {
    QImage image(size, size, QImage::Format_RGB32);
    image.fill(Qt::red);
    ASSERT_TRUE(image.save(path, "PNG"));
}

}  // namespace

TEST(GeoMap, OnlyLettersAndDigitsNameAMap) {
    for (const char* id : {"0400000US01", "05000US01001", "a1"}) {
        EXPECT_TRUE(IsPlainGeoId(QString::fromLatin1(id))) << id;
    }
    // Empty ids, path separators, spaces and dots all fail.
    for (const char* id : {"", "..\\..\\x", "04000US/01", "04 US", "x.pdf"}) {
        EXPECT_FALSE(IsPlainGeoId(QString::fromLatin1(id))) << id;
    }
}

TEST(GeoMap, FillsTheMapWindowAndShowsThePdf) {
    QTemporaryDir maps;
    ASSERT_TRUE(maps.isValid());
    const QString savedMaps = folders().gMapsDir;
    folders().gMapsDir = maps.path() + QLatin1Char('/');
    picture(folders().gMapsDir + QStringLiteral("m123.gif"), 7);
    picture(folders().gMapsDir + QStringLiteral("nomap.jpg"), 5);
    // PDF named with the GEO_ID plus M; only a header line is written, since the test checks the
    // viewer's title, not its contents.
    QFile pdf(folders().gMapsDir + QStringLiteral("0400000US01M.pdf"));
    ASSERT_TRUE(pdf.open(QIODevice::WriteOnly));
    pdf.write("%PDF-1.4\n");
    pdf.close();

    lookups().gGeoRecs = GeoRecCols();
    lookups().gGeoRecs.Add({QStringLiteral("0400000US01"),
                            QStringLiteral("Alabama"),
                            {},
                            {},
                            {},
                            QStringLiteral("m123.jpg"),
                            {},
                            {}});
    lookups().gGeoRecs.Add({QStringLiteral("0400000US02"),
                            QStringLiteral("Alaska"),
                            {},
                            {},
                            QStringLiteral("..\\secret.txt"),
                            QStringLiteral("..\\m123.gif"),
                            {},
                            {}});

    // A missing jpg falls back to the gif of the same name.
    ShowGeoMap(QStringLiteral("0400000US01"));
    frmDispMap* window = frmDispMap::instance();
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Alabama"));
    // Width 7 shows that m123.gif was loaded in place of the missing m123.jpg.
    EXPECT_EQ(window->imgMap()->pixmap().width(), 7);
    EXPECT_EQ(window->rtbText()->toPlainText(), QStringLiteral("No text available"));
    ASSERT_NE(PdfViewer::window(), nullptr);
    EXPECT_EQ(PdfViewer::window()->windowTitle(), QStringLiteral("Alabama"));

    // Ids that would leave their folder take no file; a bad GEO_ID changes nothing.
    ShowGeoMap(QStringLiteral("0400000US02"));
    // Width 5: the ..\m123.gif name is refused and nomap.jpg is shown instead, and the
    // ..\secret.txt text is refused too.
    EXPECT_EQ(window->imgMap()->pixmap().width(), 5);
    EXPECT_EQ(window->rtbText()->toPlainText(), QStringLiteral("No text available"));
    ShowGeoMap(QStringLiteral("..\\0400000US01"));
    // The id with a path in it is rejected, leaving the window as Alaska left it.
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Alaska"));

    PdfViewer::window()->close();
    window->close();
    // Restores the shared globals so later tests see the original records and folder.
    lookups().gGeoRecs = GeoRecCols();
    folders().gMapsDir = savedMaps;
}
