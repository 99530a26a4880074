#pragma once

#include <QFileDialog>

#include "platform/ui/DialogProvider.h"

class QInputDialog;
class QMessageBox;

namespace ui {

// The real dialogs: modal, over the active window. In a headless run (the "offscreen"
// platform) nobody could answer them, so showing one there is a fatal error naming the
// dialog, instead of a hang.
DialogProvider& qtDialogs();

// How the real input box is set up: text input, the prompt over the default answer, and wide
// enough for its whole title.
void setUpInputDialog(QInputDialog& dialog, const QString& prompt, const QString& title,
                      const QString& defaultText);

// How the real message box is set up (the buttons the style names, its default button, Cancel
// on Esc, the text as plain text, wide enough for its whole title) and the answer read from the
// button that closed it.
void setUpMessageBox(QMessageBox& box, const QString& text, MsgStyle style, const QString& title);
Answer pressedAnswer(const QMessageBox& box, MsgStyle style);

// How the real file dialog is set up from a request, and the 1-based filter index read back
// when it closes; apart so that the mapping can be checked without showing the dialog.
void setUpFileDialog(QFileDialog& dialog, const FileDialogRequest& request, bool save);
int chosenFilterIndex(const QFileDialog& dialog, const FileDialogRequest& request);

// Qt's file dialog that also takes a program path typed into its name box ("D:\Data\x.mdb"):
// on the host that text is a plain name and would be joined onto the folder shown. A typed
// folder is opened in the dialog, a typed file chosen; a drive that does not resolve is said
// in a message and the dialog stays open. A single-file dialog takes a typed name with quotes
// as one name, where Qt's dialog would read `a "q" x.txt` as a list and choose "q".
class ProgramFileDialog : public QFileDialog {
    Q_OBJECT
  public:
    using QFileDialog::QFileDialog;
    void accept() override;
    // The files chosen: read this, not selectedFiles(), which parses quoted names again.
    QStringList chosenFiles() const;

  private:
    void acceptLiteral(const QString& path);
    QString m_literal;
};

}  // namespace ui
