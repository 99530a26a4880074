#pragma once

class QComboBox;

namespace ui {

// Lets a screen reader choose an item of `combo`'s list as a click does. On the accessibility
// bus an item's one action, and the list's selection of a row, only select the item in the
// list's view, which the box follows on a click or Return alone; with this they choose it (the
// box's current item, `activated`, the list closed). Once per box is enough; a box given
// another model later loses it.
void chooseOnBusSelection(QComboBox& combo);

// Does the above for every drop-down list of the application as it is first shown (once per
// application, however often called).
void chooseOnBusSelectionEverywhere();

}  // namespace ui
