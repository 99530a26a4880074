#include "platform/ui/ComboChoice.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QItemSelectionModel>

namespace ui {

namespace {

// The list's selection. The view moves its current item (keys, the pointer over the open list)
// through setCurrentIndex; what selects an index without it is a reader's choice.
class ChoiceSelection : public QItemSelectionModel {
  public:
    explicit ChoiceSelection(QComboBox& combo)
        : QItemSelectionModel(combo.model(), &combo), m_combo(combo) {}

    void setCurrentIndex(const QModelIndex& index, SelectionFlags command) override {
        m_moving = true;
        QItemSelectionModel::setCurrentIndex(index, command);
        m_moving = false;
    }
    void select(const QModelIndex& index, SelectionFlags command) override {
        QItemSelectionModel::select(index, command);
        if (m_moving || !(command & Select) || !index.isValid() ||
            !(index.flags() & Qt::ItemIsEnabled)) {
            return;
        }
        const int row = index.row();
        m_combo.hidePopup();
        m_combo.setCurrentIndex(row);
        emit m_combo.activated(row);
        emit m_combo.textActivated(m_combo.itemText(row));
    }
    using QItemSelectionModel::select;

  private:
    QComboBox& m_combo;
    bool m_moving = false;
};

}  // namespace

void chooseOnBusSelection(QComboBox& combo) {
    auto* selection = new ChoiceSelection(combo);
    combo.view()->setSelectionModel(selection);
    // The list selects the box's item, so that a reader's action on any other one selects it.
    QObject::connect(&combo, &QComboBox::currentIndexChanged, selection, [&combo, selection] {
        selection->setCurrentIndex(combo.model()->index(combo.currentIndex(), combo.modelColumn()),
                                   QItemSelectionModel::ClearAndSelect);
    });
}

}  // namespace ui
