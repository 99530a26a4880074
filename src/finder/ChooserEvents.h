#pragma once

#include <functional>

namespace ui {
class OnDemandTree;
}

// What the finder's chooser dialogs do with a failure: a database error inside a handler or a
// tree load is shown in the common error box, and the dialog stays open and usable.

// Runs one handler under the hourglass; an error ends the handler with the error box.
void ChooserEvent(const std::function<void()>& handler);

// Shows in the error box what the tree's loader raised while the user opened or scrolled it.
void ReportTreeFailures(ui::OnDemandTree& tree);

class QFont;
class QPushButton;
class QString;
class QWidget;

// The choosers' look: "MS Sans Serif"-sized fonts on the system face, and buttons that are
// never the dialog's default (Enter in a keyword box runs the search, not Ok).
QFont ChooserFont(double points, bool bold);
QPushButton* ChooserButton(const QString& text, const QString& name, QWidget* parent);
