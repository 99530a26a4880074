/*
 * Answers each dialog request of the DialogProvider interface from a queue of scripted replies
 * instead of showing anything. Every request goes through take: it records the dialog first, then
 * checks the front reply against it and pops it. Any mismatch goes to fail, which calls the
 * failure handler and then throws UnexpectedDialog. The constructor installs this responder as the
 * provider and keeps the one it replaced. The destructor puts that one back and reports replies no
 * dialog asked for.
 */
#include "platform/ui/ScriptedResponder.h"

#include <QDialog>
#include <QStringList>

namespace ui {

QString dialogKindName(DialogKind kind) {
    switch (kind) {
        case DialogKind::MsgBox:
            return QStringLiteral("message box");
        case DialogKind::InputBox:
            return QStringLiteral("input box");
        case DialogKind::FileOpen:
            return QStringLiteral("file open dialog");
        case DialogKind::FileSave:
            return QStringLiteral("file save dialog");
        case DialogKind::Font:
            return QStringLiteral("font dialog");
        case DialogKind::Folder:
            return QStringLiteral("folder dialog");
        case DialogKind::Window:
            return QStringLiteral("window");
    }
    // Reached only by a value that is none of the named kinds; the switch names all seven.
    return QStringLiteral("dialog");
}

QString ShownDialog::describe() const {
    const QString head = QStringLiteral("%1 \"%2\"").arg(dialogKindName(kind), title);
    switch (kind) {
        case DialogKind::MsgBox:
            return QStringLiteral("%1 [%2]: %3").arg(head, styleName(style), text);
        case DialogKind::InputBox:
            return QStringLiteral("%1: %2 (default \"%3\")").arg(head, text, defaultText);
        case DialogKind::FileOpen:
        case DialogKind::FileSave:
            // The filter index is an int, so it takes its own arg between the two string pairs,
            // keeping %3 for the number and %4, %5 for the folder and name.
            return QStringLiteral("%1: filter \"%2\" index %3, folder \"%4\", name \"%5\"")
                .arg(head, file.filter)
                .arg(file.filterIndex)
                .arg(file.initialFolder, file.fileName);
        case DialogKind::Font:
            return QStringLiteral("%1: %2 %3").arg(head, font.font.name).arg(font.font.size);
        case DialogKind::Folder:
            return head;
        case DialogKind::Window:
            return QStringLiteral("%1 (%2)").arg(head, text);
    }
    return head;
}

QString ScriptedResponder::Reply::describe() const {
    // A reply without a kind is the one expectCancel queues; it suits any dialog.
    if (!kind) {
        return QStringLiteral("Cancel");
    }
    switch (*kind) {
        case DialogKind::MsgBox:
            return QStringLiteral("message box answered %1").arg(answerName(answer));
        case DialogKind::Font:
            return QStringLiteral("font dialog answered %1").arg(font.name);
        default:
            return QStringLiteral("%1 answered \"%2\"").arg(dialogKindName(*kind), text);
    }
}

// installDialogProvider returns the provider it replaces, kept here so the destructor can put it
// back.
ScriptedResponder::ScriptedResponder() : m_previous(installDialogProvider(this)) {}

ScriptedResponder::~ScriptedResponder() {
    // Restored before reporting, so any dialog shown from the failure handler reaches the previous
    // provider. Without a handler, leftover replies go unreported.
    installDialogProvider(m_previous);
    if (!m_script.empty() && m_onFailure) {
        QStringList left;
        for (const Reply& r : m_script) {
            left << r.describe();
        }
        m_onFailure(QStringLiteral("Scripted dialog answers never asked for: %1")
                        .arg(left.join(QStringLiteral("; "))));
    }
}

void ScriptedResponder::expectMsgBox(Answer answer) {
    // Fields in Reply order: kind, answer, text, filterIndex, font, window.
    m_script.push_back({DialogKind::MsgBox, answer, {}, 0, {}, {}});
}

void ScriptedResponder::expectInput(const QString& text) {
    m_script.push_back({DialogKind::InputBox, Answer::OK, text, 0, {}, {}});
}

void ScriptedResponder::expectFileOpen(const QString& path, int filterIndex) {
    m_script.push_back({DialogKind::FileOpen, Answer::OK, path, filterIndex, {}, {}});
}

void ScriptedResponder::expectFileSave(const QString& path, int filterIndex) {
    m_script.push_back({DialogKind::FileSave, Answer::OK, path, filterIndex, {}, {}});
}

void ScriptedResponder::expectFont(const FontChoice& font) {
    m_script.push_back({DialogKind::Font, Answer::OK, {}, 0, font, {}});
}

void ScriptedResponder::expectFolder(const QString& path) {
    m_script.push_back({DialogKind::Folder, Answer::OK, path, 0, {}, {}});
}

void ScriptedResponder::expectCancel() {
    // The empty text answers an input, file or folder dialog with nothing. The missing font makes
    // showFont return nullopt. The missing window function makes runModal reject.
    m_script.push_back({std::nullopt, Answer::Cancel, {}, 0, {}, {}});
}

void ScriptedResponder::expectWindow(std::function<void(QDialog&)> answer) {
    m_script.push_back({DialogKind::Window, Answer::OK, {}, 0, {}, std::move(answer)});
}

const ShownDialog& ScriptedResponder::last() const {
    if (m_shown.empty()) {
        // Throws rather than returning a default, so a check on a dialog that never came fails.
        throw UnexpectedDialog(QStringLiteral("No dialog was shown"));
    }
    return m_shown.back();
}

void ScriptedResponder::fail(const QString& message) {
    if (m_onFailure) {
        m_onFailure(message);
    }
    // Throws even after the handler returns, so take never goes on with a reply that does not
    // suit.
    throw UnexpectedDialog(message);
}

ScriptedResponder::Reply ScriptedResponder::take(ShownDialog dialog) {
    // Recorded before any check, so shown() and last() include the dialog that failed.
    m_shown.push_back(std::move(dialog));
    const ShownDialog& shown = m_shown.back();
    if (m_script.empty()) {
        fail(QStringLiteral("Unscripted %1").arg(shown.describe()));
    }
    // Copied, because pop_front destroys the front element.
    const Reply reply = m_script.front();
    if (reply.kind && *reply.kind != shown.kind) {
        fail(QStringLiteral("Expected %1, but the program showed %2")
                 .arg(reply.describe(), shown.describe()));
    }
    if (shown.kind == DialogKind::MsgBox) {
        // The answer must be one of the style's buttons, as offers judges it. On failure the reply
        // stays queued, since pop_front is not reached.
        if (!offers(shown.style, reply.answer)) {
            fail(QStringLiteral("Scripted answer %1 is not a button of %2")
                     .arg(answerName(reply.answer), shown.describe()));
        }
    }
    m_script.pop_front();
    return reply;
}

Answer ScriptedResponder::msgBox(const QString& text, MsgStyle style, const QString& title) {
    // Fields not named keep the ShownDialog defaults.
    return take({.kind = DialogKind::MsgBox, .title = title, .text = text, .style = style}).answer;
}

QString ScriptedResponder::inputBox(const QString& prompt, const QString& title,
                                    const QString& defaultText) {
    return take({.kind = DialogKind::InputBox,
                 .title = title,
                 .text = prompt,
                 .defaultText = defaultText})
        .text;
}

FileDialogResult ScriptedResponder::fileReply(DialogKind kind, const FileDialogRequest& request) {
    const Reply r = take({.kind = kind, .title = request.title, .file = request});
    // A scripted index of 0 keeps the request's. With request.filterIndex 3, expectFileOpen(path)
    // returns 3 and expectFileOpen(path, 2) returns 2.
    return {r.text, r.filterIndex > 0 ? r.filterIndex : request.filterIndex};
}

FileDialogResult ScriptedResponder::showOpen(const FileDialogRequest& request) {
    return fileReply(DialogKind::FileOpen, request);
}

FileDialogResult ScriptedResponder::showSave(const FileDialogRequest& request) {
    return fileReply(DialogKind::FileSave, request);
}

std::optional<FontChoice> ScriptedResponder::showFont(const FontDialogRequest& request) {
    const Reply r = take({.kind = DialogKind::Font, .font = request});
    // Only a Cancel reply has no kind; any other reply reaching here is a Font reply.
    if (!r.kind) {
        return std::nullopt;
    }
    return r.font;
}

int ScriptedResponder::runModal(QDialog& window) {
    const Reply r = take(
        {.kind = DialogKind::Window, .title = window.windowTitle(), .text = window.objectName()});
    // The callback works the window's controls, and its result is whatever accept or reject
    // leaves. A Cancel reply carries no callback.
    if (r.window) {
        r.window(window);
    } else {
        window.reject();  // Cancel
    }
    return window.result();
}

QString ScriptedResponder::browseForFolder(const QString& title) {
    // A Cancel reply gives an empty path.
    return take({.kind = DialogKind::Folder, .title = title}).text;
}

}  // namespace ui
