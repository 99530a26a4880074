#pragma once

#include "platform/ui/DialogProvider.h"

class QFileDialog;

namespace ui {

// The real dialogs: modal, over the active window. In a headless run (the "offscreen"
// platform) nobody could answer them, so showing one there is a fatal error naming the
// dialog, instead of a hang.
DialogProvider& qtDialogs();

// How the real file dialog is set up from a request, and the 1-based filter index read back
// when it closes; apart so that the mapping can be checked without showing the dialog.
void setUpFileDialog(QFileDialog& dialog, const FileDialogRequest& request, bool save);
int chosenFilterIndex(const QFileDialog& dialog, const FileDialogRequest& request);

}  // namespace ui
