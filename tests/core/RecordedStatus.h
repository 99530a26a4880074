/*
 * Stands in for the main window in tests: construction installs it as the shell, and destruction
 * puts back whatever shell was there before. Status text shown through it can be read back, and
 * the finder reset still clears the current context's criteria.
 */
#pragma once

#include <QFont>
#include <QWidget>

#include "core/FinderCriteria.h"
#include "core/Shell.h"
#include "platform/ui/PicturePart.h"

// A main window that records panel 1, registered while it lives; everything else it is asked
// does nothing.
class RecordedStatus : public Shell {
  public:
    // installShell returns the shell it replaces, and the destructor restores that one, so
    // instances must be destroyed in the reverse order they were made.
    RecordedStatus() : m_previous(installShell(this)) {}
    ~RecordedStatus() override { installShell(m_previous); }
    void showStatusText(const QString& text) override { m_text = text; }
    QString statusText() const override { return m_text; }
    void setProgress(int) override {}
    void setLauncherPicture(ui::PicturePart, const QString&) override {}
    void setLauncherVisible(bool) override {}
    QString mruCaption(int) const override { return QString(); }
    void LoadMRUMenu() override {}
    QString GridFont() const override { return QString(); }
    QString FontSize() const override { return QString(); }
    QFont GlobalFont() const override { return QFont(); }
    void setGlobalFont(const QFont&) override {}
    QString PubSer() const override { return QString(); }
    QMdiSubWindow* showChildWindow(QWidget*, bool) override { return nullptr; }
    QWidget* frame() override { return &m_frame; }
    void resetFinder() override { finderCriteria().reset(); }

  private:
    Shell* m_previous;
    // Starts as a marker, so a test can tell whether any status text was ever shown.
    QString m_text = QStringLiteral("unset");
    QWidget m_frame;
};
