// The dialog state lives with the editor; open dialogs go with it.
#include "osd/osd_state.hh"

#include "osd/osd_popup.hh"

namespace jo {
OsdState::OsdState() = default;
OsdState::~OsdState() = default;
}  // namespace jo
