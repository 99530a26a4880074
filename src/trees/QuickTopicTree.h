#pragma once

#include <QString>

#include "platform/ui/tree/TreeLoader.h"

// The quick reports' item tree of a topic (its number in the topic list, 0 to 7): the areas,
// industries or product lines the topic's report can be about. caption is the topic as the
// list shows it. The hourglass shows while a node's children are prepared.
ui::TreeLoader QuickTopicLoader(int topic, const QString& caption);
