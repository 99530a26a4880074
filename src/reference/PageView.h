#pragma once

#include <QString>
#include <QTextBrowser>

// The program's view of a static reference page: a text browser that runs no scripts, loads
// only local files (images and style sheets beside the page) and hands http(s) links to the
// desktop's web browser. Its commands save, print and preview the page shown.
class PageView : public QTextBrowser {
    Q_OBJECT
  public:
    explicit PageView(QWidget* parent = nullptr);

    // Shows the page at a program path ("D:\Help\x.htm") or host path; an empty path clears
    // the view. A path that does not resolve shows an empty page.
    void navigate(const QString& path);
    // The path last navigated to, as given; empty when none.
    const QString& page() const { return m_page; }

    // The toolbar commands, by key upper-cased: "SAVE" (save as), "PRINT", "PRINTPREVIEW" or
    // "PREVIEW". Unknown keys and commands without a page do nothing. Save copies the page
    // file to the name chosen; a failure is reported in the error box.
    void command(const QString& key);

  protected:
    QVariant loadResource(int type, const QUrl& name) override;

  private:
    void followLink(const QUrl& link);

    QString m_page;
};
