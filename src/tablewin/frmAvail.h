#pragma once

#include <QDialog>
#include <QString>

class QLabel;
class QPushButton;

// The availability code of the last no-data case (one character, or none); the prompt reads
// it when its window loads.

// "Data Availability": the modal prompt shown when a request found no rows. It shows the
// caller's message and offers "&View Data" (which resets the finder's criteria to "any"),
// "Check Data &Availability" and "Cancel". Its message, series and result belong to the program,
// not to the window: they stay readable after the window is gone.
//
//   frmAvail& prompt = frmAvail::load();
//   prompt.cmdView()->setEnabled(true);
//   frmAvail::setPubSer(...);
//   frmAvail::setMsgText(...);
//   prompt.showModal();
//   if (frmAvail::Cancelled()) ...
class frmAvail : public QDialog {
    Q_OBJECT
  public:
    // The loaded window; loads it (reading gAvailCode) when it is not loaded.
    static frmAvail& load();
    static bool isLoaded();

    static QString MsgText();
    static void setMsgText(const QString& text);
    static QString PubSer();
    static void setPubSer(const QString& pubSer);
    static bool Cancelled();

    // Shows the prompt modally; the window is unloaded when this returns.
    void showModal();

    QLabel* lblHeader() const { return m_lblHeader; }
    QPushButton* cmdView() const { return m_cmdView; }
    QPushButton* cmdDataAvail() const { return m_cmdDataAvail; }
    QPushButton* cmdCancel() const { return m_cmdCancel; }

  protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    explicit frmAvail(QWidget* parent);
    ~frmAvail() override;
    void cmdView_Click();
    void cmdDataAvail_Click();
    void cmdCancel_Click();
    void unload();

    QLabel* m_lblHeader;
    QPushButton* m_cmdView;
    QPushButton* m_cmdDataAvail;
    QPushButton* m_cmdCancel;
};
