// The argument rule shared by every command that asks for a value.
#include "macro/argument.hh"

#include "input/prompt.hh"

namespace jo {

int fetchArgument(Editor& ed, std::string_view prompt, unsigned flags, std::string& out, int maxLen,
                  std::string_view defaultValue) {
  int r = ml_input(ed, prompt, flags, out, maxLen);
  if (r == 0 && !defaultValue.empty()) {
    out = defaultValue;
    return 1;
  }
  return r;
}

}  // namespace jo
