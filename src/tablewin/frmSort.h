#pragma once

#include <QDialog>
#include <QString>
#include <array>

class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;

namespace db {
class Recordset;
}

// "Sort": up to three data fields of a recordset, each ascending or descending, as a sort key
// ("EMP DESC,ESTAB ASC"). The caller sets rsGrid, shows it modally (ui::runModal) and reads
// Cancelled and SortKey afterwards.
class frmSort : public QDialog {
    Q_OBJECT
  public:
    static constexpr int Levels = 3;
    static inline const QString None = QStringLiteral("(None)");

    explicit frmSort(QWidget* parent = nullptr);

    // The recordset whose data fields are offered; the lists are filled from it at once.
    void setRsGrid(db::Recordset* rs);

    QString SortKey() const { return m_sortKey; }
    QString OrgSortKey() const { return m_orgSortKey; }
    void setOrgSortKey(const QString& key) { m_orgSortKey = key; }
    bool Cancelled() const { return m_cancelled; }

    QComboBox* cboFlds(int level) const { return m_levels.at(level).fields; }
    QRadioButton* Sort1Opt(int level) const { return m_levels.at(level).ascending; }
    QRadioButton* Sort2Opt(int level) const { return m_levels.at(level).descending; }
    QLabel* lblFlds(int level) const { return m_levels.at(level).heading; }
    QPushButton* btnOK() const { return m_btnOK; }
    QPushButton* btnCancel() const { return m_btnCancel; }
    QPushButton* btnOriginal() const { return m_btnOriginal; }

    void reject() override;  // Cancel, Esc and the close box

  private:
    struct Level {
        QGroupBox* frame = nullptr;
        QComboBox* fields = nullptr;
        QRadioButton* ascending = nullptr;
        QRadioButton* descending = nullptr;
        QLabel* heading = nullptr;
        QString part;  // the level's term and ",", or empty
    };
    void levelChanged(int level);
    void setDirection(bool descending);
    void onOK();
    void onOriginal();

    std::array<Level, Levels> m_levels;
    QPushButton* m_btnOK;
    QPushButton* m_btnCancel;
    QPushButton* m_btnOriginal;
    QString m_sortKey;
    QString m_orgSortKey;
    bool m_cancelled = true;
};

// The sort term of a field: "N ASC"; EMP under the format preference also orders by its flag
// field ("EMP ASC, EMP_F ASC"). AppError 5 when EMP's heading record is missing then.
QString SortTerm(const QString& field, const QString& direction);
