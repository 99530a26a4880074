#include "platform/ui/ComboChoice.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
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

    // The list selects the box's item, so that a reader's action on any other one selects it.
    void followBox() {
        setCurrentIndex(m_combo.model()->index(m_combo.currentIndex(), m_combo.modelColumn()),
                        QItemSelectionModel::ClearAndSelect);
    }

  private:
    QComboBox& m_combo;
    bool m_moving = false;
};

// Gives each drop-down list its reader's choice before it is first shown.
class EveryList : public QObject {
  public:
    static constexpr const char* Name = "ui::EveryList";
    explicit EveryList(QObject* parent) : QObject(parent) { setObjectName(QLatin1String(Name)); }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Polish) {
            if (auto* combo = qobject_cast<QComboBox*>(watched)) {
                chooseOnBusSelection(*combo);
            }
        }
        return false;
    }
};

}  // namespace

void chooseOnBusSelection(QComboBox& combo) {
    if (dynamic_cast<ChoiceSelection*>(combo.view()->selectionModel())) {
        return;
    }
    auto* selection = new ChoiceSelection(combo);
    combo.view()->setSelectionModel(selection);
    selection->followBox();
    QObject::connect(&combo, &QComboBox::currentIndexChanged, selection,
                     [selection] { selection->followBox(); });
}

void chooseOnBusSelectionEverywhere() {
    if (!qApp ||
        qApp->findChild<QObject*>(QLatin1String(EveryList::Name), Qt::FindDirectChildrenOnly)) {
        return;
    }
    qApp->installEventFilter(new EveryList(qApp));
}

}  // namespace ui
