// The name-list variables: a pattern written, then one matching name per read.
#pragma once

#include <string>
#include <string_view>

namespace jo {

struct Editor;

enum class NameListKind : uint8_t { Buffers, Commands, Files, Modes, Variables };

std::string readNameList(Editor& ed, NameListKind kind);
int writeNameList(Editor& ed, NameListKind kind, std::string_view pattern);

}  // namespace jo
