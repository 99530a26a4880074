#pragma once

class QWidget;

namespace report {
class ReportView;
}

// Makes `window` a report window, a window of its own not yet shown: its designed size in twips
// (fitted onto the screen), its place over the main window, the keys that close a viewer (Esc
// among them) and a report view named `name` that fills it, printing through the program's
// printer check and reporting its command failures in the error box.
report::ReportView* AddReportView(QWidget& window, const char* name, int widthTwips,
                                  int heightTwips);
