#pragma once

class QWidget;

namespace report {
class ReportView;
}

// Gives a report window its designed size in twips (fitted onto the screen), the keys that close
// a viewer (Esc among them) and a report view named `name` that fills it, printing through the
// program's printer check and reporting its command failures in the error box.
report::ReportView* AddReportView(QWidget& window, const char* name, int widthTwips,
                                  int heightTwips);
