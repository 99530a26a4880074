#include "platform/ui/ToolButtons.h"

#include <QAbstractButton>
#include <QAction>
#include <QToolBar>

namespace ui {

void followToggles(QToolBar& toolbar, QAction& action) {
    auto* button = qobject_cast<QAbstractButton*>(toolbar.widgetForAction(&action));
    if (!button) {
        return;
    }
    // A click triggers the action, which sets the button to the action's state: no second run.
    QObject::connect(button, &QAbstractButton::toggled, &action, [&action](bool checked) {
        if (action.isCheckable() && checked != action.isChecked()) {
            action.trigger();
        }
    });
}

}  // namespace ui
