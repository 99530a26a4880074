#pragma once

namespace fs {

// Opens the door of the first optical drive that answers, best-effort: reports nothing and
// returns at once when there is no drive or no disc.
void ejectCD();

}  // namespace fs
