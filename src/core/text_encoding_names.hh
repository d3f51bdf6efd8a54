// The names macros read and write a buffer's text encoding by.
#pragma once

#include <string>
#include <string_view>

#include "core/text_encoding.hh"

namespace jo {

// "8bit" or "utf-8".
std::string textEncodingName(TextEncoding e);
// Takes "8bit" (also "8-bit") or "utf-8" (also "utf8"), in either case;
// false for anything else.
bool parseTextEncoding(std::string_view name, TextEncoding& out);

}  // namespace jo
