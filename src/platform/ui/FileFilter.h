#pragma once

#include <QString>
#include <QStringList>

namespace ui {

// A Windows filter list ("Text (*.txt)|*.txt|All (*.*)|*.*", several patterns of one entry
// separated by ";") as Qt name filters, one per entry, in order: the description with the
// patterns appended in Qt's form, "Text (*.txt) (*.txt)". The file dialog hides the appended
// part, so the user sees each description exactly as written. A trailing description without
// patterns is dropped; an empty pattern offers every file.
QStringList qtNameFilters(const QString& windowsFilter);

// The extension a save dialog adds to a name typed without one, for entry `index` (1-based)
// of a Windows filter list: that of the entry's first pattern ("htm" for "*.htm;*.html");
// empty when the pattern names none ("*.*", "*") or there is no such entry.
QString filterExtension(const QString& windowsFilter, int index);

}  // namespace ui
