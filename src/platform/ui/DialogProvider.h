#pragma once

#include <QString>
#include <optional>

class QDialog;

#include "platform/ui/Dialogs.h"

// The seam behind msgBox, inputBox and the common dialogs: the real Qt dialogs by default,
// a scripted responder in tests. Calls come on the UI thread only.
namespace ui {

class DialogProvider {
  public:
    virtual ~DialogProvider() = default;

    // Titles arrive resolved (never empty for msgBox and inputBox).
    virtual Answer msgBox(const QString& text, MsgStyle style, const QString& title) = 0;
    virtual QString inputBox(const QString& prompt, const QString& title,
                             const QString& defaultText) = 0;
    virtual FileDialogResult showOpen(const FileDialogRequest& request) = 0;
    virtual FileDialogResult showSave(const FileDialogRequest& request) = 0;
    virtual std::optional<FontChoice> showFont(const FontDialogRequest& request) = 0;
    virtual QString browseForFolder(const QString& title) = 0;
    // A window of the program shown modally; returns its result code.
    virtual int runModal(QDialog& window) = 0;
};

// The provider in use.
DialogProvider& dialogProvider();

// Makes `provider` the one in use (null: the real dialogs) and returns the previous one,
// null when that was the real dialogs.
DialogProvider* installDialogProvider(DialogProvider* provider);

// The application title when `title` is empty, as the message and input boxes show it.
QString titleOrAppTitle(const QString& title);

}  // namespace ui
