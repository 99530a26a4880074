/*
 * Helpers shared by the finder and its chooser dialogs. Two wrappers run an event handler and turn
 * its failure into the error box, and another hookup does the same for tree load failures. The
 * rest supply the choosers' fonts, buttons and bottom row, a row-click hookup for result grids and
 * column sizing by shares. An event filter turns Return in a list into a click on Ok.
 */
#include "finder/ChooserEvents.h"

#include <QApplication>
#include <QDialog>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <vector>

#include "core/ErrorBox.h"
#include "platform/base/AppError.h"
#include "platform/ui/Hourglass.h"
#include "platform/ui/KeysBack.h"
#include "platform/ui/Twips.h"
#include "platform/ui/grid/DataGrid.h"
#include "platform/ui/grid/GridColumn.h"
#include "platform/ui/tree/OnDemandTree.h"

void ChooserEvent(const std::function<void()>& handler) {
    // KeysBack is built outside the try, so it outlives the error box. The hourglass lives only
    // inside the try and is gone before ShowError runs.
    const ui::KeysBack keys;
    try {
        const ui::Hourglass busy;
        handler();
    } catch (...) {
        ShowError();
    }
}

void FinderEvent(const std::function<void()>& handler) {
    // A pane folding, a list reloading or a button disabled leaves the keys where they were.
    const ui::KeysBack keys;
    try {
        handler();
    } catch (const AppError& e) {
        ShowError(e);
    }
}

void ReportTreeFailures(ui::OnDemandTree& tree) {
    // The tree is also the connection's context, so the connection ends with the tree.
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
    // click is copied for the key signal and moved into the mouse handler. Both connections use
    // the grid as context, so the lambda's reference to the grid cannot outlive it.
    QObject::connect(&grid, &ui::DataGrid::rowPickedByKey, &grid, click);
    QObject::connect(&grid, &ui::DataGrid::mouseButtonPressed, &grid,
                     [&grid, click = std::move(click)](Qt::MouseButton button,
                                                       Qt::KeyboardModifiers, QPoint position) {
                         const qint64 row = grid.rowContaining(position.y());
                         // A press outside any row, which gives a negative row, or a press with
                         // another button changes nothing.
                         if (button == Qt::LeftButton && row >= 0) {
                             grid.setCurrentRow(row);
                             click();
                         }
                     });
}

void SetColumnShares(ui::DataGrid& grid, std::initializer_list<double> shares) {
    const int width = ui::pixelsToTwips(grid.width(), grid.logicalDpiX());
    int column = 0;
    for (double share : shares) {
        // Shares beyond the column count are dropped. For a grid 4000 twips wide, shares {0.3,
        // 0.7} give widths of 1200 and 2800.
        if (column >= grid.columnCount()) {
            return;
        }
        grid.column(column++).setWidth(static_cast<int>(width * share));
    }
}

namespace {

// Watches the dialog for the Return its lists leave unhandled.
class ReturnConfirms : public QObject {
  public:
    ReturnConfirms(QDialog& dialog, QPushButton& ok, std::initializer_list<QWidget*> lists)
        : QObject(&dialog), m_ok(&ok), m_lists(lists.begin(), lists.end()) {
        dialog.installEventFilter(this);
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress) {
            return QObject::eventFilter(watched, event);
        }
        const auto* key = static_cast<QKeyEvent*>(event);
        if ((key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) ||
            (key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier || !inList()) {
            return QObject::eventFilter(watched, event);
        }
        if (m_ok && m_ok->isEnabled()) {
            m_ok->click();
        }
        // The key is consumed even while Ok is disabled, so Return in a list reaches no other
        // handler then.
        return true;
    }

  private:
    bool inList() const {
        const QWidget* focus = QApplication::focusWidget();
        for (const QPointer<QWidget>& list : m_lists) {
            // Focus on the list itself or on any widget inside it counts.
            if (list && focus && (list == focus || list->isAncestorOf(focus))) {
                return true;
            }
        }
        return false;
    }

    QPointer<QPushButton> m_ok;
    std::vector<QPointer<QWidget>> m_lists;
};

}  // namespace

void ConfirmOnReturn(QDialog& dialog, QPushButton& ok, std::initializer_list<QWidget*> lists) {
    // Ownership passes to the dialog through the QObject parent.
    new ReturnConfirms(dialog, ok, lists);
}
