#include "finder/ChooserEvents.h"

#include <QApplication>
#include <QPushButton>

#include "core/ErrorBox.h"
#include "platform/base/AppError.h"
#include "platform/ui/Hourglass.h"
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
