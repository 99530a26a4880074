#pragma once

#include <QString>

namespace ui {

// A text as the controls show it and name it to a screen reader: a NUL, which no font draws
// and the accessibility bus cannot carry (it would end the name there), as U+FFFD.
inline QString shownText(QString text) {
    return text.replace(QChar(u'\0'), QChar::ReplacementCharacter);
}

}  // namespace ui
