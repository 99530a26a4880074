/*
 * Sends context help to the platform help viewer, always using the file that AppHelpFile() names.
 * Each control's help-context id is stored as a dynamic Qt property, so the F1 shortcut can read
 * it back from whichever widget has the focus.
 */
#include "core/Help.h"

#include <QApplication>
#include <QShortcut>
#include <QWidget>

#include "core/AppHelpFile.h"
#include "core/ErrorBox.h"
#include "core/Shell.h"
#include "core/Tarvo2002.h"
#include "platform/help/HelpViewer.h"
#include "platform/ui/Hourglass.h"
#include "platform/ui/MsgBox.h"

namespace {

// The dynamic property that setWhatsThisHelpID writes and WhatsThisHelpID reads; both must use
// this same name.
const char* const kHelpIdProperty = "WhatsThisHelpID";

// A new topic window opens over the main window, as the program's other windows of their own.
const QWidget* topicOwner() {
    Shell* main = shell();
    // Without a shell (during start-up or shut-down) the topic opens with no owner.
    return main != nullptr ? main->frame() : nullptr;
}

}  // namespace

void ShowHelpPopup(long contextId) {
    help::showPopup(AppHelpFile(), contextId, QApplication::focusWidget());
}

void ShowHelpContext(long contextId) {
    if (contextId == 0) {
        return;
    }
    // Held for the whole call, so the busy pointer lasts while showTopic runs.
    ui::Hourglass busy;
    help::showTopic(AppHelpFile(), contextId, topicOwner());
}

void ShowHelpTopic(long contextId) {
    if (contextId == 0) {
        ui::msgBox(QStringLiteral("No help Available for this item"));
        return;
    }
    ui::setBusyPointer();
    SetStatus(QStringLiteral("Looking up help reference"), 1);
    // The order matters: the classification file must be the application help file while showTopic
    // runs, and the main file is put back right after it.
    setAppHelpFile(folders().gHelpDir + QStringLiteral("Tarvo97MD.hlp>Second"));
    help::showTopic(AppHelpFile(), contextId, topicOwner());
    setAppHelpFile(folders().gHelpDir + QStringLiteral("Tarvo97.hlp"));
    SetStatus(QString());
    ui::restorePointer();
}

long WhatsThisHelpID(const QWidget* control) {
    // A control without the property gives an invalid QVariant, which converts to 0, the "no help"
    // id.
    return control != nullptr ? control->property(kHelpIdProperty).toLongLong() : 0;
}

void setWhatsThisHelpID(QWidget* control, long contextId) {
    control->setProperty(kHelpIdProperty, QVariant::fromValue<qlonglong>(contextId));
}

void EnableF1Popups(QWidget* window) {
    // Parented to the window, so Qt deletes the shortcut along with it; WidgetWithChildrenShortcut
    // makes F1 fire while the focus is anywhere inside that window.
    auto* f1 = new QShortcut(QKeySequence(Qt::Key_F1), window);
    f1->setContext(Qt::WidgetWithChildrenShortcut);
    QObject::connect(f1, &QShortcut::activated, window,
                     [] { ShowHelpPopup(WhatsThisHelpID(QApplication::focusWidget())); });
}
