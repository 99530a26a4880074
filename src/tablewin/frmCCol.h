#pragma once

#include <QDialog>
#include <QString>

class QComboBox;
class QLineEdit;
class QPushButton;

namespace db {
class Recordset;
}
namespace ui {
class DataGrid;
}

// "Create Column": a computed column from two numeric fields of a recordset, an operator and a
// multiplier, with a caption and decimals; OK adds it to the caller's grid, its formula in the
// column's tag (ComputedColumn.h). The caller sets rsGrid, grid and the table whose headings
// describe the right field, then shows it modally; the column is in the grid when it returns.
class frmCCol : public QDialog {
    Q_OBJECT
  public:
    explicit frmCCol(QWidget* parent = nullptr);

    // Fills the field lists; false when the recordset has no numeric field (the user has been
    // told, and the dialog is not to be shown).
    bool setRsGrid(db::Recordset& rs);
    void setGrid(ui::DataGrid* grid) { m_grid = grid; }
    // The table the field descriptions come from (the grid's own table).
    void setTableName(const QString& table) { m_tableName = table; }

    bool Cancelled() const { return m_cancelled; }
    QString FldOp() const { return m_fldOp; }
    QString ColDecimal() const { return m_colDecimal; }

    QComboBox* cboColName1() const { return m_cboColName1; }
    QComboBox* cboOperator() const { return m_cboOperator; }
    QComboBox* cboColName2() const { return m_cboColName2; }
    QComboBox* cboMultiplier() const { return m_cboMultiplier; }
    QComboBox* cboDecimal() const { return m_cboDecimal; }
    QLineEdit* txtColDesc1() const { return m_txtColDesc1; }
    QLineEdit* txtColDesc2() const { return m_txtColDesc2; }
    QLineEdit* txtColName() const { return m_txtColName; }
    QLineEdit* txtColDesc() const { return m_txtColDesc; }
    QPushButton* cmdOK() const { return m_cmdOK; }
    QPushButton* cmdCancel() const { return m_cmdCancel; }
    QPushButton* cmdHelp() const { return m_cmdHelp; }

    void reject() override;  // Cancel, Esc and the close box

  private:
    void onOK();
    void onHelp();
    void addColumn();

    ui::DataGrid* m_grid = nullptr;
    QString m_tableName;
    bool m_cancelled = true;
    QString m_fldOp = QStringLiteral("/");
    QString m_colDecimal;

    QComboBox* m_cboColName1;
    QComboBox* m_cboOperator;
    QComboBox* m_cboColName2;
    QComboBox* m_cboMultiplier;
    QComboBox* m_cboDecimal;
    QLineEdit* m_txtColDesc1;
    QLineEdit* m_txtColDesc2;
    QLineEdit* m_txtColName;
    QLineEdit* m_txtColDesc;
    QPushButton* m_cmdOK;
    QPushButton* m_cmdCancel;
    QPushButton* m_cmdHelp;
};

// The caption of a computed column as typed: empty gives "FIELD<n>" (n the grid's column
// count), a caption holding "FIELD" in any case stays, any other gets " Field" appended.
QString ComputedCaption(const QString& typed, int columnCount);
// The longest Descriptive Name OK takes.
constexpr qsizetype kMaxColumnDescription = 255;
// The decimals part of the number format for a "Decimals" item: "" for "None", ".00" for ".01".
QString DecimalsOf(const QString& item);
// The heading the table `table` gives its field `field` in the dictionary; "No Description
// Found" when it has none.
QString GetFldDesc(const QString& table, const QString& field);
