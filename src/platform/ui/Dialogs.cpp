#include "platform/ui/Dialogs.h"

#include <QCoreApplication>
#include <QThread>

#include "platform/base/AppError.h"
#include "platform/ui/DialogProvider.h"
#include "platform/ui/KeysBack.h"
#include "platform/ui/QtDialogs.h"
#include "platform/ui/ScreenFit.h"

namespace ui {

namespace {

DialogProvider*& installed() {
    static DialogProvider* provider = nullptr;
    return provider;
}

FileDialogResult checkedCancel(FileDialogResult result, const FileDialogRequest& request) {
    if (result.fileName.isEmpty() && request.cancelError) {
        throw AppError(err::DialogCancelled);
    }
    return result;
}

}  // namespace

DialogProvider& dialogProvider() {
    // Widgets live on the UI thread only; a dialog asked for by background work would crash
    // at random in the real program, and tests would not notice it behind the responder.
    const QCoreApplication* app = QCoreApplication::instance();
    if (app && QThread::currentThread() != app->thread()) {
        qFatal("Dialog asked for outside the UI thread");
    }
    DialogProvider* p = installed();
    return p ? *p : qtDialogs();
}

DialogProvider* installDialogProvider(DialogProvider* provider) {
    DialogProvider* previous = installed();
    installed() = provider;
    return previous;
}

QString titleOrAppTitle(const QString& title) {
    return title.isEmpty() ? QCoreApplication::applicationName() : title;
}

QString inputBox(const QString& prompt, const QString& title, const QString& defaultText) {
    const KeysBack keys;
    return dialogProvider().inputBox(prompt, titleOrAppTitle(title), defaultText);
}

FileDialogResult showOpen(const FileDialogRequest& request) {
    const KeysBack keys;
    return checkedCancel(dialogProvider().showOpen(request), request);
}

FileDialogResult showSave(const FileDialogRequest& request) {
    const KeysBack keys;
    return checkedCancel(dialogProvider().showSave(request), request);
}

std::optional<FontChoice> showFont(const FontDialogRequest& request) {
    const KeysBack keys;
    return dialogProvider().showFont(request);
}

QString browseForFolder(const QString& title) {
    const KeysBack keys;
    return dialogProvider().browseForFolder(title);
}

int runModal(QDialog& window) {
    fitTitle(window);  // a small dialog would show its title cut short
    const KeysBack keys;
    return dialogProvider().runModal(window);
}

}  // namespace ui
