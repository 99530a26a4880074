#pragma once

#include <QString>
#include <QTextBrowser>
#include <QUrl>
#include <initializer_list>

class QToolBar;

// The program's view of a static reference page: a text browser that runs no scripts, loads
// only local files (images and style sheets beside the page) and hands http(s) links to the
// desktop's web browser. Its commands save, print and preview the page shown. Tab leaves the
// page for the next control; the Left and Right arrows walk its links, Return follows one.
class PageView : public QTextBrowser {
    Q_OBJECT
  public:
    explicit PageView(QWidget* parent = nullptr);

    // Shows the page at a program path ("D:\Help\x.htm") or host path, read now: the view is
    // given the page's text, so a page written again under the same name (the not-found page)
    // shows its new text. An empty path clears the view; a page that cannot be read, and a
    // link to one, show the not-found page naming it.
    void navigate(const QString& path);
    // The path of the page shown, as given (a followed link: its host path; a page that could
    // not be read: the not-found page); empty when none.
    const QString& page() const { return m_page; }

    // The toolbar commands, by key upper-cased: "SAVE" (save as), "PRINT", "PRINTPREVIEW" or
    // "PREVIEW". Unknown keys and commands without a page do nothing. Save copies the page
    // file to the name chosen; a failure is reported in the error box.
    void command(const QString& key);

    // A toolbar button for a command: its key (see command) and the text it shows as its tip.
    struct CommandButton {
        const char* key;
        const char* text;
    };
    // Adds to `bar` a button for each of `buttons`, named by its key, that runs the command.
    void addCommandButtons(QToolBar& bar, std::initializer_list<CommandButton> buttons);

  protected:
    QVariant loadResource(int type, const QUrl& name) override;
    void resizeEvent(QResizeEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    // Every page goes in through here.
    void setHtml(const QString& text);
    // The not-found page: its message scrolled into sight, however tall the header above it.
    void keepMessageInView();
    void followLink(const QUrl& link);
    // Selects the link after (or before) the one selected, or after the top of the view when
    // none is selected or it is out of sight; false when there is none.
    bool moveToLink(bool next);
    void showFile(const QString& page, const QString& hostFile, const QString& name);
    void showNotFound(const QString& name);

    QString m_page;
    QUrl m_base;  // the page's own address, against which its links and pictures resolve
    bool m_messageInView = false;
};
