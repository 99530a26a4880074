#pragma once

#include <QString>

// "Version " with the major, minor and revision numbers of four-part version information
// ("0.1.0.13" gives "Version 0.1.13"; the third number takes no part). Missing parts count 0.
QString versionText(const QString& versionInfo);

// The program's version information, as the build sets it.
QString programVersionText();
