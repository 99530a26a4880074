#pragma once

#include <QDialog>
#include <QString>
#include <optional>

class QLabel;
class QListWidget;
class QPushButton;

// "Column": which columns of a grid the browse window shows, in which order, and which are
// locked (" (Locked)" after the caption). The caller clears and fills lstColList (ticked =
// shown) and shows it modally; OK leaves the ticked entries in lsttmp and the locked ones in
// lstLocked and sets gColSelPending. It hides when left, so its lists stay readable; a caller
// keeps one for the program's run.
class frmSelCol : public QDialog {
    Q_OBJECT
  public:
    enum class Move { First, Up, Down, Last };
    static inline const QString LockedSuffix = QStringLiteral(" (Locked)");

    explicit frmSelCol(QWidget* parent = nullptr);

    // A column's entry in the lists: its caption with each line break written as one blank.
    static QString EntryText(QString caption);

    bool Cancelled() const { return m_cancelled; }

    // Moves the current entry with its tick; at the top for Up with `toTop`.
    void MoveCol(Move direction, bool toTop = false);
    // The move a press at height `y` of a button `height` high stands for; none in the gaps
    // between the zones.
    static std::optional<Move> MoveZone(int y, int height);

    QListWidget* lstColList() const { return m_lstColList; }
    QListWidget* lsttmp() const { return m_lsttmp; }
    QListWidget* lstLocked() const { return m_lstLocked; }
    QListWidget* lstfulltmp() const { return m_lstfulltmp; }
    QPushButton* cmdMove() const { return m_cmdMove; }
    QPushButton* cmdSelect() const { return m_cmdSelect; }
    QPushButton* cmdLockCol() const { return m_cmdLockCol; }
    QPushButton* cmdOK() const { return m_cmdOK; }
    QPushButton* cmdCancel() const { return m_cmdCancel; }
    QPushButton* cmdHelp() const { return m_cmdHelp; }

    void cmdLockCol_Click();
    void cmdSelect_Click();
    void reject() override;  // Cancel, Esc and the close box

  protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void onOK();

    bool m_cancelled = true;
    bool m_allTicked = true;  // the first Sel/UnSel click unticks
    QListWidget* m_lstColList;
    QListWidget* m_lsttmp;
    QListWidget* m_lstLocked;
    QListWidget* m_lstfulltmp;
    QPushButton* m_cmdMove;
    QPushButton* m_cmdSelect;
    QPushButton* m_cmdLockCol;
    QPushButton* m_cmdOK;
    QPushButton* m_cmdCancel;
    QPushButton* m_cmdHelp;
};
