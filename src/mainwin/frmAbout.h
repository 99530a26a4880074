/*
 * Declares the about dialog, whose accessors hand out the child widgets and timer it owns as their
 * parent, and whose event filter drives the credits view.
 */
#pragma once

#include <QDialog>

class QLabel;
class QPushButton;
class QTimer;

// The about box: name, version, description; a hidden credits view.
class frmAbout : public QDialog {
    Q_OBJECT
  public:
    explicit frmAbout(QWidget* parent = nullptr);

    QLabel* picIcon() const { return m_picIcon; }
    QLabel* lblTitle() const { return m_lblTitle; }
    QLabel* lblVersion() const { return m_lblVersion; }
    QLabel* lblDescription() const { return m_lblDescription; }
    QLabel* lblDisclaimer() const { return m_lblDisclaimer; }
    QLabel* lblNothing() const { return m_lblNothing; }
    QPushButton* ssNothing() const { return m_ssNothing; }
    QTimer* Timer1() const { return m_timer; }
    bool creditsSwitch() const { return m_credits; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void swapVersionAndCredits();
    void showCredits();
    void hideCredits();

    QLabel* m_picIcon;
    QLabel* m_lblTitle;
    QLabel* m_lblVersion;
    QLabel* m_lblDescription;
    QLabel* m_lblDisclaimer;
    QLabel* m_lblNothing;
    QPushButton* m_ssNothing;
    QTimer* m_timer;
    // Off at first; each double-click on the disclaimer label flips it, and only while it is on
    // does a press on the icon show the credits.
    bool m_credits = false;
};
