/*
 * Turns the 1-based position into a vector index; any position outside 1..tables.size() throws
 * err::SubscriptOutOfRange.
 */
#include "platform/report/ReportDesign.h"

#include "platform/base/AppError.h"

namespace report {

void ReportDesign::setLocation(int position, const QString& file) {
    if (position < 1 || position > int(tables.size())) {
        throw AppError(err::SubscriptOutOfRange);
    }
    tables[size_t(position - 1)].location = file;
}

}  // namespace report
