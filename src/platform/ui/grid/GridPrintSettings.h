#pragma once

#include <QPageLayout>
#include <QString>

namespace ui {

// How a grid prints: margins in twips, orientation and paper size as the printer codes that
// the stored settings use, and three repeat options. The footer's "\p" is the page number and
// "\P" the page count.
struct GridPrintSettings {
    int marginTop = 720;
    int marginBottom = 720;
    int marginLeft = 720;
    int marginRight = 720;
    int orientation = 1;  // 1 portrait, 2 landscape
    int paperSize = 1;    // 1 letter, 5 legal, 9 A4, ...
    bool repeatColumnHeaders = false;
    bool repeatGridHeader = false;
    bool repeatSplitHeaders = false;
    QString pageFooter = QStringLiteral("Page \\p of \\P");

    QPageLayout pageLayout() const;
    // Takes margins, orientation and paper size from a layout (after the page-setup dialog).
    void setPageLayout(const QPageLayout& layout);
};

// Paper size of a printer paper code; letter for a code not known here.
QPageSize::PageSizeId pageSizeOfPaperCode(int code);
// Printer paper code of a page size; 1 (letter) for a size not known here.
int paperCodeOfPageSize(QPageSize::PageSizeId id);

}  // namespace ui
