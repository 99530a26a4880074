#pragma once

#include <QApplication>
#include <QWidget>
#include <vector>

// The visible top-level windows of type W, at this moment.
template <typename W>
std::vector<W*> OpenWindows() {
    std::vector<W*> out;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (auto* v = qobject_cast<W*>(w); v && v->isVisible()) {
            out.push_back(v);
        }
    }
    return out;
}
