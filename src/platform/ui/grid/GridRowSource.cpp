/*
 * Finds a field by its trimmed name without regard to case; the first match wins, -1 when none.
 */
#include "platform/ui/grid/GridRowSource.h"

namespace ui {

int GridRowSource::fieldIndex(const QString& name) const {
    const QString wanted = name.trimmed();
    for (int i = 0; i < fieldCount(); ++i) {
        if (fieldName(i).compare(wanted, Qt::CaseInsensitive) == 0) {
            return i;
        }
    }
    return -1;
}

}  // namespace ui
