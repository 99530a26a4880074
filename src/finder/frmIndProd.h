#pragma once

#include <QDialog>
#include <QString>
#include <memory>
#include <optional>

#include "finder/IndProdChoice.h"
#include "platform/db/Query.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QStackedWidget;

namespace db {
class Recordset;
}
namespace ui {
class DataGrid;
class OnDemandTree;
class TreeNode;
}  // namespace ui

// "Industry or Products": the finder's industry-or-product chooser. Five classifications (the
// two NAICS editions, the two construction value lists, the products by sector) each browsed in
// a tree; the NAICS editions also searched in the synonym index by text, NAICS code or SIC
// code. Ok hands the pick's code and label to IndCode and IndCodeLabel.
class frmIndProd : public QDialog {
    Q_OBJECT
  public:
    // Shows the dialog modally; the classification of the confirmed pick, none on Cancel.
    static std::optional<IndProdChoice> Choose(QWidget* parent = nullptr);

    explicit frmIndProd(QWidget* parent = nullptr);
    ~frmIndProd() override;

    // The classification selected now.
    const QString& NaicsFileName() const { return m_classification.naicsFileName; }
    const QString& NaicsFldName() const { return m_classification.naicsFldName; }
    short IndProdFlag() const { return m_classification.indProdFlag; }
    // The classification of the pick Ok handed over.
    const IndProdChoice& confirmedPick() const { return m_pickClassification; }

    void cboIndDtl_Click();
    void optSearch_Click(int index);
    void cmdGo_Click();
    void cmdReset_Click();
    void ssIndProd_NodeClick(ui::TreeNode* node);
    void TDBGrid2_Click();
    void cmdOk_Click();
    void cmdCancel_Click();

    // The synonym statement for the selected NAICS edition, search type ("TEXT", "NAICS" or
    // "SIC") and text.
    db::Query SynonymStatement(const QString& searchType, const QString& text) const;

    QComboBox* cboIndDtl() const { return m_cboIndDtl; }
    QRadioButton* optSearch(int index) const { return m_optSearch[index]; }
    QLineEdit* txtProdInd() const { return m_txtProdInd; }
    QPushButton* cmdGo() const { return m_cmdGo; }
    QPushButton* cmdOk() const { return m_cmdOk; }
    QPushButton* cmdCancel() const { return m_cmdCancel; }
    QPushButton* cmdReset() const { return m_cmdReset; }
    QLabel* lblRecCnt() const { return m_lblRecCnt; }
    ui::OnDemandTree* ssIndProd() const { return m_ssIndProd; }
    ui::DataGrid* TDBGrid2() const { return m_grid; }
    bool showingResults() const;
    const QString& pendingText() const { return m_pendingText; }
    const QString& pendingCode() const { return m_pendingCode; }

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    void fitResultColumns();
    void setSearchVisible(bool visible);
    void pick(const QString& text, const QString& code);

    QComboBox* m_cboIndDtl;
    QLabel* m_lblHeader2;
    QLabel* m_label6;
    QRadioButton* m_optSearch[3];
    QLineEdit* m_txtProdInd;
    QPushButton* m_cmdGo;
    QStackedWidget* m_paneB;
    ui::OnDemandTree* m_ssIndProd;
    ui::DataGrid* m_grid;
    QLabel* m_lblRecCnt;
    QPushButton* m_cmdOk;
    QPushButton* m_cmdCancel;
    QPushButton* m_cmdReset;
    std::unique_ptr<db::Recordset> m_synonyms;
    QString m_searchType = QStringLiteral("TEXT");
    IndProdChoice m_classification;
    IndProdChoice m_pickClassification;
    QString m_pendingText;
    QString m_pendingCode;
};
