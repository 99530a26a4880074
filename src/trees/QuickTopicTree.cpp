/*
 * Maps a quick-report topic number to the loader of its item tree. It wraps prepare so the
 * hourglass shows while a node's children are queried; fetch passes through unchanged.
 */
#include "trees/QuickTopicTree.h"

#include "platform/ui/Hourglass.h"
#include "trees/GeoPickTree.h"
#include "trees/IndustryTree.h"
#include "trees/ProductLineTree.h"
#include "trees/ShortGeoTree.h"

namespace {

ui::TreeLoader topicLoader(int topic, const QString& caption) {
    const QString naics = QStringLiteral("NAICS2002");
    const QString naicsTable = QStringLiteral("DD_NAICS2002");
    const QString products = QStringLiteral("DD_PRODSERV");
    // Topics 0 to 6 are mapped case by case. Any other number, 7 included, gives the revenue
    // lines. For example, topic 4 gives products by industry with its sector exclusions.
    switch (topic) {
        case 0:
            return GeoPickLoader(false);
        case 1:
            return ShortGeoLoader(caption);
        case 2:
            return IndustryLoader(naics, naicsTable, false, caption, false);
        case 3:
            return ReportIndustryLoader(naics, naicsTable, true, true);
        case 4:
            return ReportIndustryLoader(naics, naicsTable, false, false);
        case 5:
            return ProductLineLoader(products, true);
        case 6:
            return ProductLineLoader(products, false);
        default:
            return RevenueLineLoader(products);
    }
}

}  // namespace

ui::TreeLoader QuickTopicLoader(int topic, const QString& caption) {
    ui::TreeLoader loader = topicLoader(topic, caption);
    // The original prepare is moved into the wrapper. The Hourglass lasts only for the prepare
    // call.
    return {[prepare = std::move(loader.prepare)](ui::TreeNode* parent, std::any& state) {
                ui::Hourglass busy;
                return prepare(parent, state);
            },
            std::move(loader.fetch)};
}
