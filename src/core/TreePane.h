#pragma once

class QWidget;

// The filter pane's width as the grid window opens it and as GridSep shows it again.
constexpr int kTreePaneTwips = 3000;

// Shows (width above 9 twips) or hides a grid window's filter pane: the controls lblHeader,
// cboCategory, ssGridTree, sscmdReset and lstShop in the first pane of its splitter
// sssDataView, whose width becomes `width`. A window that lacks one of them raises 438.
void ShowTreePane(int width, QWidget* form);
