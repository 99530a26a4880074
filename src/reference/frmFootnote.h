#pragma once

#include <QString>
#include <QWidget>

class PageView;
class QTextEdit;
class QToolBar;

// The footnote and document window: one floating top-level window that shows a page, a text
// file or a text handed over. Callers set DispCanvas, DispTitle and DispFile in that order and
// then show it. The three properties belong to the program, not to the window, so they keep
// their values while the window is closed.
class frmFootnote : public QWidget {
    Q_OBJECT
  public:
    // "WEB": DispFile is a page; "TEXT": a text or rich-text file; anything else (exact,
    // letter case counts): DispFile is the text itself.
    static void setDispCanvas(const QString& canvas);
    static QString DispCanvas();
    // The caption taken at the next display.
    static void setDispTitle(const QString& title);
    static QString DispTitle();
    // Stores the value and displays it at once, creating the window when it is not open.
    static void setDispFile(const QString& file);
    static QString DispFile();

    // Shows the window (not modal) and brings it to the front; creates it when needed.
    static void showWindow();
    // Closes the window when it is open, saving its placement.
    static void unload();
    // The open window, or null.
    static frmFootnote* instance();

    PageView* webText() const { return m_webText; }
    QTextEdit* rtbText() const { return m_rtbText; }
    QToolBar* toolbar() const { return m_toolbar; }

    // The toolbar's commands by key ("Print", "Preview", "Save"): they act on the page shown;
    // the text canvases have no page to act on.
    void Toolbar1_ButtonClick(const QString& key);

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    frmFootnote();
    static frmFootnote& loaded();
    void DisplayFile();
    void loadPlacement();
    void savePlacement() const;

    QToolBar* m_toolbar;
    PageView* m_webText;
    QTextEdit* m_rtbText;
    bool m_placed = false;
};
