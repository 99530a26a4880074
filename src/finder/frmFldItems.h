#pragma once

#include <QDialog>
#include <QString>
#include <memory>

class QLabel;
class QLineEdit;
class QPushButton;

namespace db {
class Recordset;
}
namespace ui {
class DataGrid;
}

// "Select Data Items" / "Select Other Dimension": the finder's field chooser. OpType "DATA"
// lists the data items of DD_FIELD (type D), anything else the other dimensions (every type but
// D, G, I and O), narrowed to the field names that begin with a keyword. Ok hands the row's
// field name and description to DataItem and DataItemLabel, or to dataType and DataTypeLabel.
class frmFldItems : public QDialog {
    Q_OBJECT
  public:
    // Shows the dialog modally for opType and answers whether the user confirmed.
    static bool Choose(const QString& opType, QWidget* parent = nullptr);

    explicit frmFldItems(const QString& opType, QWidget* parent = nullptr);
    ~frmFldItems() override;

    const QString OpType;

    void Form_Activate();
    void cmdGo_Click();
    void cmdReset_Click();
    void cmdOk_Click();
    void cmdCancel_Click();
    // A click on a row of the grid: that row becomes the pending choice.
    void TDBgrdFldItems_Click();

    // Fills the grid with the fields whose names begin with keyword ("" all) and shows the
    // count.
    void FetchFldItemsGrid(const QString& keyword);

    QLineEdit* txtKeyWords() const { return m_txtKeyWords; }
    QPushButton* cmdGo() const { return m_cmdGo; }
    QPushButton* cmdOk() const { return m_cmdOk; }
    QPushButton* cmdCancel() const { return m_cmdCancel; }
    QPushButton* cmdReset() const { return m_cmdReset; }
    QLabel* lblFldItems() const { return m_lblFldItems; }
    ui::DataGrid* TDBgrdFldItems() const { return m_grid; }
    const QString& pendingName() const { return m_pendingName; }

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    void fitColumns();
    void takeCurrentRow();

    QLineEdit* m_txtKeyWords;
    QPushButton* m_cmdGo;
    ui::DataGrid* m_grid;
    QLabel* m_lblFldItems;
    QPushButton* m_cmdOk;
    QPushButton* m_cmdCancel;
    QPushButton* m_cmdReset;
    std::unique_ptr<db::Recordset> m_fields;
    QString m_pendingName;
    QString m_pendingDescription;
};
