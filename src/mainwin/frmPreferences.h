#pragma once

#include <QDialog>
#include <array>
#include <utility>

#include "core/DisplayPrefs.h"

class QCheckBox;
class QPushButton;

// "Preferences": the display preferences of the grid windows (displayPrefs()) and the grid
// font. Shown modally; its results stay in displayPrefs() after it closes. OK stores the
// flags; Cancel and the close box read them back from the settings.
class frmPreferences : public QDialog {
    Q_OBJECT
  public:
    explicit frmPreferences(QWidget* parent = nullptr);

    QCheckBox* chkFormat() const { return m_chkFormat; }
    QCheckBox* chkShowRow() const { return m_chkShowRow; }
    QCheckBox* chkToolTips() const { return m_chkToolTips; }
    QCheckBox* chkMergeCol() const { return m_chkMergeCol; }
    QCheckBox* chkGreenline() const { return m_chkGreenline; }
    QCheckBox* chkGridline() const { return m_chkGridline; }
    QCheckBox* chkLayout() const { return m_chkLayout; }
    QPushButton* cmdOK() const { return m_cmdOK; }
    QPushButton* cmdCancel() const { return m_cmdCancel; }
    QPushButton* cmdFont() const { return m_cmdFont; }
    QPushButton* cmdHelp() const { return m_cmdHelp; }

    void reject() override;  // Cancel, also for the close box

  protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    void onOK();
    void onFont();
    // A box changed: its flag follows; a change of the merge box also ticks the grid-lines box.
    void boxChanged(QCheckBox* box);
    short& flagOf(QCheckBox* box);

    QCheckBox* m_chkFormat;
    QCheckBox* m_chkShowRow;
    QCheckBox* m_chkToolTips;
    QCheckBox* m_chkMergeCol;
    QCheckBox* m_chkGreenline;
    QCheckBox* m_chkGridline;
    QCheckBox* m_chkLayout;
    QPushButton* m_cmdOK;
    QPushButton* m_cmdCancel;
    QPushButton* m_cmdFont;
    QPushButton* m_cmdHelp;
    // The boxes and their flags, in the order activation sets them.
    std::array<std::pair<QCheckBox*, short DisplayPrefs::*>, 7> m_boxes{};
};

// The preferences' font step: the main window's GlobalFont becomes `font` and every open
// window tagged "GRID" takes it at once, for this run only.
void ApplyGridFontEverywhere(const QFont& font);
