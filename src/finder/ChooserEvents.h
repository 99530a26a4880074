#pragma once

#include <functional>
#include <initializer_list>

namespace ui {
class OnDemandTree;
}

// The parts the finder and its chooser dialogs share.
//
// What they do with a failure: a database error inside a handler or a
// tree load is shown in the common error box, and the dialog stays open and usable.

// Runs one handler under the hourglass; an error ends the handler with the error box.
void ChooserEvent(const std::function<void()>& handler);

// Runs one handler of the finder window, without the hourglass (a handler may open a chooser);
// an AppError ends it with the error box and the window stays usable.
void FinderEvent(const std::function<void()>& handler);

// Shows in the error box what the tree's loader raised while the user opened or scrolled it.
void ReportTreeFailures(ui::OnDemandTree& tree);

class QFont;
class QPushButton;
class QString;
class QWidget;

// The choosers' look: "MS Sans Serif"-sized fonts on the system face, and buttons that are
// never the dialog's default (Enter in a keyword box runs the search, not Ok).
QFont ChooserFont(double points, bool bold);
QPushButton* ChooserButton(const QString& text, const QString& name, QWidget* parent);

class QHBoxLayout;
class QLabel;
namespace ui {
class DataGrid;
}

// The bottom row: the record count at the left, the buttons at the right in the order given.
QHBoxLayout* ChooserButtonRow(QLabel* count, std::initializer_list<QPushButton*> buttons);

// A left click on a row of a result grid makes it the current row and runs click; a row
// reached with the keyboard (or Space/Return on it) runs click as well.
void OnGridRowClick(ui::DataGrid& grid, std::function<void()> click);

class QDialog;
// Return in one of the lists confirms the pick as Ok does (the list has made its current node
// or row the pick by then); nothing while Ok is disabled.
void ConfirmOnReturn(QDialog& dialog, QPushButton& ok, std::initializer_list<QWidget*> lists);

// Gives the grid's columns these shares of its width, in order; columns beyond them keep theirs.
void SetColumnShares(ui::DataGrid& grid, std::initializer_list<double> shares);
