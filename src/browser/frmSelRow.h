#pragma once

#include <QDialog>
#include <QString>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

// "Select Rows": asks for a comparison operator and a number for one data item. It touches
// neither the grid nor the database. Its result belongs to the program, not to the window:
// Cancelled, FldOp and FldVal stay readable after the window is gone, until the next use.
//
//   frmSelRow::showModal(caption, fieldName);
//   if (!frmSelRow::Cancelled()) use(frmSelRow::FldOp(), frmSelRow::FldVal());
class frmSelRow : public QDialog {
    Q_OBJECT
  public:
    // Loads the dialog afresh (operator "=", empty value), shows it modally and unloads it.
    static void showModal(const QString& caption, const QString& fieldName);

    static bool Cancelled();
    static QString FldOp();
    static void setFldOp(const QString& op);
    static QString FldVal();
    static void setFldVal(const QString& value);

    // One or more digits with at most one "." — what may stand unquoted in a condition.
    static bool isNumber(const QString& text);

    QLabel* lblHeading() const { return m_lblHeading; }
    QLabel* lblDataItems() const { return m_lblDataItems; }
    QComboBox* cboOp() const { return m_cboOp; }
    QLineEdit* txtDataItems() const { return m_txtDataItems; }
    QPushButton* cmdOk() const { return m_cmdOk; }
    QPushButton* cmdCancel() const { return m_cmdCancel; }
    QPushButton* cmdReset() const { return m_cmdReset; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    frmSelRow(const QString& caption, const QString& fieldName);
    void cboOp_Click();
    void cmdOk_Click();
    void cmdCancel_Click();
    void cmdReset_Click();

    QLabel* m_lblHeading;
    QLabel* m_lblDataItems;
    QComboBox* m_cboOp;
    QLineEdit* m_txtDataItems;
    QPushButton* m_cmdOk;
    QPushButton* m_cmdCancel;
    QPushButton* m_cmdReset;
};
