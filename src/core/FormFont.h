#pragma once

#include <QString>

class QFont;
class QWidget;

// Gives every control (named child widget) of `window` the font's name and size; a window tagged
// "GRID" (any letter case) also gives its grid (TDBGGridView or TDBGCompare) the font as heading
// font.
void ApplyFormFont(QWidget* window, const QFont& font);

// The window's Tag, as the windows that carry one set it (a "Tag" property).
QString TagOf(const QWidget* window);
