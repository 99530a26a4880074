#pragma once

namespace ui {
class OnDemandTree;
}

// A tree of the reference windows reports a level that fails to load in the common error box.
void ReportLoadFailures(ui::OnDemandTree& tree);
