#pragma once

#include <QString>

// What the footnote and document window shows or shows next. It lives in the program's state,
// not in the window, so a caller reads DispTitle back after the window has been closed.
struct DocumentShown {
    QString DispCanvas;
    QString DispTitle;
    QString DispFile;
};

DocumentShown& documentShown();
