#pragma once

#include <QStringList>
#include <array>

#include "mainwin/PictureBox.h"

class QLabel;
class QToolButton;

// The main window's launcher panel picMain: three entries (a picture button cmdMain(i) and
// its label lblMain(i), which does what the button does) on the start-up picture, and the
// hidden drawing surface of the progress bar. Files dropped on it are handed on as paths.
class Launcher : public PictureBox {
    Q_OBJECT
  public:
    explicit Launcher(QWidget* parent = nullptr);

    QToolButton* cmdMain(int index) const { return m_buttons.at(static_cast<size_t>(index)); }
    QLabel* lblMain(int index) const { return m_labels.at(static_cast<size_t>(index)); }
    PictureBox* picProgress() const { return m_picProgress; }

    // The first command takes the keys, its focus drawn as a Tab would draw it: the keys land
    // here when the last window closes, and the user must see where Enter goes.
    void takeKeys();

    // Places the entries for a main window of `frame` pixels: buttons at 0.15 of its width,
    // the first at a sixth of its height, two button heights apart; labels beside them.
    void arrange(const QSize& frame);

  signals:
    void entryChosen(int index);
    void filesDropped(const QStringList& hostPaths);

  protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    std::array<QToolButton*, 3> m_buttons{};
    std::array<QLabel*, 3> m_labels{};
    PictureBox* m_picProgress;
};
