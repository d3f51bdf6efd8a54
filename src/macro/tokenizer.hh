// Splitting macro lines into tokens, with the escapes of quoted strings.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace jo {

inline constexpr char kEscapeLead = '\x1c';
inline constexpr int kMaxToken = 1023;

// Token kinds by first character.
enum class TokenKind : uint8_t {
  Argument = 1, Register = 2, Global = 3, System = 4, Function = 5, Directive = 6, Label = 7,
  Number = 8, Quoted = 9, Literal = 10, Buffer = 11, Command = 12,
};
TokenKind tokenKind(std::string_view token);

// The next token of line at pos (pos moves past it). A quoted token keeps its
// leading double quote and has its escapes applied; "" at the line's end or a ';'.
std::string nextToken(std::string_view line, size_t& pos);
// Appends the escaped-string form of key code k.
void appendKeyEscape(std::string& out, uint16_t k);

}  // namespace jo
