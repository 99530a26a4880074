#pragma once

class QComboBox;

namespace ui {

// Lets a screen reader choose an item of `combo`'s list as a click does. On the accessibility
// bus an item's one action, and the list's selection of a row, only select the item in the
// list's view, which the box follows on a click or Return alone; with this they choose it (the
// box's current item, `activated`, the list closed). Call once the box has its model.
void chooseOnBusSelection(QComboBox& combo);

}  // namespace ui
