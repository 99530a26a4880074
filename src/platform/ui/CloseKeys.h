#pragma once

class QWidget;

namespace ui {

enum class EscCloses { No, Yes };

// Gives a window the keys that close it: Ctrl+F4, the one users of such windows know, and
// Ctrl+W; Esc too where `esc` says so (a window that only shows something). A child window of
// the frame (a QMdiSubWindow) gets them on the Close of its own menu, in place of the platform's
// close keys (under X11 only Ctrl+W), so that no key is ever ambiguous; any other window gets
// them on an action of its own, alive while the window has the keys.
void setCloseKeys(QWidget& window, EscCloses esc = EscCloses::No);

}  // namespace ui
