// The fixed key sequences of xterm-compatible terminals, as the entries the
// translation table starts with.
#pragma once

#include <vector>

#include "platform/platform.hh"

namespace jo {

inline constexpr int kXtermKeyWaitMs = 100;

std::vector<KeyTranslation> xtermTranslations();

}  // namespace jo
