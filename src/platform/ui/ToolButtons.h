#pragma once

class QAction;
class QToolBar;

namespace ui {

// A two-state button of `toolbar` runs `action` whenever its state changes, not only when
// clicked: a screen reader's toggle flips the button, not its action, and would otherwise
// leave the command undone with the button showing it done.
void followToggles(QToolBar& toolbar, QAction& action);

}  // namespace ui
