#pragma once

#include <QString>
#include <deque>
#include <exception>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/DialogProvider.h"

// Stands in for the real dialogs while it lives: records every dialog shown and answers from
// a queue, in order. A dialog the script does not cover is reported to the failure handler
// and thrown as UnexpectedDialog; nothing ever waits for a user.
namespace ui {

enum class DialogKind { MsgBox, InputBox, FileOpen, FileSave, Font, Folder, Window };

QString dialogKindName(DialogKind kind);

// One dialog as the program showed it.
struct ShownDialog {
    DialogKind kind = DialogKind::MsgBox;
    QString title{};
    QString text{};                     // message text, input prompt or window name
    MsgStyle style = MsgStyle::OKOnly;  // message boxes
    QString defaultText{};              // input boxes
    FileDialogRequest file{};           // file dialogs
    FontDialogRequest font{};           // font dialog

    // One line for failure messages: kind, title, buttons and text.
    QString describe() const;
};

class UnexpectedDialog : public std::exception {
  public:
    explicit UnexpectedDialog(const QString& message)
        : m_message(message), m_what(message.toStdString()) {}
    const QString& message() const { return m_message; }
    const char* what() const noexcept override { return m_what.c_str(); }

  private:
    QString m_message;
    std::string m_what;
};

class ScriptedResponder : public DialogProvider {
  public:
    using FailureHandler = std::function<void(const QString& message)>;

    ScriptedResponder();            // installs itself
    ~ScriptedResponder() override;  // reports answers never asked for, restores the previous
    ScriptedResponder(const ScriptedResponder&) = delete;
    ScriptedResponder& operator=(const ScriptedResponder&) = delete;

    // Called with the message before an UnexpectedDialog is thrown, and from the destructor
    // for scripted answers that no dialog took.
    void setFailureHandler(FailureHandler handler) { m_onFailure = std::move(handler); }

    // The answers, consumed in order by the dialogs shown.
    void expectMsgBox(Answer answer);
    void expectInput(const QString& text);
    // filterIndex 0 keeps the index the request offered.
    void expectFileOpen(const QString& path, int filterIndex = 0);
    void expectFileSave(const QString& path, int filterIndex = 0);
    void expectFont(const FontChoice& font);
    void expectFolder(const QString& path);
    // A modal window of the program: `answer` works its controls; the window's result is
    // what it leaves.
    void expectWindow(std::function<void(QDialog&)> answer);
    // Cancel in whatever dialog comes next (a message box must offer Cancel).
    void expectCancel();

    const std::vector<ShownDialog>& shown() const { return m_shown; }
    // The last dialog shown; throws UnexpectedDialog when there was none.
    const ShownDialog& last() const;
    size_t pending() const { return m_script.size(); }

    Answer msgBox(const QString& text, MsgStyle style, const QString& title) override;
    QString inputBox(const QString& prompt, const QString& title,
                     const QString& defaultText) override;
    FileDialogResult showOpen(const FileDialogRequest& request) override;
    FileDialogResult showSave(const FileDialogRequest& request) override;
    std::optional<FontChoice> showFont(const FontDialogRequest& request) override;
    QString browseForFolder(const QString& title) override;
    int runModal(QDialog& window) override;

  private:
    struct Reply {
        std::optional<DialogKind> kind;  // none: Cancel, in any dialog
        Answer answer = Answer::OK;
        QString text;
        int filterIndex = 0;
        FontChoice font;
        std::function<void(QDialog&)> window;

        QString describe() const;
    };

    // Records the dialog and takes the next reply, which must suit it.
    Reply take(ShownDialog dialog);
    [[noreturn]] void fail(const QString& message);
    FileDialogResult fileReply(DialogKind kind, const FileDialogRequest& request);

    std::vector<ShownDialog> m_shown;
    std::deque<Reply> m_script;
    FailureHandler m_onFailure;
    DialogProvider* m_previous = nullptr;
};

}  // namespace ui
