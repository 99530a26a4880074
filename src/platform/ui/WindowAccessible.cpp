/*
 * Supplies screen-reader interfaces through a factory that Qt consults for each object it needs
 * one for. MDI child windows get an interface that reports them invisible, offscreen and without
 * extents while a visible maximised sibling is stacked above them. Unnamed toolbar overflow
 * buttons and scroll bars get translated names, and Qt's own interfaces then serve them. Plain
 * top-level widgets are presented as windows. announceStacking keeps a reader's view current by
 * sending a state-change event for every child window whenever one is activated or changes its
 * window state.
 */
#include "platform/ui/WindowAccessible.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QCoreApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScrollBar>
#include <algorithm>

#include "platform/ui/ComboChoice.h"

namespace ui {

namespace {

// Whether a maximised child window lies over `sub`: the area then shows that one alone.
bool covered(const QMdiSubWindow& sub) {
    const QMdiArea* area = sub.mdiArea();
    if (!area) {
        return false;
    }
    // The stacking order runs from bottom to top, so only the windows after `sub` lie above it.
    // With stack [A, B, C] and sub B at position 1, only C is checked.
    const QList<QMdiSubWindow*> stack = area->subWindowList(QMdiArea::StackingOrder);
    // A window not in the area's list (position -1) is treated as uncovered.
    const qsizetype position = stack.indexOf(const_cast<QMdiSubWindow*>(&sub));
    if (position < 0) {
        return false;
    }
    return std::any_of(stack.begin() + position + 1, stack.end(), [](const QMdiSubWindow* above) {
        return above->isVisible() && above->isMaximized();
    });
}

class MdiWindow : public QAccessibleWidget {
  public:
    explicit MdiWindow(QMdiSubWindow& sub) : QAccessibleWidget(&sub, QAccessible::Window) {}

    QString text(QAccessible::Text t) const override {
        // Only the name falls back to the title, with Qt's "[*]" modified-marker placeholder taken
        // out so that it is not spoken; other texts and a name set explicitly come from the base
        // class.
        if (t == QAccessible::Name && widget()->accessibleName().isEmpty()) {
            return widget()->windowTitle().remove(QLatin1String("[*]"));
        }
        return QAccessibleWidget::text(t);
    }
    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        // State and rect both consult the stacking at the moment they are asked, so nothing here
        // has to be updated when windows move; announceStates only tells the reader to ask again.
        if (isCovered()) {
            state.invisible = true;
            state.offscreen = true;
        }
        return state;
    }
    QRect rect() const override { return isCovered() ? QRect() : QAccessibleWidget::rect(); }

  private:
    bool isCovered() const { return covered(*static_cast<QMdiSubWindow*>(widget())); }
};

QString translated(const char* text) {
    // The fixed context makes these strings translate under one name, whichever caller asks.
    return QCoreApplication::translate("ui::WindowAccessible", text);
}

QAccessibleInterface* windowFactory(const QString& key, QObject* object) {
    // The factory is asked about every object; returning null leaves anything it does not claim to
    // Qt.
    if (!object || !object->isWidgetType()) {
        return nullptr;
    }
    auto* widget = static_cast<QWidget*>(object);
    if (key == QLatin1String("QMdiSubWindow")) {
        return new MdiWindow(*static_cast<QMdiSubWindow*>(widget));
    }
    // Qt's own interfaces serve these parts once they have a name.
    if (key == QLatin1String("QToolBarExtension") && widget->accessibleName().isEmpty()) {
        // The name is set and null returned, so Qt's own interface for this part is still built
        // and reads the name.
        widget->setAccessibleName(translated("More buttons"));
    } else if (key == QLatin1String("QScrollBar") && widget->accessibleName().isEmpty()) {
        widget->setAccessibleName(static_cast<QScrollBar*>(widget)->orientation() == Qt::Vertical
                                      ? translated("Vertical scroll bar")
                                      : translated("Horizontal scroll bar"));
    } else if (key == QLatin1String("QWidget") && widget->windowType() == Qt::Window) {
        // Reached only by widgets that no more special interface claimed.
        return new QAccessibleWidget(widget, QAccessible::Window);
    }
    return nullptr;
}

void announceStates(const QMdiArea& area) {
    // With no reader active, no events are built.
    if (!QAccessible::isActive()) {
        return;
    }
    // Both flags are marked as possibly changed. An event goes to every child window, since one
    // activation or maximise can cover or uncover any of them.
    QAccessible::State changed;
    changed.invisible = true;
    changed.offscreen = true;
    for (QMdiSubWindow* sub : area.subWindowList()) {
        QAccessibleStateChangeEvent event(sub, changed);
        QAccessible::updateAccessibility(&event);
    }
}

}  // namespace

void installWindowAccessibility() {
    QAccessible::installFactory(windowFactory);
    chooseOnBusSelectionEverywhere();
}

void announceStacking(QMdiArea& area) {
    // A dynamic property marks the windows already connected, so each gets one windowStateChanged
    // connection however often it is activated.
    const char* const kFollowed = "stackingAnnounced";
    QObject::connect(&area, &QMdiArea::subWindowActivated, &area,
                     [&area, kFollowed](QMdiSubWindow* sub) {
                         // `sub` can be null when no window is active; the states are announced
                         // then as well.
                         if (sub && !sub->property(kFollowed).toBool()) {
                             sub->setProperty(kFollowed, true);
                             // With the area as context, the connection ends when either the
                             // window or the area is destroyed.
                             QObject::connect(sub, &QMdiSubWindow::windowStateChanged, &area,
                                              [&area] { announceStates(area); });
                         }
                         announceStates(area);
                     });
}

}  // namespace ui
