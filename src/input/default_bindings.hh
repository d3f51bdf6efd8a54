// The bindings the global table starts with.
#pragma once

#include <string_view>

#include "core/command_id.hh"

namespace jo {

struct DefaultBinding {
  std::string_view keys;
  CommandId command;
  int arg;  // kNoArg: none
};
inline constexpr int kNoArg = 0x7fffffff;

extern const DefaultBinding kDefaultBindings[];
extern const int kDefaultBindingCount;

}  // namespace jo
