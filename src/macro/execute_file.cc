// Macro files until the interpreter exists.
#include "macro/execute_file.hh"

#include <string>

#include "display/message_line.hh"

namespace jo {

int executeMacroFile(Editor& ed, std::string_view name, int, int) {
  std::string n(name);
  return mlWrite(ed, ML_ERROR, "[Failed to load file %s]", n.c_str());
}

}  // namespace jo
