// The macro state's lifetime: it owns every user-variable node.
#include "macro/macro_state.hh"

namespace jo {

MacroState::MacroState() = default;

MacroState::~MacroState() {
  for (VariableNode* v : nodes) delete v;
}

}  // namespace jo
