// The character tables' defaults, and the listing and changing of them.
#include "core/char_tables.hh"

#include <string>
#include <string_view>

namespace jo {

namespace {

// Fills the per-byte class and translation tables, then lists or edits them through a word of flag
// bits. charMaskFlags turns letters into that word, and charMaskList and charMaskChange read it by
// the same layout, so the letter string, the F_ masks and the class bits must change together.
// Character lists travel as strings in which bytes 0 and 0x1c are escaped. The class and case
// tables are indexed by internal characters, so charMaskChange translates its input before
// touching them. Resetting the translation also rebuilds the case pairs and the upper half's
// classes.
uint8_t tokenType(int c) {
  switch (c) {
    case 0:
      return 0;
    case '@':
      return 1;
    case '#':
      return 2;
    case '%':
      return 3;
    case '$':
      return 4;
    case '&':
      return 5;
    case '!':
      return 6;
    case '*':
      return 7;
    case '-':
      return 8;
    case '"':
      return 9;
    case ':':
      return 11;
    case '.':
      return 12;
    default:
      return c >= '0' && c <= '9' ? 8 : 10;
  }
}

// Gives only the low four class bits. resetTranslation relies on this when it merges the result
// with the kept user bits. For example, 'a' is both lower case and hex, 0x05, while 'g' is 0x01.
uint8_t baseWordClass(int c) {
  uint8_t w = 0;
  if (c >= 'a' && c <= 'z') w |= WCLASS_LOWER;
  if (c >= 'A' && c <= 'Z') w |= WCLASS_UPPER;
  if ((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F')) w |= WCLASS_HEX;
  if (c == '\'' || c == '-' || c == '.') w |= WCLASS_SPELL;
  return w;
}

// A letter's position is its bit number. The first eight match the WCLASS bits directly, and the
// next four become DCLASS bits after a shift right by 4: 'P' is at index 10, so its flag 0x400
// becomes 0x40, DCLASS_PRINT.
constexpr std::string_view kFlagLetters = "luhs1234dpPwaAMLUk";
enum : uint32_t {
  F_WORD = 0x000ff,
  F_DISP = 0x00f00,
  F_a = 1u << 12,
  F_A = 1u << 13,
  F_M = 1u << 14,
  F_L = 1u << 15,
  F_U = 1u << 16,
  F_k = 1u << 17,
};

// Keeps NUL bytes out of the listing. Since 0x1c introduces the escape, it has to be doubled to
// stand for itself.
void putEscaped(std::string& out, unsigned char c) {
  if (c == 0)
    out += "\x1c\x01";
  else if (c == 0x1c)
    out += "\x1c\x1c";
  else
    out += static_cast<char>(c);
}

std::string unescape(std::string_view in) {
  std::string out;
  for (size_t i = 0; i < in.size(); ++i) {
    // A lone 0x1c at the very end has nothing to escape and is kept as an ordinary byte. Before
    // any byte other than 0x01, the 0x1c is dropped and that byte is taken literally.
    if (in[i] == 0x1c && i + 1 < in.size()) {
      ++i;
      out += in[i] == 0x01 ? '\0' : in[i];
    } else {
      out += in[i];
    }
  }
  return out;
}

}  // namespace

// Rebuilds every table, including the user classes, where only '_' starts out in class 1.
void CharTables::reset() {
  for (int c = 0; c < 256; ++c) {
    uint8_t d = tokenType(c);
    if (c >= 0x20) d |= DCLASS_DISPLAY;
    if (c != 0) d |= DCLASS_POKE;
    if ((c >= 0x20 && c <= 0x7e) || c >= 0xa0) d |= DCLASS_PRINT;
    if (c == 0 || (c >= 0x09 && c <= 0x0d) || c == ' ') d |= DCLASS_SPACE;
    displayClass[c] = d;
    wordClass[c] = baseWordClass(c) | (c == '_' ? WCLASS_USER1 : 0);
  }
  keyTranslation.clear();
  // Comes last because resetTranslation keeps the token type and user bits from the entries just
  // written.
  resetTranslation();
}

void CharTables::resetTranslation() {
  for (int c = 0; c < 256; ++c) {
    toInternal[c] = toDisplay[c] = static_cast<uint8_t>(c);
    // Upper and lower case ASCII letters lie 32 apart, so 'a' (97) pairs with 'A' (65). Other
    // characters are their own partner, which lets callers flip without testing first.
    caseFlip[c] = static_cast<uint8_t>(c >= 'a' && c <= 'z' ? c - 32 : c >= 'A' && c <= 'Z' ? c + 32 : c);
    if (c >= 0x80) {
      wordClass[c] = 0;
      // For the upper half only the token type survives; the display bits go back to their
      // defaults, and the word classes above are emptied.
      uint8_t d = static_cast<uint8_t>((displayClass[c] & DCLASS_TOKEN) | DCLASS_DISPLAY | DCLASS_POKE);
      if (c >= 0xa0) d |= DCLASS_PRINT;
      displayClass[c] = d;
    } else {
      // In the lower half the user classes 1 to 4 in the high nibble are kept, while l, u, h and s
      // are worked out afresh. The display classes there stay as they are.
      wordClass[c] = static_cast<uint8_t>((wordClass[c] & 0xf0) | baseWordClass(c));
    }
  }
}

// Unknown letters are ignored, and a repeated letter sets the same bit again. "dP" gives 0x100 |
// 0x400 = 0x500.
uint32_t charMaskFlags(std::string_view letters) {
  uint32_t flags = 0;
  for (char c : letters) {
    size_t i = kFlagLetters.find(c);
    if (i != std::string_view::npos) flags |= 1u << i;
  }
  return flags;
}

// The flags are taken in order of precedence: k alone decides if present, then M, L or U, and only
// then the class flags. Results come in ascending byte order of the character being examined.
std::string charMaskList(const CharTables& tb, uint32_t flags) {
  std::string out;
  if (flags & F_k) {
    if (!tb.keyTranslation.empty())
      for (int c = 1; c < 256; ++c)
        if (tb.keyTranslation[c]) {
          putEscaped(out, static_cast<unsigned char>(c));
          putEscaped(out, tb.keyTranslation[c]);
        }
    return out;
  }
  if (flags & (F_M | F_L | F_U)) {
    // M lists display and internal characters as alternating pairs, L only the display side and U
    // only the internal side. Characters that translate to themselves are left out.
    bool l = flags & (F_M | F_L), u = flags & (F_M | F_U);
    for (int c = 0; c < 256; ++c)
      if (tb.toInternal[c] != c) {
        if (l) putEscaped(out, static_cast<unsigned char>(c));
        if (u) putEscaped(out, tb.toInternal[c]);
      }
    return out;
  }
  uint8_t wmask = static_cast<uint8_t>(flags & F_WORD);
  if (flags & F_a) wmask |= WCLASS_LOWER;
  if (flags & F_A) wmask |= WCLASS_LOWER | WCLASS_HEX;
  uint8_t dmask = static_cast<uint8_t>((flags & F_DISP) >> 4);
  bool pairs = flags & (F_a | F_A);
  for (int c = 0; c < 256; ++c) {
    // Belonging to any one of the requested classes is enough.
    if (!(tb.displayClass[c] & dmask) && !(tb.wordClass[c] & wmask)) continue;
    // The partner is written first, so 'a' yields "Aa", the upper-then-lower order that
    // charMaskChange expects for the a flag.
    if (pairs && tb.caseFlip[c] != c) putEscaped(out, tb.caseFlip[c]);
    putEscaped(out, static_cast<unsigned char>(c));
  }
  return out;
}

// The k and M forms replace their whole table and ignore n. In the pair forms, an odd character
// left at the end is dropped.
void charMaskChange(CharTables& tb, uint32_t flags, int n, std::string_view raw) {
  std::string chars = unescape(raw);
  auto uc = [](char c) { return static_cast<unsigned char>(c); };
  if (flags & F_k) {
    if (chars.empty()) {
      tb.keyTranslation.clear();
      return;
    }
    // Zero means that a key has no translation, which is why charMaskList skips such entries.
    tb.keyTranslation.assign(256, 0);
    // The key side is stored under its internal character, so the translation in force at this
    // moment decides the index; the result side is stored as given.
    for (size_t i = 0; i + 1 < chars.size(); i += 2) tb.keyTranslation[tb.toInternal[uc(chars[i])]] = uc(chars[i + 1]);
    return;
  }
  if (flags & F_M) {
    // Starting from the identity mapping makes the new pairs replace earlier ones. It also
    // discards changed case pairs and upper-half classes, so those have to be set after M.
    tb.resetTranslation();
    for (size_t i = 0; i + 1 < chars.size(); i += 2) {
      tb.toInternal[uc(chars[i])] = uc(chars[i + 1]);
      tb.toDisplay[uc(chars[i + 1])] = uc(chars[i]);
    }
    return;
  }
  // From here on the characters index class tables, which use internal values. The M branch has to
  // return before this, as its pairs define the translation itself.
  for (char& c : chars) c = static_cast<char>(tb.toInternal[uc(c)]);
  uint8_t wbits = static_cast<uint8_t>(flags & F_WORD);
  uint8_t dbits = static_cast<uint8_t>((flags & F_DISP) >> 4);
  if (n < 0) {
    // Removing a clears both case bits but leaves caseFlip alone. toUpper and toLower then return
    // the character unchanged because they test the class bits first.
    if (flags & F_a) wbits |= WCLASS_LOWER | WCLASS_UPPER;
    for (char c : chars) {
      tb.wordClass[uc(c)] &= static_cast<uint8_t>(~wbits);
      tb.displayClass[uc(c)] &= static_cast<uint8_t>(~dbits);
    }
    return;
  }
  // Each pair is read as upper case, then lower case, and linked both ways, so that flipping twice
  // gives back the original character.
  if (flags & F_a)
    for (size_t i = 0; i + 1 < chars.size(); i += 2) {
      unsigned char up = uc(chars[i]), lo = uc(chars[i + 1]);
      tb.wordClass[up] |= WCLASS_UPPER;
      tb.wordClass[lo] |= WCLASS_LOWER;
      tb.caseFlip[up] = lo;
      tb.caseFlip[lo] = up;
    }
  // With a as the only flag both masks are 0, so this loop changes nothing; other flags given
  // alongside it apply to every character of the pairs.
  for (char c : chars) {
    tb.wordClass[uc(c)] |= wbits;
    tb.displayClass[uc(c)] |= dbits;
  }
}

}  // namespace jo
