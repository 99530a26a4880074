#include "core/FormFont.h"

#include <QFont>
#include <QHeaderView>
#include <QTableView>
#include <QWidget>

#include "platform/ui/grid/DataGrid.h"

namespace {

// The grid control has a heading font of its own; a plain table view has its header.
void setHeadingFont(QWidget* grid, const QFont& font) {
    if (auto* dataGrid = qobject_cast<ui::DataGrid*>(grid)) {
        dataGrid->setHeadingFont(font);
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
        if (auto* grid = qobject_cast<ui::DataGrid*>(control)) {
            grid->setGridFont(own);  // row heights and cell fonts follow the font
        } else {
            control->setFont(own);
        }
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
