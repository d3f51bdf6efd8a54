// The display's start-up settings.
#include "display/display_state.hh"

#include "core/modes.hh"
#include "display/colors.hh"
#include "display/window_chars.hh"

namespace jo {

DisplayState::DisplayState() : windowChars(kDefaultWindowChars) {
  // Pads the default with spaces, or cuts it, to exactly wchars::kCount characters, so that every
  // position below that can be indexed.
  windowChars.resize(wchars::kCount, ' ');
  for (int i = 0; i < kModeCount; ++i) showModes[i] = kModes[i].shown;
  initColors(*this);
}

}  // namespace jo
