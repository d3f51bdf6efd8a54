// Variables until the macro language exists: only globals are kept.
#include "macro/variables.hh"

namespace jo {

int setVariable(Editor&, std::string_view, std::string_view) { return 0; }

}  // namespace jo
