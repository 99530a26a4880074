#pragma once

#include <QDialog>
#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;

namespace ui {
class OnDemandTree;
class TreeNode;
}  // namespace ui

// "Geographic Area": the finder's geography chooser. The browse tree is the geography picker
// with its summary nodes; a keyword turns the pane into the search tree of six groups. Ok hands
// the clicked node's caption and code to the finder's GeoCodeLabel and GeoCode; Cancel and the
// close box hand over nothing.
class frmGeographySearch : public QDialog {
    Q_OBJECT
  public:
    // Shows the dialog modally (OpType "SEARCH") and answers whether the user confirmed.
    static bool Choose(QWidget* parent = nullptr);

    explicit frmGeographySearch(QWidget* parent = nullptr);

    QString OpType;

    void Form_Activate();
    void cmdGo_Click();
    void cmdReset_Click();
    void cmdOk_Click();
    void cmdCancel_Click();
    void NodeClick(ui::TreeNode* node);

    QLineEdit* txtKeyWord() const { return m_txtKeyWord; }
    QPushButton* cmdGo() const { return m_cmdGo; }
    QPushButton* cmdOk() const { return m_cmdOk; }
    QPushButton* cmdCancel() const { return m_cmdCancel; }
    QPushButton* cmdReset() const { return m_cmdReset; }
    QLabel* lblGeoSearchCnt() const { return m_lblGeoSearchCnt; }
    ui::OnDemandTree* ssGeoSel() const { return m_ssGeoSel; }
    ui::OnDemandTree* SSGeoSearch() const { return m_SSGeoSearch; }
    bool searching() const;
    // The pending choice: the clicked node's caption and code.
    const QString& pendingText() const { return m_pendingText; }
    const QString& pendingCode() const { return m_pendingCode; }

  private:
    void showBrowseTree();
    void ssGeoSel_MouseButton(int button, int x, int y);

    QLineEdit* m_txtKeyWord;
    QPushButton* m_cmdGo;
    QStackedWidget* m_treePane;
    ui::OnDemandTree* m_ssGeoSel;
    ui::OnDemandTree* m_SSGeoSearch;
    QLabel* m_lblGeoSearchCnt;
    QPushButton* m_cmdOk;
    QPushButton* m_cmdCancel;
    QPushButton* m_cmdReset;
    QString m_pendingText;
    QString m_pendingCode;
};
