// The editing commands' own state: the abbreviation files.
#pragma once

#include <list>
#include <string>
#include <vector>

namespace jo {

// One abbreviation file, shared by every buffer that names it; records live
// as long as the editor.
struct AbbrevFile {
  std::string name;  // as given
  bool loaded = false;
  std::vector<std::string> lines;
};

struct EditState {
  std::list<AbbrevFile> abbrevFiles;
  AbbrevFile* globalAbbrev = nullptr;
};

}  // namespace jo
