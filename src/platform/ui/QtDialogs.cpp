#include "platform/ui/QtDialogs.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCompleter>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QFontDialog>
#include <QGridLayout>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QStandardPaths>

#include "platform/base/AppError.h"
#include "platform/fs/Paths.h"
#include "platform/ui/AfterPaints.h"
#include "platform/ui/FileFilter.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/ScreenFit.h"

namespace ui {

namespace {

QWidget* ownerWindow() {
    if (QWidget* modal = QApplication::activeModalWidget()) {
        return modal;
    }
    return QApplication::activeWindow();
}

// A modal dialog in a headless run would wait forever for a click.
void refuseHeadless(const QString& dialog) {
    if (QGuiApplication::platformName() == QLatin1String("offscreen")) {
        qFatal("Unscripted dialog in a headless run (install a scripted responder): %s",
               qPrintable(dialog));
    }
}

// The user answers a dialog with the arrow, even while the program shows the hourglass.
class ArrowWhileShown {
  public:
    ArrowWhileShown() : m_busy(QGuiApplication::overrideCursor() != nullptr) {
        if (m_busy) {
            QGuiApplication::setOverrideCursor(Qt::ArrowCursor);
        }
    }
    ~ArrowWhileShown() {
        if (m_busy) {
            QGuiApplication::restoreOverrideCursor();
        }
    }
    ArrowWhileShown(const ArrowWhileShown&) = delete;
    ArrowWhileShown& operator=(const ArrowWhileShown&) = delete;

  private:
    bool m_busy;
};

// The host folder of a program path; empty (the current folder) when it names none.
QString hostFolder(const QString& path) {
    if (path.isEmpty()) {
        return {};
    }
    try {
        return fs::hostPath(path);
    } catch (const AppError&) {
        return {};
    }
}

// The program's form of a chosen host path; the host path itself off every drive.
QString programPath(const QString& host) {
    if (host.isEmpty()) {
        return {};
    }
    const QString path = fs::windowsPath(host);
    return path.isEmpty() ? host : path;
}

// A message box fixes its size from its layout each time it is shown, so a resize does not hold:
// a strut as wide as the title needs keeps the whole title in view.
void keepTitleInView(QMessageBox& box) {
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    if (grid == nullptr) {
        return;
    }
    const QMargins margins = grid->contentsMargins();
    const int width = titleWidth(box) - margins.left() - margins.right();
    grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Minimum, QSizePolicy::Fixed),
                  grid->rowCount(), 0, 1, grid->columnCount());
}

QMessageBox::StandardButton standardButton(Answer a) {
    switch (a) {
        case Answer::OK:
            return QMessageBox::Ok;
        case Answer::Cancel:
            return QMessageBox::Cancel;
        case Answer::Abort:
            return QMessageBox::Abort;
        case Answer::Retry:
            return QMessageBox::Retry;
        case Answer::Ignore:
            return QMessageBox::Ignore;
        case Answer::Yes:
            return QMessageBox::Yes;
        case Answer::No:
            return QMessageBox::No;
    }
    return QMessageBox::Ok;
}

QMessageBox::Icon messageIcon(MsgStyle style) {
    switch (iconOf(style)) {
        case MsgStyle::Critical:
            return QMessageBox::Critical;
        case MsgStyle::Question:
            return QMessageBox::Question;
        case MsgStyle::Exclamation:
            return QMessageBox::Warning;
        case MsgStyle::Information:
            return QMessageBox::Information;
        default:
            return QMessageBox::NoIcon;
    }
}

// The dialog has closed. Its owner is the active window from now: the window manager's word
// comes only once the work the dialog was opened for lets events in, after that work's first
// paint, which would then be painted again in the active window's colours. Qt's dialog writes
// its own settings file, synced, as it is destroyed: not while the work keeps the user waiting,
// but once what that work shows has been painted.
void leaveFileDialog(std::unique_ptr<QFileDialog> dialog) {
    if (QCompleter* completer = dialog->findChild<QCompleter*>()) {
        completer->popup()->hide();  // an open popup takes every key until it closes
    }
    if (QWidget* owner = dialog->parentWidget()) {
        QApplication::setActiveWindow(owner->window());
    }
    runAfterComingPaints(nullptr,
                         [dialog = QPointer<QFileDialog>(dialog.release())] { delete dialog; });
}

FileDialogResult runFileDialog(const FileDialogRequest& request, bool save) {
    refuseHeadless(
        QStringLiteral("%1 dialog \"%2\"")
            .arg(save ? QStringLiteral("file save") : QStringLiteral("file open"), request.title));
    ArrowWhileShown arrow;
    auto dialog = std::make_unique<ProgramFileDialog>(ownerWindow());
    setUpFileDialog(*dialog, request, save);
    FileDialogResult chosen{QString(), request.filterIndex};
    if (dialog->exec() == QDialog::Accepted && !dialog->chosenFiles().isEmpty()) {
        chosen = {programPath(dialog->chosenFiles().constFirst()),
                  chosenFilterIndex(*dialog, request)};
    }
    leaveFileDialog(std::move(dialog));
    return chosen;
}

class QtDialogs final : public DialogProvider {
  public:
    Answer msgBox(const QString& text, MsgStyle style, const QString& title) override {
        refuseHeadless(QStringLiteral("message box \"%1\": %2").arg(title, text));
        ArrowWhileShown arrow;
        QMessageBox box(ownerWindow());
        setUpMessageBox(box, text, style, title);
        box.exec();
        return pressedAnswer(box, style);
    }

    QString inputBox(const QString& prompt, const QString& title,
                     const QString& defaultText) override {
        refuseHeadless(QStringLiteral("input box \"%1\": %2").arg(title, prompt));
        ArrowWhileShown arrow;
        QInputDialog dialog(ownerWindow());
        setUpInputDialog(dialog, prompt, title, defaultText);
        return dialog.exec() == QDialog::Accepted ? dialog.textValue() : QString();
    }

    FileDialogResult showOpen(const FileDialogRequest& request) override {
        return runFileDialog(request, false);
    }

    FileDialogResult showSave(const FileDialogRequest& request) override {
        return runFileDialog(request, true);
    }

    std::optional<FontChoice> showFont(const FontDialogRequest& request) override {
        refuseHeadless(QStringLiteral("font dialog (%1)").arg(request.font.name));
        ArrowWhileShown arrow;
        QFont initial(request.font.name);
        if (request.font.size > 0) {
            initial.setPointSizeF(request.font.size);
        }
        initial.setBold(request.font.bold);
        initial.setItalic(request.font.italic);
        initial.setUnderline(request.font.underline);
        initial.setStrikeOut(request.font.strikeout);
        QFontDialog dialog(initial, ownerWindow());
        if (dialog.exec() != QDialog::Accepted) {
            return std::nullopt;
        }
        const QFont f = dialog.selectedFont();
        // Qt always offers the effects; without them asked for, they stay as they were.
        return FontChoice{f.family(),
                          f.pointSizeF(),
                          f.bold(),
                          f.italic(),
                          request.effects ? f.underline() : request.font.underline,
                          request.effects ? f.strikeOut() : request.font.strikeout};
    }

    QString browseForFolder(const QString& title) override {
        refuseHeadless(QStringLiteral("folder dialog \"%1\"").arg(title));
        ArrowWhileShown arrow;
        QString start = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
        if (!QFileInfo(start).isDir()) {
            start = QDir::homePath();
        }
        ProgramFileDialog dialog(ownerWindow(), title, start);
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        dialog.setFileMode(QFileDialog::Directory);
        dialog.setOption(QFileDialog::ShowDirsOnly);
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
            return {};
        }
        return programPath(dialog.selectedFiles().constFirst());
    }

    int runModal(QDialog& window) override {
        refuseHeadless(QStringLiteral("window \"%1\"").arg(window.windowTitle()));
        return window.exec();
    }
};

}  // namespace

DialogProvider& qtDialogs() {
    static QtDialogs dialogs;
    return dialogs;
}

void setUpFileDialog(QFileDialog& dialog, const FileDialogRequest& request, bool save) {
    // Qt's own dialog everywhere: it shows the filter descriptions as the program words them
    // and matches patterns without regard to letter case, as the program expects.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    if (auto* model = dialog.findChild<QFileSystemModel*>()) {
        model->setOption(QFileSystemModel::DontWatchForChanges);
    }
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    dialog.setWindowTitle(!request.title.isEmpty() ? request.title
                          : save                   ? QStringLiteral("Save As")
                                                   : QStringLiteral("Open"));
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(!save && request.mustExist ? QFileDialog::ExistingFile
                                                  : QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !request.overwritePrompt);
    const QString folder = hostFolder(request.initialFolder);
    if (!folder.isEmpty()) {
        dialog.setDirectory(folder);
    }
    const QStringList filters = qtNameFilters(request.filter);
    if (!filters.isEmpty()) {
        dialog.setNameFilters(filters);
        const qsizetype index = request.filterIndex - 1;
        dialog.selectNameFilter(filters[index >= 0 && index < filters.size() ? index : 0]);
    }
    if (save && !request.nameAsTyped) {
        // As desktop dialogs do, a name typed without extension takes the chosen filter's.
        const auto followFilter = [&dialog, request] {
            dialog.setDefaultSuffix(
                filterExtension(request.filter, chosenFilterIndex(dialog, request)));
        };
        followFilter();
        QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, followFilter);
    }
    if (!request.fileName.isEmpty()) {
        dialog.selectFile(request.fileName);
    }
}

void setUpInputDialog(QInputDialog& dialog, const QString& prompt, const QString& title,
                      const QString& defaultText) {
    dialog.setInputMode(QInputDialog::TextInput);
    dialog.setWindowTitle(title);
    dialog.setLabelText(prompt);
    dialog.setTextValue(defaultText);
    fitTitle(dialog);
}

void setUpMessageBox(QMessageBox& box, const QString& text, MsgStyle style, const QString& title) {
    box.setWindowTitle(title);
    // Texts come from data and paths too: never read them as HTML.
    box.setTextFormat(Qt::PlainText);
    box.setText(QString(text).replace(QLatin1String("\r\n"), QLatin1String("\n")));
    box.setIcon(messageIcon(style));
    const std::vector<Answer> answers = answersOf(style);
    for (Answer a : answers) {
        box.addButton(standardButton(a));
    }
    const auto defaultIndex = size_t(defaultButtonOf(style));
    box.setDefaultButton(standardButton(answers[defaultIndex < answers.size() ? defaultIndex : 0]));
    if (offers(style, Answer::Cancel)) {
        box.setEscapeButton(QMessageBox::Cancel);
    }
    keepTitleInView(box);  // after the icon: setting it lays the box out anew
}

Answer pressedAnswer(const QMessageBox& box, MsgStyle style) {
    const std::vector<Answer> answers = answersOf(style);
    const QMessageBox::StandardButton pressed = box.standardButton(box.clickedButton());
    for (Answer a : answers) {
        if (standardButton(a) == pressed) {
            return a;
        }
    }
    // Closed without a button: what Esc gives.
    return offers(style, Answer::Cancel) ? Answer::Cancel : answers.back();
}

void ProgramFileDialog::accept() {
    m_literal.clear();
    auto* edit = findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    const QString typed = edit != nullptr ? edit->text().trimmed() : QString();
    if (fs::hasDrive(typed)) {
        QString host;
        try {
            host = fs::hostPath(typed);
        } catch (const AppError& e) {
            msgBox(e.description(), MsgStyle::Exclamation, windowTitle());
            return;
        }
        const QFileInfo info(host);
        if (info.isDir()) {
            setDirectory(host);
            edit->clear();
            if (fileMode() != QFileDialog::Directory) {
                return;
            }
        } else {
            setDirectory(info.absolutePath());
            // selectFile() leaves a focused name box as typed, and Qt would join that onto the
            // folder.
            edit->setText(info.fileName());
        }
    }
    const bool singleFile =
        fileMode() == QFileDialog::AnyFile || fileMode() == QFileDialog::ExistingFile;
    if (singleFile && edit != nullptr && edit->text().contains(u'"')) {
        acceptLiteral(directory().absoluteFilePath(edit->text()));
        return;
    }
    QFileDialog::accept();
}

// What Qt's dialog does for one typed name, without its parsing of quotes.
void ProgramFileDialog::acceptLiteral(const QString& typed) {
    QString path = typed;
    if (!defaultSuffix().isEmpty() && !QFileInfo(path).fileName().contains(u'.') &&
        !QFileInfo(path).isDir()) {
        path += u'.' + defaultSuffix();
    }
    const QFileInfo info(path);
    if (info.isDir()) {
        setDirectory(path);
        findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->clear();
        return;
    }
    if (fileMode() == QFileDialog::ExistingFile && !info.exists()) {
        msgBox(info.fileName() +
                   QStringLiteral("\nFile not found.\nPlease verify the correct file name was "
                                  "given."),
               MsgStyle::Exclamation, windowTitle());
        return;
    }
    if (acceptMode() == QFileDialog::AcceptSave && info.exists() &&
        !testOption(QFileDialog::DontConfirmOverwrite) &&
        msgBox(info.fileName() + QStringLiteral(" already exists.\nDo you want to replace it?"),
               MsgStyle::YesNo | MsgStyle::Exclamation, windowTitle()) != Answer::Yes) {
        return;
    }
    m_literal = info.absoluteFilePath();
    QDialog::accept();
}

QStringList ProgramFileDialog::chosenFiles() const {
    return m_literal.isEmpty() ? selectedFiles() : QStringList{m_literal};
}

int chosenFilterIndex(const QFileDialog& dialog, const FileDialogRequest& request) {
    // With the details hidden, Qt's dialog names the chosen filter by its description only.
    const QString selected = dialog.selectedNameFilter();
    const QStringList filters = dialog.nameFilters();
    for (qsizetype i = 0; i < filters.size(); ++i) {
        const QString& f = filters[i];
        if (f == selected || f.left(f.lastIndexOf(QLatin1String(" ("))).simplified() == selected) {
            return int(i + 1);
        }
    }
    return request.filterIndex;
}

}  // namespace ui
