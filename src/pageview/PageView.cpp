/*
 * Shows local HTML pages in a QTextBrowser and keeps their navigation in its own hands. navigate
 * maps a program path to a host path and hands it to showFile. Any failure ends in showNotFound,
 * which writes and shows the not-found page. m_page (the page shown), m_base (its file URL) and
 * m_messageInView make up the shared state that showFile, showNotFound, followLink, loadResource
 * and command all read. Clicked links come through followLink and resources through loadResource,
 * and both resolve against m_base. Toolbar buttons built by addCommandButtons call command by key.
 */
#include "pageview/PageView.h"

#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QPrintDialog>
#include <QPrinter>
#include <QTextBlock>
#include <QToolBar>
#include <optional>
#include <utility>
#include <vector>

#include "core/ErrorBox.h"
#include "core/NotFoundPage.h"
#include "core/PageText.h"
#include "pageview/DocumentPages.h"
#include "platform/base/AppError.h"
#include "platform/fs/Files.h"
#include "platform/fs/Paths.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/PrintPreview.h"
#include "platform/ui/WebBrowser.h"

PageView::PageView(QWidget* parent) : QTextBrowser(parent) {
    // With automatic link opening off, the browser never navigates by itself; each click goes to
    // followLink.
    setOpenLinks(false);
    connect(this, &QTextBrowser::anchorClicked, this, &PageView::followLink);
}

void PageView::navigate(const QString& path) {
    // An empty path resets all three members, so command then does nothing.
    if (path.isEmpty()) {
        m_page.clear();
        m_base.clear();
        m_messageInView = false;
        clear();
        return;
    }
    QString host;
    try {
        // A path that hostPath cannot map throws AppError; it is shown as not found under the name
        // it was given.
        host = fs::hostPath(path);
    } catch (const AppError&) {
        showNotFound(path);
        return;
    }
    showFile(path, host, path);
}

void PageView::showFile(const QString& page, const QString& hostFile, const QString& name) {
    QFile file(hostFile);
    // A directory, or a file that will not open for reading, counts as not found.
    if (QFileInfo(hostFile).isDir() || !file.open(QIODevice::ReadOnly)) {
        showNotFound(name);
        return;
    }
    m_page = page;
    // The absolute file URL becomes the base, so relative links and pictures resolve beside the
    // file.
    m_base = QUrl::fromLocalFile(QFileInfo(hostFile).absoluteFilePath());
    setHtml(PageText(file.readAll()));
    // The comparison ignores case, so reaching the not-found page through navigate or a link also
    // keeps its message in sight.
    if (page.compare(NotFoundPagePath(), Qt::CaseInsensitive) == 0) {
        keepMessageInView();
    }
}

void PageView::keepMessageInView() {
    m_messageInView = true;
    scrollToAnchor(NotFoundMessageAnchor());
}

void PageView::setHtml(const QString& text) {
    // Every page clears the flag here, so keepMessageInView must run after setHtml; in the other
    // order the flag would be lost.
    m_messageInView = false;
    QTextBrowser::setHtml(text);
}

void PageView::resizeEvent(QResizeEvent* event) {
    QTextBrowser::resizeEvent(event);
    // A pane made shorter or narrower could hide the message again.
    if (m_messageInView) {
        scrollToAnchor(NotFoundMessageAnchor());
    }
}

void PageView::showNotFound(const QString& name) {
    const QString message = QStringLiteral("Can't find the page: ") + name;
    // Written for Save; shown from the text, whatever another page wrote there since.
    WriteNotFoundPage(message);
    // m_page names the not-found file, so Save copies it.
    m_page = NotFoundPagePath();
    // Cleared first so that if hostPath throws, the previous page's base is not left behind for
    // links and pictures.
    m_base.clear();
    try {
        m_base = QUrl::fromLocalFile(fs::hostPath(m_page));
    } catch (const AppError&) {
        // No temporary folder: the page shows without its picture.
    }
    setHtml(PageText(NotFoundPageBytes(message)));
    keepMessageInView();
}

bool PageView::focusNextPrevChild(bool next) {
    // A page of many links would otherwise hold Tab until its last link; QTextEdit's move
    // skips the browser's walk through the links.
    return QTextEdit::focusNextPrevChild(next);
}

void PageView::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    if ((key == Qt::Key_Left || key == Qt::Key_Right) && event->modifiers() == Qt::NoModifier &&
        moveToLink(key == Qt::Key_Right)) {
        event->accept();
        return;
    }
    QTextBrowser::keyPressEvent(event);
}

bool PageView::moveToLink(bool next) {
    // The page's links in order, each as the run of text of one address.
    std::vector<std::pair<int, int>> links;
    QString href;
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const QTextCharFormat format = fragment.charFormat();
            const QString target = format.isAnchor() ? format.anchorHref() : QString();
            const int end = fragment.position() + fragment.length();
            // Adjacent fragments with the same href merge into one link, e.g. a link split into
            // fragments at 10–11 and 11–12 becomes (10,12). links.back() exists here because a
            // matching non-empty href means the previous fragment already added an entry.
            if (!target.isEmpty() && target == href && links.back().second == fragment.position()) {
                links.back().second = end;
            } else if (!target.isEmpty()) {
                links.emplace_back(fragment.position(), end);
            }
            href = target;
        }
        // Resetting at each block end makes a link that spans two paragraphs count as two links.
        href.clear();
    }
    QTextCursor cursor = textCursor();
    int from = next ? cursor.selectionEnd() : cursor.selectionStart();
    // With no selection, or one scrolled out of sight, the search starts from the view's top-left
    // going forward or its bottom-right going back.
    if (!cursor.hasSelection() || !viewport()->rect().intersects(cursorRect(cursor))) {
        const QRect shown = viewport()->rect();
        from = cursorForPosition(next ? shown.topLeft() : shown.bottomRight()).position();
    }
    std::optional<std::pair<int, int>> chosen;
    // Forward takes the first link starting at or after `from`; backward keeps the last link
    // ending at or before it. With links (5,9) and (20,25) and from = 20, forward picks (20,25)
    // and backward picks (5,9).
    for (const auto& link : links) {
        if (next && link.first >= from) {
            chosen = link;
            break;
        }
        if (!next && link.second <= from) {
            chosen = link;
        }
    }
    if (!chosen) {
        return false;
    }
    const auto [start, end] = *chosen;
    cursor.setPosition(start);
    // The selection covers the whole link, with the anchor at its start.
    cursor.setPosition(end, QTextCursor::KeepAnchor);
    setTextCursor(cursor);
    ensureCursorVisible();
    return true;
}

void PageView::followLink(const QUrl& link) {
    const QString scheme = link.scheme().toLower();
    if (scheme == QLatin1String("http") || scheme == QLatin1String("https") ||
        scheme == QLatin1String("mailto")) {
        ui::openInBrowser(link, QStringLiteral("the page"));
        return;
    }
    // A bare fragment such as "#part" only scrolls within the page shown, without reading the file
    // again.
    if (link.isRelative() && link.path().isEmpty() && link.hasFragment()) {
        scrollToAnchor(link.fragment());
        return;
    }
    // Targets that do not resolve to a local file are ignored without a message.
    const QUrl target = m_base.resolved(link);
    if (!target.isLocalFile()) {
        return;
    }
    const QString file = target.toLocalFile();
    // The host path becomes the page's name; the not-found message names the link as written,
    // without its fragment.
    showFile(file, file, link.toString(QUrl::RemoveFragment));
    // The scroll comes after showFile, because loading the new text resets the position.
    if (target.hasFragment()) {
        scrollToAnchor(target.fragment());
    }
}

QVariant PageView::loadResource(int type, const QUrl& name) {
    // Nothing beyond the local disc is ever fetched.
    const QUrl target = m_base.resolved(name);
    if (!target.isLocalFile()) {
        return {};
    }
    return QTextBrowser::loadResource(type, target);
}

void PageView::addCommandButtons(QToolBar& bar, std::initializer_list<CommandButton> buttons) {
    for (const CommandButton& button : buttons) {
        QAction* action = bar.addAction(QString::fromLatin1(button.text));
        const QString key = QString::fromLatin1(button.key);
        action->setObjectName(key);
        action->setToolTip(action->text());
        // The key is captured by value, so each action runs its own command.
        connect(action, &QAction::triggered, this, [this, key] { command(key); });
    }
}

void PageView::command(const QString& key) {
    // The key is upper-cased, so "save" and "Save" both work.
    const QString command = key.toUpper();
    if (m_page.isEmpty()) {
        return;
    }
    if (command == QLatin1String("SAVE")) {
        try {
            ui::FileDialogRequest request;
            // The filter is given as description|pattern pairs separated by bars.
            request.filter = QStringLiteral("Web Page (*.htm)|*.htm|All Files (*.*)|*.*");
            request.overwritePrompt = true;
            const ui::FileDialogResult chosen = ui::showSave(request);
            if (!chosen.fileName.isEmpty()) {
                fs::copyFile(m_page, chosen.fileName);
            }
        } catch (...) {
            // Any exception from the dialog or the copy ends up in the error box, and the view
            // stays as it was.
            ShowError();
        }
    } else if (command == QLatin1String("PRINT")) {
        // Each print starts from a fresh default printer, apart from the one the preview uses.
        QPrinter printer;
        QPrintDialog dialog(&printer, this);
        if (ui::runModal(dialog) == QDialog::Accepted) {
            document()->print(&printer);
        }
    } else if (command == QLatin1String("PRINTPREVIEW") || command == QLatin1String("PREVIEW")) {
        // The preview's callbacks point into `pages`. `preview` is declared after it, so it is
        // destroyed first and never outlives it.
        DocumentPages pages(*document());
        ui::PrintPreview preview(pages.pages(), this);
        ui::runModal(preview);
    }
}
