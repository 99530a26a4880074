#pragma once

#include <QString>

class QWidget;

// Context help: pop-ups for F1, a topic for a Help button, and the help-context id that each
// control carries (its WhatsThisHelpID, 0 when none).

// The pop-up of topic `contextId` of the application help file, at the focused control.
// Reports nothing; an id without a topic shows the "no help" text.
void ShowHelpPopup(long contextId);
// The topic in the help window; 0 does nothing at all.
void ShowHelpContext(long contextId);
// The topic in the classification help file's own window; 0 says "No help Available for this
// item" in a message box. The application help file is the same afterwards.
void ShowHelpTopic(long contextId);

long WhatsThisHelpID(const QWidget* control);
void setWhatsThisHelpID(QWidget* control, long contextId);

// F1 anywhere in `window` shows the pop-up of the control that has the focus.
void EnableF1Popups(QWidget* window);
