// Quoting for /bin/sh.
#include "process/shell_quote.hh"

namespace jo {

std::string shellQuote(std::string_view word) {
  // Both quotes are added even for an empty word, which becomes ''.
  std::string out = "'";
  for (char c : word) {
    if (c == '\'')
      out += "'\\''";
    else
      out += c;
  }
  out += '\'';
  return out;
}

}  // namespace jo
