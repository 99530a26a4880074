#pragma once

#include <QElapsedTimer>
#include <QString>
#include <QWidget>

#include "reports/QuickReport.h"

class QComboBox;
class QLabel;
class QPushButton;
class QSplitter;

namespace ui {
class OnDemandTree;
class TreeNode;
}  // namespace ui

// "Quick Reports": the user picks a topic, one of its tables and, in the topic's item tree, the
// area, industry or product the report is about; Get Report runs the topic's builder and shows
// what it hands back: a new report viewer, a selection message, the no-data prompt or the
// error box. One top-level instance, modeless; closing it unloads it.
class frmQuick : public QWidget {
    Q_OBJECT
  public:
    // Shows the one instance (loading it when needed) and brings it to the front.
    static frmQuick& showWindow();
    // The loaded instance, or null.
    static frmQuick* instance();

    QString CRRptName() const { return m_CRRptName; }
    void setCRRptName(const QString& name) { m_CRRptName = name; }
    QString DirName() const { return m_DirName; }
    void setDirName(const QString& name) { m_DirName = name; }
    QString NodeResult() const { return m_NodeResult; }
    void setNodeResult(const QString& code) { m_NodeResult = code; }
    short Cancelled() const { return 0; }
    int topic() const { return m_topic; }
    bool prodByInd() const { return m_prodByInd; }
    bool building() const { return m_building; }

    // The list's caption of a topic; empty for a number out of range.
    static QString topicCaption(int topic);

    // The commands, as the controls run them.
    void cboTopics_Click();
    void cmdOK_Click();
    void cmdStop_Click();
    void cmdMoreInfo_Click();
    void TreeList_NodeClick(ui::TreeNode* node);
    void TreeList_DblClick();
    void Form_Activate();

    QComboBox* cboTopics() const { return m_cboTopics; }
    QComboBox* cmbTable() const { return m_cmbTable; }
    ui::OnDemandTree* TreeList() const { return m_TreeList; }
    QPushButton* cmdOK() const { return m_cmdOK; }
    QPushButton* cmdCancel() const { return m_cmdCancel; }
    QPushButton* cmdMoreInfo() const { return m_cmdMoreInfo; }
    QPushButton* cmdStop() const { return m_cmdStop; }
    QLabel* lblProgress() const { return m_lblProgress; }
    QSplitter* SSSplitter1() const { return m_SSSplitter1; }

  protected:
    void closeEvent(QCloseEvent* event) override;
    bool event(QEvent* event) override;

  private:
    frmQuick();
    ~frmQuick() override;
    void Form_Load();
    QuickReportRequest request();
    QuickReportResult runBuilder(const QuickReportRequest& request);
    void showOutcome(const QuickReportResult& result);
    void setBuilding(bool building);
    bool buildProgress(qint64 rows);

    QString m_CRRptName;
    QString m_DirName;
    QString m_NodeResult;
    int m_topic = 0;
    bool m_prodByInd = false;
    bool m_building = false;
    bool m_stopRequested = false;
    QElapsedTimer m_sinceEvents;  // while building: since the window's events last ran
    bool m_closeAfterBuild = false;

    QSplitter* m_SSSplitter1;
    QLabel* m_Label2;
    QLabel* m_Label1;
    QComboBox* m_cboTopics;
    QLabel* m_Label3;
    QComboBox* m_cmbTable;
    ui::OnDemandTree* m_TreeList;
    QWidget* m_sspnlButtons;
    QPushButton* m_cmdOK;
    QPushButton* m_cmdCancel;
    QPushButton* m_cmdMoreInfo;
    QPushButton* m_cmdStop;
    QLabel* m_lblProgress;
};
