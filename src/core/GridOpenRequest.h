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

// A request for `file` with the finder's criteria as they stand now. The finder's GridTitle
// names the file it opened last, so only its own request carries it: a file opened by name (no
// caption) is titled by the window after its own catalogue row.
inline GridOpenRequest GridRequestFor(const QString& file, const QString& caption = {}) {
    GridOpenRequest request{file, caption, finderCriteria()};
    if (caption.isEmpty()) {
        request.criteria.GridTitle.clear();
    }
    return request;
}
