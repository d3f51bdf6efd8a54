/*
 * Turns text encodings into names and back; the parser accepts both names that textEncodingName
 * gives, so a saved name reads back as the same encoding.
 */
#include "core/text_encoding_names.hh"

#include <cctype>

namespace jo {

std::string textEncodingName(TextEncoding e) { return e == TextEncoding::Utf8 ? "utf-8" : "8bit"; }

bool parseTextEncoding(std::string_view name, TextEncoding& out) {
  std::string s;
  // tolower needs a value in unsigned char range, hence the inner cast for bytes from 0x80 on.
  for (char c : name) s += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (s == "utf-8" || s == "utf8") {
    out = TextEncoding::Utf8;
    return true;
  }
  if (s == "8bit" || s == "8-bit") {
    out = TextEncoding::Byte8;
    return true;
  }
  return false;
}

}  // namespace jo
