#pragma once

#include <QString>
#include <any>

namespace ui {
class TreeNode;
}

// Codes, queries and captions shared by the geography trees and the geographic-area dialog.

// The summary-level prefix of level number n followed by code from its 8th character on;
// a number without a prefix gives that tail alone.
QString MakeGeoCode(const QString& code, int n);

// The DD_GEOREF children query of a geography node with NodeCode code at tree level level.
// A combination that no tree asks for has no condition and raises 5.
QString GetGeoPickChildSQL(const QString& code, int level);

// The prepare step of both geography trees: with rows, opens the children query of parent on
// gConnDDGeoRef into its loader slot and answers whether it found any; without, the children
// are fixed nodes.
bool PrepareGeoChildren(const ui::TreeNode* parent, std::any& state, bool rows);

// The keyword search's group captions ("2" States ... "7" Regions (Construction Only)) and the
// group number of a node by its caption, letter case ignored; "" for anything else.
QString GeoSearchLevelName(const QString& no);
QString GeoSearchLevelNo(const ui::TreeNode& node);

// The nationwide summary nodes: caption of number "2", "3", "4" or "6", and the code of a node
// by its caption (letter case ignored) and its parent's code; "" for anything else.
QString NationwideCaption(const QString& no);
QString NationwideGeoCode(const ui::TreeNode& node);
