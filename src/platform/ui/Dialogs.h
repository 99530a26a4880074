#pragma once

#include <QString>
#include <optional>

#include "platform/ui/MsgBox.h"

class QDialog;

// Input box and the common dialogs (file open, file save, font, folder). Every one of them
// goes through the installed dialog provider (DialogProvider.h), so tests can script them.
// Paths are Windows-style, as the program keeps them.
namespace ui {

// Returns the typed text; empty when the user cancels. An empty title stands for the
// application title.
QString inputBox(const QString& prompt, const QString& title = {}, const QString& defaultText = {});

struct FileDialogRequest {
    QString title;          // empty: "Open" or "Save As"
    QString filter;         // "Text (*.txt)|*.txt|All (*.*)|*.*"
    int filterIndex = 1;    // 1-based, into the pairs of `filter`
    QString initialFolder;  // empty: the current folder
    QString fileName;       // offered name
    bool overwritePrompt = false;
    bool mustExist = false;    // only an existing file can be chosen
    bool cancelError = false;  // Cancel raises AppError 32755 instead of returning no name
    // A save takes a name typed without extension as it is; otherwise the chosen filter's
    // extension is added, as desktop dialogs do.
    bool nameAsTyped = false;
};

struct FileDialogResult {
    QString fileName;     // full path; empty when cancelled
    int filterIndex = 0;  // 1-based, the filter in use when the dialog closed
};

FileDialogResult showOpen(const FileDialogRequest& request);
FileDialogResult showSave(const FileDialogRequest& request);

// A font as the font dialog offers and returns it.
struct FontChoice {
    QString name;
    double size = 0;  // points
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikeout = false;

    bool operator==(const FontChoice&) const = default;
};

struct FontDialogRequest {
    FontChoice font;       // shown first
    bool effects = false;  // offer underline and strikeout
};

// No value when the user cancels.
std::optional<FontChoice> showFont(const FontDialogRequest& request);

// The chosen folder; empty when the user cancels.
QString browseForFolder(const QString& title = QStringLiteral("Select a Directory"));

// Shows one of the program's own windows modally and returns its result code; tests answer it
// through its controls instead of a modal loop.
int runModal(QDialog& window);

}  // namespace ui
