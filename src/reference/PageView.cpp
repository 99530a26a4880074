/*
 * A text browser that handles its own links. Because openLinks is off, every clicked anchor comes
 * to followLink. That method sends web and mail links to the desktop, scrolls to in-page anchors
 * and follows only local files. loadResource refuses any resource that resolves to a non-file
 * scheme. m_page records the path last shown, so command can save, print or preview it.
 */
#include "reference/PageView.h"

#include <QDesktopServices>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>

#include "core/ErrorBox.h"
#include "platform/base/AppError.h"
#include "platform/fs/Files.h"
#include "platform/fs/Paths.h"
#include "platform/ui/Dialogs.h"

PageView::PageView(QWidget* parent) : QTextBrowser(parent) {
    setOpenLinks(false);
    connect(this, &QTextBrowser::anchorClicked, this, &PageView::followLink);
}

void PageView::navigate(const QString& path) {
    m_page = path;
    // An empty path also drops the source, so relative links and resources no longer resolve
    // against the old page.
    if (path.isEmpty()) {
        setSource(QUrl());
        clear();
        return;
    }
    QString host;
    try {
        host = fs::hostPath(path);
    } catch (const AppError&) {
        // A path that cannot be mapped to the host clears the view, but m_page keeps the path, so
        // page() still returns it.
        clear();
        return;
    }
    setSource(QUrl::fromLocalFile(host));
}

void PageView::followLink(const QUrl& link) {
    const QString scheme = link.scheme().toLower();
    if (scheme == QLatin1String("http") || scheme == QLatin1String("https") ||
        scheme == QLatin1String("mailto")) {
        QDesktopServices::openUrl(link);
        return;
    }
    // A bare "#name" link scrolls within the current page without reloading it.
    if (link.isRelative() && link.path().isEmpty() && link.hasFragment()) {
        scrollToAnchor(link.fragment());
        return;
    }
    // Other links resolve against the page shown, and a non-file target is dropped without a word.
    // After a followed link, m_page holds a host path rather than a program path.
    const QUrl target = source().resolved(link);
    if (target.isLocalFile()) {
        m_page = target.toLocalFile();
        setSource(target);
    }
}

QVariant PageView::loadResource(int type, const QUrl& name) {
    // Nothing beyond the local disc is ever fetched.
    const QUrl target = source().resolved(name);
    if (!target.isLocalFile() && !target.scheme().isEmpty()) {
        return {};
    }
    return QTextBrowser::loadResource(type, name);
}

void PageView::command(const QString& key) {
    const QString command = key.toUpper();
    // Without a page every command is ignored, printing included.
    if (m_page.isEmpty()) {
        return;
    }
    if (command == QLatin1String("SAVE")) {
        try {
            ui::FileDialogRequest request;
            request.filter = QStringLiteral("Web Page (*.htm)|*.htm|All Files (*.*)|*.*");
            request.overwritePrompt = true;
            const ui::FileDialogResult chosen = ui::showSave(request);
            if (!chosen.fileName.isEmpty()) {
                // Save copies only the one page file named by m_page, not the images or style
                // sheets beside it.
                fs::copyFile(m_page, chosen.fileName);
            }
        } catch (...) {
            ShowError();
        }
    } else if (command == QLatin1String("PRINT")) {
        QPrinter printer;
        QPrintDialog dialog(&printer, this);
        if (ui::runModal(dialog) == QDialog::Accepted) {
            // Print and preview render the document as loaded in the view, not the file on disk.
            document()->print(&printer);
        }
    } else if (command == QLatin1String("PRINTPREVIEW") || command == QLatin1String("PREVIEW")) {
        QPrintPreviewDialog preview(this);
        connect(&preview, &QPrintPreviewDialog::paintRequested, this,
                [this](QPrinter* printer) { document()->print(printer); });
        ui::runModal(preview);
    }
}
