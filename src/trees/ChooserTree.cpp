/*
 * Dispatches on the dictionary table: DD_PRODSERV and DD_VALIDVAL get their own loaders, and every
 * other table gets an industry loader.
 */
#include "trees/ChooserTree.h"

#include "trees/IndustryTree.h"
#include "trees/ProductTree.h"
#include "trees/ValidValueTree.h"

ui::TreeLoader ChooserLoader(const QString& table, const QString& column, const QString& rootText) {
    if (table == u"DD_PRODSERV") {
        return ProductLoader();
    }
    if (table == u"DD_VALIDVAL") {
        return ValidValueLoader(column, rootText);
    }
    return IndustryLoader(column, table, true, rootText, true);
}
