#pragma once

#include <QMainWindow>

class QMdiArea;

// The MDI frame of the program.
class frmMain : public QMainWindow {
    Q_OBJECT
  public:
    explicit frmMain(QWidget* parent = nullptr);

    QMdiArea* mdiArea() const { return m_mdi; }

  private:
    QMdiArea* m_mdi;
};
