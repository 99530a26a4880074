#pragma once

#include <QString>

#include "core/FinderCriteria.h"

// What opening a table in a grid window needs: the file, the window's caption and the finder's
// criteria as they stood when the table was asked for.
struct GridOpenRequest {
    QString file;
    QString caption;  // empty: the window's own
    FinderCriteria criteria;
};

// A request for `file` with the finder's criteria as they stand now.
inline GridOpenRequest GridRequestFor(const QString& file, const QString& caption = {}) {
    return {file, caption, finderCriteria()};
}
