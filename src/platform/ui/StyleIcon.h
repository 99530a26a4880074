#pragma once

#include <QIcon>
#include <QStyle>

namespace ui {

// The style's standard icon, read from the style only when first drawn or measured: a style
// decodes every size of a standard icon as it is asked for it, which a window built behind
// another need not wait for.
QIcon styleIcon(const QStyle& style, QStyle::StandardPixmap which);

}  // namespace ui
