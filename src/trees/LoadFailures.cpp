/*
 * Sends each loadFailed signal of the tree to the common error box as an AppError built from its
 * number and description.
 */
#include "trees/LoadFailures.h"

#include "core/ErrorBox.h"
#include "platform/base/AppError.h"
#include "platform/ui/tree/OnDemandTree.h"

void ReportLoadFailures(ui::OnDemandTree& tree) {
    QObject::connect(
        &tree, &ui::OnDemandTree::loadFailed, &tree,
        [](long number, const QString& description) { ShowError(AppError(number, description)); });
}
