#pragma once

class QModelIndex;

namespace ui {

class GridView;

// A grid pane on the accessibility bus: a table whose column headings are the captions shown
// (line breaks as blanks) and whose cells are the rows of the model with the texts drawn.
// Nothing is made per row up front: a cell is made when a reader asks for it and kept until
// the rows change under it, so a table of millions of rows costs what its visited cells do.
//
// Installs the table's factory; every GridView does so when made (Qt keeps a factory once,
// however often it is installed, until the application ends).
void installGridAccessibility();

// What a grid pane tells a reader; each does nothing while no reader listens.
// The current cell moved (a focus event for the cell, while the pane has the focus).
void accessibleCurrentMoved(GridView& view, const QModelIndex& current);
void accessibleSelectionChanged(GridView& view);
// Texts of rows first..last changed, as when rows shown as placeholders arrive.
void accessibleRowsChanged(GridView& view, int first, int last);

}  // namespace ui
