// Latin-1 for 0xA0-0xFF, the CP1252 glyphs for 0x80-0x9F, and the classic
// PC glyphs for the control bytes, so one byte is always one cell.
#include "platform/posix/char_map.hh"

#include <array>

namespace jo {
namespace {

// 0 marks a CP1252 hole: drawn as "?" and never typed.
constexpr uint16_t kHigh[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

constexpr uint16_t kLow[32] = {
    0x0020, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022, 0x25D8, 0x25CB, 0x25D9,
    0x2642, 0x2640, 0x266A, 0x266B, 0x263C, 0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7,
    0x25AC, 0x21A8, 0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC};

}  // namespace

uint32_t glyphOf(uint8_t b) {
  if (b < 0x20) return kLow[b];
  if (b == 0x7f) return 0x2302;
  if (b >= 0x80 && b < 0xa0) return kHigh[b - 0x80] ? kHigh[b - 0x80] : '?';
  return b;
}

int byteOfGlyph(uint32_t u) {
  // Only printable text maps back: the control pictures would make typed
  // symbols arrive as control keys.
  if ((u >= 0x20 && u < 0x7f) || (u >= 0xa0 && u <= 0xff)) return static_cast<int>(u);
  for (int i = 0; i < 32; ++i)
    if (kHigh[i] && kHigh[i] == u) return 0x80 + i;
  return -1;
}

void appendGlyph(std::string& out, uint8_t b, bool utf8) {
  if (b >= 0x20 && b < 0x7f) {
    out += static_cast<char>(b);
  } else if (utf8) {
    appendUtf8(out, glyphOf(b));
  } else {
    // An 8-bit terminal takes Latin-1 as is; control and C1 bytes would act.
    out += (b >= 0xa0) ? static_cast<char>(b) : '?';
  }
}

}  // namespace jo
