#pragma once

class QWidget;

// Shows (width above 9 twips) or hides a grid window's filter pane: the controls lblHeader,
// cboCategory, ssGridTree, sscmdReset and lstShop in the first pane of its splitter
// sssDataView, whose width becomes `width`. A window that lacks one of them raises 438.
void ShowTreePane(int width, QWidget* form);
