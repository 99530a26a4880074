#pragma once

#include <QFont>
#include <QIcon>
#include <QList>

class QStyle;

// What the finder window's panes share of its look.

// The program's face (kFontName, any sans serif where it is missing) at `points`.
QFont FinderFont(double points, bool bold = false);

// The window's image list in FinderImage order (index FinderImage - 1).
QList<QIcon> FinderImages(const QStyle& style);
