#include "finder/ChooserEvents.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

#include "core/ErrorBox.h"
#include "platform/base/AppError.h"
#include "platform/ui/Hourglass.h"
#include "platform/ui/Twips.h"
#include "platform/ui/grid/DataGrid.h"
#include "platform/ui/grid/GridColumn.h"
#include "platform/ui/tree/OnDemandTree.h"

void ChooserEvent(const std::function<void()>& handler) {
    try {
        const ui::Hourglass busy;
        handler();
    } catch (...) {
        ShowError();
    }
}

void ReportTreeFailures(ui::OnDemandTree& tree) {
    QObject::connect(
        &tree, &ui::OnDemandTree::loadFailed, &tree,
        [](long number, const QString& description) { ShowError(AppError(number, description)); });
}

QFont ChooserFont(double points, bool bold) {
    QFont font = QApplication::font();
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

QPushButton* ChooserButton(const QString& text, const QString& name, QWidget* parent) {
    auto* b = new QPushButton(text, parent);
    b->setObjectName(name);
    b->setAutoDefault(false);
    b->setFont(ChooserFont(8.25, true));
    return b;
}

QHBoxLayout* ChooserButtonRow(QLabel* count, std::initializer_list<QPushButton*> buttons) {
    auto* row = new QHBoxLayout;
    row->addWidget(count);
    row->addStretch(1);
    for (QPushButton* b : buttons) {
        row->addWidget(b);
    }
    return row;
}

void OnGridRowClick(ui::DataGrid& grid, std::function<void()> click) {
    QObject::connect(
        &grid, &ui::DataGrid::mouseButtonPressed, &grid,
        [&grid, click](Qt::MouseButton button, Qt::KeyboardModifiers, QPoint position) {
            const qint64 row = grid.rowContaining(position.y());
            if (button == Qt::LeftButton && row >= 0) {
                grid.setCurrentRow(row);
                click();
            }
        });
    // A row reached with the keys while the grid has the focus counts as clicked, so the
    // chooser works without a mouse; rows set by the program while the focus is elsewhere do
    // not.
    QObject::connect(&grid, &ui::DataGrid::rowColChanged, &grid, [&grid, click] {
        const QWidget* focus = QApplication::focusWidget();
        if (focus && grid.isAncestorOf(focus) && grid.currentRow() >= 0) {
            click();
        }
    });
}

void SetColumnShares(ui::DataGrid& grid, std::initializer_list<double> shares) {
    const int width = ui::pixelsToTwips(grid.width(), grid.logicalDpiX());
    int column = 0;
    for (double share : shares) {
        if (column >= grid.columnCount()) {
            return;
        }
        grid.column(column++).setWidth(static_cast<int>(width * share));
    }
}
