#pragma once

#include <QString>

class QWidget;

// The two ways help shows: a pop-up beside the control that asked, and a topic window. Neither
// is modal and neither reports a failure: a missing file or topic shows the "no help" text.
namespace help {

// Shows topic `contextId` of `helpFile` in a small pop-up under `anchor` (at the mouse pointer
// without one). One pop-up at a time; a click anywhere or a key closes it.
void showPopup(const QString& helpFile, long contextId, QWidget* anchor);

// Shows the topic in a top-level help window: the window named after ">" in `helpFile`, or
// the main help window without a name. The window is reused and stays until closed; a new one
// opens centred over `owner` when one is given.
void showTopic(const QString& helpFile, long contextId, const QWidget* owner = nullptr);

// The pop-up now on the screen, and the help window of a name; null when none.
QWidget* currentPopup();
QWidget* topicWindow(const QString& windowName = QString());

// The text a help widget shows, as plain text (for tests and accessibility).
QString shownText(const QWidget* helpWidget);

// Closes the pop-up and every help window.
void closeAll();

}  // namespace help
