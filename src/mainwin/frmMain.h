#pragma once

#include <QFont>
#include <QMainWindow>
#include <QString>
#include <array>

#include "core/StatusLine.h"

class QAction;
class QLabel;
class QMdiArea;
class PictureBox;

// The MDI frame of the program: launcher panel, menus, status bar. Its load (Form_Load) runs
// the start-up.
class frmMain : public QMainWindow, public StatusLine {
    Q_OBJECT
  public:
    explicit frmMain(QWidget* parent = nullptr);
    ~frmMain() override;

    // The one main window while it exists; null before and after.
    static frmMain* instance();

    // The start-up half of the load; false when the user gave up finding the data, and the
    // program is to end without showing anything.
    bool Form_Load();

    QMdiArea* mdiArea() const { return m_mdi; }

    // Panel "pnlStatus" (StatusLine).
    void showStatusText(const QString& text) override;
    QString statusText() const override;

    QString Status() const { return m_status; }
    void setStatus(const QString& text);

    QString GridFont() const { return m_gridFont; }
    void setGridFont(const QString& name) { m_gridFont = name; }
    QString FontSize() const { return m_fontSize; }
    void setFontSize(const QString& size) { m_fontSize = size; }
    QFont GlobalFont() const { return m_globalFont; }
    void setGlobalFont(const QFont& font) { m_globalFont = font; }
    QString PubSer() const { return QString(); }  // nothing ever sets it

    // Position of the frame and size of the window, in pixels.
    QRect placement() const;
    void setPlacement(const QRect& rect);

    // Recent-file entries mnuFileMRU(0..7): captions are full paths.
    QAction* mnuFileMRU(int index) const { return m_mru.at(static_cast<size_t>(index)); }
    QString mruCaption(int index) const;
    void setMRUCaption(int index, const QString& path);
    void setMRUEntryVisible(int index, bool visible);

    // The launcher panel's picture; AppError 53 when the file is missing.
    void setLauncherPicture(const QString& path);
    PictureBox* picMain() const { return m_picMain; }

    // Raises the window, as a later copy of the program asks.
    void bringToFront();

    // The shutdown, run when the window is asked to close; never refuses.
    void TerminateProgram();

  signals:
    void broughtToFront();

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    void buildMenus();
    void buildStatusBar();

    QMdiArea* m_mdi;
    PictureBox* m_picMain;
    QLabel* m_pnlStatus = nullptr;
    QLabel* m_pnlProgress = nullptr;
    QLabel* m_pnlRecs = nullptr;
    std::array<QAction*, 8> m_mru{};
    QString m_status;
    QString m_gridFont;
    QString m_fontSize;
    QFont m_globalFont;
    bool m_terminating = false;
};
