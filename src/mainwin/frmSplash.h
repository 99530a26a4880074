#pragma once

#include <QWidget>

class QLabel;

// Stands on the screen while the program starts; any key closes it early.
class frmSplash : public QWidget {
    Q_OBJECT
  public:
    explicit frmSplash(QWidget* parent = nullptr);

    QLabel* lblVersion() const { return m_lblVersion; }
    QLabel* lblPlatform() const { return m_lblPlatform; }
    QLabel* lblCompany() const { return m_lblCompany; }

    // The platform the program runs on, in place of the original's Windows versions.
    static QString platformText();

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

  private:
    QLabel* m_lblVersion;
    QLabel* m_lblPlatform;
    QLabel* m_lblCompany;
};
