/*
 * Help appears in two kinds of window, a single pop-up and topic windows keyed by window name.
 * Both read their topic through readTopic and format it with topicHtml. Open windows are tracked
 * by QPointer in a HelpWindows record taken from the platform state. Each widget deletes itself on
 * close, so a tracked pointer goes null once its widget is gone and the next call builds a new
 * one.
 */
#include "platform/help/HelpViewer.h"

#include <algorithm>

#include <QApplication>
#include <QCursor>
#include <QFrame>
#include <QHash>
#include <QLabel>
#include <QPointer>
#include <QScreen>
#include <QTextBrowser>
#include <QTextDocument>
#include <QVBoxLayout>

#include "platform/base/PlatformState.h"
#include "platform/help/HelpFile.h"
#include "platform/ui/CloseKeys.h"
#include "platform/ui/ScreenFit.h"

namespace help {

namespace {

// The open pop-up and topic windows, by the help file's window name in lower case.
struct HelpWindows {
    QPointer<QFrame> popup;
    // An empty window name is the key of the main help window.
    QHash<QString, QPointer<QTextBrowser>> byName;
};

HelpWindows& windows() {
    return platformState().of<HelpWindows>();
}

QString topicHtml(const Topic& topic) {
    // The title is escaped; the body is HTML from the help file and goes in as it is.
    return QStringLiteral("<p><b>%1</b></p>%2").arg(topic.title.toHtmlEscaped(), topic.body);
}

// Keeps the pop-up on the screen that holds `at`.
QPoint onScreen(QPoint at, const QSize& size) {
    const QScreen* screen = QGuiApplication::screenAt(at);
    if (screen == nullptr) {
        screen = QGuiApplication::primaryScreen();
    }
    if (screen == nullptr) {
        return at;
    }
    const QRect area = screen->availableGeometry();
    // QRect::right() is left + width - 1. On an area 0..1919 wide, a 300-wide pop-up asked at x
    // 1800 moves to 1619; one asked at x -50 moves to 0.
    at.setX(std::max(area.left(), std::min(at.x(), area.right() - size.width())));
    at.setY(std::max(area.top(), std::min(at.y(), area.bottom() - size.height())));
    return at;
}

}  // namespace

void showPopup(const QString& helpFile, long contextId, QWidget* anchor) {
    // Only the file part is used; a window name after ">" does not matter for a pop-up.
    const Topic topic = readTopic(splitWindowName(helpFile).file, contextId);
    QPointer<QFrame>& shown = windows().popup;
    // Closing deletes the old pop-up, so only one is open at a time.
    if (shown) {
        shown->close();
    }
    // Qt::Popup closes itself on the next click outside it and on Esc.
    auto* popup = new QFrame(nullptr, Qt::Popup);
    popup->setObjectName(QStringLiteral("helpPopup"));
    popup->setAttribute(Qt::WA_DeleteOnClose);
    popup->setFrameShape(QFrame::Box);
    auto* layout = new QVBoxLayout(popup);
    auto* label = new QLabel(topicHtml(topic), popup);
    label->setObjectName(QStringLiteral("lblHelpText"));
    label->setTextFormat(Qt::RichText);
    label->setWordWrap(true);
    label->setMaximumWidth(360);
    layout->addWidget(label);
    popup->adjustSize();
    const QPoint at =
        anchor != nullptr ? anchor->mapToGlobal(QPoint(0, anchor->height())) : QCursor::pos();
    popup->move(onScreen(at, popup->size()));
    popup->show();
    shown = popup;
}

void showTopic(const QString& helpFile, long contextId, const QWidget* owner) {
    const FileAndWindow target = splitWindowName(helpFile);
    const Topic topic = readTopic(target.file, contextId);
    // operator[] adds a null entry for a name seen for the first time, which the check below
    // fills. Names differing only in case share a window.
    QPointer<QTextBrowser>& window = windows().byName[target.window.toLower()];
    if (!window) {
        window = new QTextBrowser;
        window->setWindowFlag(Qt::Window);  // placed by its frame, as a window
        window->setObjectName(QStringLiteral("helpTopic"));
        window->setAttribute(Qt::WA_DeleteOnClose);
        window->setOpenLinks(false);  // topics are single pages
        ui::setCloseKeys(*window, ui::EscCloses::Yes);
        window->resize(480, 360);
        // Only a new window is placed; a reused one keeps where the user left it.
        if (owner != nullptr) {
            ui::centreOver(*window, *owner);
        }
    }
    window->setWindowTitle(topic.title);
    window->setHtml(topicHtml(topic));
    window->show();
    window->raise();
    window->activateWindow();
}

QWidget* currentPopup() {
    return windows().popup;
}

QWidget* topicWindow(const QString& windowName) {
    return windows().byName.value(windowName.toLower());
}

QString shownText(const QWidget* helpWidget) {
    if (const auto* browser = qobject_cast<const QTextBrowser*>(helpWidget)) {
        return browser->toPlainText();
    }
    if (helpWidget != nullptr) {
        // A pop-up is recognised by its label's object name; the label's HTML is turned into plain
        // text through a QTextDocument.
        if (const auto* label = helpWidget->findChild<QLabel*>(QStringLiteral("lblHelpText"))) {
            QTextDocument doc;
            doc.setHtml(label->text());
            return doc.toPlainText();
        }
    }
    return QString();
}

void closeAll() {
    HelpWindows& open = windows();
    if (open.popup) {
        open.popup->close();
    }
    for (const QPointer<QTextBrowser>& window : std::as_const(open.byName)) {
        if (window) {
            window->close();
        }
    }
    // The map is emptied; the closed widgets' pointers would go null anyway.
    open.byName.clear();
}

}  // namespace help
