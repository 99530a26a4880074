#include "core/FormFont.h"

#include <QFont>
#include <QHeaderView>
#include <QTableView>
#include <QWidget>

namespace {

// The grid control offers setHeadingFont; a plain table view has a header of its own.
void setHeadingFont(QWidget* grid, const QFont& font) {
    if (grid->metaObject()->indexOfMethod("setHeadingFont(QFont)") >= 0) {
        QMetaObject::invokeMethod(grid, "setHeadingFont", Q_ARG(QFont, font));
        return;
    }
    if (auto* table = qobject_cast<QTableView*>(grid)) {
        table->horizontalHeader()->setFont(font);
    }
}

}  // namespace

QString TagOf(const QWidget* window) {
    return window->property("Tag").toString();
}

void ApplyFormFont(QWidget* window, const QFont& font) {
    for (QWidget* control : window->findChildren<QWidget*>()) {
        // Controls carry their names; the unnamed parts inside a control follow its font.
        const QString name = control->objectName();
        if (name.isEmpty() || name.startsWith(QLatin1String("qt_"))) {
            continue;
        }
        QFont own = control->font();
        own.setFamily(font.family());
        own.setPointSizeF(font.pointSizeF());
        control->setFont(own);
    }
    if (TagOf(window).toUpper() != QLatin1String("GRID")) {
        return;
    }
    for (const char* name : {"TDBGGridView", "TDBGCompare"}) {
        if (auto* grid = window->findChild<QWidget*>(QLatin1String(name))) {
            setHeadingFont(grid, font);
        }
    }
}
