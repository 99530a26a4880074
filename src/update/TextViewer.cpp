/*
 * Builds a read-only, unwrapped, fixed-font text window that deletes itself when closed, and fills
 * it in one call. The constructor is private, so open is the only way to make one: it reads and
 * decodes the file first, then creates, titles, centres and shows the viewer. The returned pointer
 * stays valid only until the user closes the window.
 */
#include "update/TextViewer.h"

#include <QFile>
#include <QFontDatabase>
#include <QPlainTextEdit>
#include <QStringDecoder>
#include <QVBoxLayout>

#include "platform/ui/CloseKeys.h"
#include "platform/ui/ScreenFit.h"

TextViewer::TextViewer(QWidget* owner)
    : QWidget(owner, Qt::Window), m_text(new QPlainTextEdit(this)) {
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("TextViewer"));
    ui::setCloseKeys(*this, ui::EscCloses::Yes);
    m_text->setReadOnly(true);
    m_text->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_text->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_text);
    resize(700, 500);
}

TextViewer* TextViewer::open(QWidget* owner, const QString& hostPath, const QString& title) {
    QFile file(hostPath);
    QByteArray bytes;
    bool cut = false;
    // A file that cannot be opened still gives a viewer, only an empty one.
    if (file.open(QIODevice::ReadOnly)) {
        bytes = file.read(kMaxBytes);
        // Bytes left after kMaxBytes mark the text as cut; a file of exactly kMaxBytes reads to
        // its end and gets no mark.
        cut = !file.atEnd();
    }
    // UTF-8 when the bytes are that, else one character per byte.
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString content = utf8.decode(bytes);
    if (utf8.hasError())
        content = QString::fromLatin1(bytes);
    if (cut)
        content += QStringLiteral("\n[...]");
    auto* viewer = new TextViewer(owner);
    viewer->setWindowTitle(title);
    viewer->m_text->setPlainText(content);
    if (owner != nullptr) {
        ui::centreOver(*viewer, *owner->window());
    }
    viewer->show();
    viewer->activateWindow();
    return viewer;
}
