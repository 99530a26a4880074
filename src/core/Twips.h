#pragma once

#include "platform/ui/Twips.h"

using ui::kTwipsPerInch;
using ui::pixelsToTwips;
using ui::twipsToPixels;
