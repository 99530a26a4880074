#pragma once

#include <QString>

class QWidget;

// Help-context ids of a window's controls, looked up in the help database's helpfile table by
// the window's help group ("CSH_SORT") and a key made from each control's caption or name.

// Gives every control of `window` that has a row under `group` its id (WhatsThisHelpID).
// A failing query is thrown; inside the control loop nothing fails.
void SetFormHelpIDs(QWidget* window, const QString& group);

// The MapId of `key` (a full controlname such as "Create_Column_Dialog_Box"), 0 without a row.
long GetHelpMapID(const QString& key);

// The key of one control, as SetFormHelpIDs builds it: the caption (or the stem that the
// control's name gives), normalised, after the group. Empty stem: no key is looked up.
QString helpKeyFor(const QString& group, const QString& caption, const QString& controlName,
                   const QString& tag);
