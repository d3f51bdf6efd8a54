// The 256-entry character tables: display and word classes, case partners,
// display/internal translation and the optional keyboard translation.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace jo {

struct Editor;

// Display class bits (the low nibble is the macro token type).
inline constexpr uint8_t DCLASS_TOKEN = 0x0f;
inline constexpr uint8_t DCLASS_DISPLAY = 0x10;  // d
inline constexpr uint8_t DCLASS_POKE = 0x20;     // p
inline constexpr uint8_t DCLASS_PRINT = 0x40;    // P
inline constexpr uint8_t DCLASS_SPACE = 0x80;    // w

// Word class bits.
inline constexpr uint8_t WCLASS_LOWER = 0x01;  // l
inline constexpr uint8_t WCLASS_UPPER = 0x02;  // u
inline constexpr uint8_t WCLASS_HEX = 0x04;    // h
inline constexpr uint8_t WCLASS_SPELL = 0x08;  // s
inline constexpr uint8_t WCLASS_USER1 = 0x10;  // 1 (2..4 follow)

struct CharTables {
  std::array<uint8_t, 256> displayClass{};
  std::array<uint8_t, 256> wordClass{};
  std::array<uint8_t, 256> caseFlip{};
  std::array<uint8_t, 256> toInternal{};
  std::array<uint8_t, 256> toDisplay{};
  std::vector<uint8_t> keyTranslation;  // empty: none

  CharTables() { reset(); }
  void reset();
  // Puts back the translation, the case pairs and the upper half.
  void resetTranslation();

  bool isSpace(unsigned char c) const { return displayClass[c] & DCLASS_SPACE; }
  bool isPrintable(unsigned char c) const { return displayClass[c] & DCLASS_PRINT; }
  bool isLetter(unsigned char c) const { return wordClass[c] & (WCLASS_LOWER | WCLASS_UPPER); }
  bool isWord(unsigned char c, uint8_t mask) const { return wordClass[c] & mask; }
  unsigned char flip(unsigned char c) const { return caseFlip[c]; }
  unsigned char toUpper(unsigned char c) const { return (wordClass[c] & WCLASS_LOWER) ? caseFlip[c] : c; }
  unsigned char toLower(unsigned char c) const { return (wordClass[c] & WCLASS_UPPER) ? caseFlip[c] : c; }
};

// set-char-mask's parts: the flag word of its letters, the listing, and the
// change (n > 0 adds, n < 0 removes; chars with their escapes).
uint32_t charMaskFlags(std::string_view letters);
// The flags u, l, A, L and U, which only the listing takes.
inline constexpr uint32_t kCharMaskUnsettable = 0x02 | 0x01 | (1u << 13) | (1u << 15) | (1u << 16);
std::string charMaskList(const CharTables& tb, uint32_t flags);
void charMaskChange(CharTables& tb, uint32_t flags, int n, std::string_view chars);

// The current buffer's word test, for motion, case and search code.
bool isWordChar(const Editor& ed, unsigned char c);

}  // namespace jo
