/*
 * Maps letters beyond ASCII to their other case and classifies them, using small tables of ranges
 * instead of a full Unicode table. Single pairs are looked up first, then blocks where the cases
 * alternate, then blocks where they lie a fixed distance apart. codePointCase builds on
 * codePointCasePartner and adds the letters that have a case but no partner. All of it is
 * stateless, and ASCII is left to the caller.
 */
#include "search/code_point_case.hh"

#include <utility>

namespace jo {

namespace {

// A block of letters whose cases alternate: upper at even (or odd) code points.
struct Alternating {
  char32_t first, last;
  bool upperEven;
};
constexpr Alternating kAlternating[] = {
    {0x0100, 0x0137, true}, {0x0139, 0x0148, false}, {0x014a, 0x0177, true},  {0x0179, 0x017e, false},
    {0x0460, 0x0481, true}, {0x048a, 0x04bf, true},  {0x04c1, 0x04ce, false}, {0x04d0, 0x04ff, true},
    {0x1e00, 0x1e95, true}, {0x1ea0, 0x1eff, true},
};

// A block of upper-case letters whose lower-case partners lie `delta` above.
struct Shifted {
  char32_t first, last;
  char32_t delta;
};
constexpr Shifted kShifted[] = {
    {0x00c0, 0x00de, 0x20}, {0x0391, 0x03a9, 0x20}, {0x0388, 0x038a, 0x25}, {0x038e, 0x038f, 0x3f},
    {0x0410, 0x042f, 0x20}, {0x0400, 0x040f, 0x50}, {0x0531, 0x0556, 0x30}, {0xff21, 0xff3a, 0x20},
};

// Letters that pair outside the blocks: {upper, lower}.
constexpr char32_t kPairs[][2] = {{0x0178, 0x00ff}, {0x0386, 0x03ac}, {0x038c, 0x03cc}, {0x04c0, 0x04cf}};
// Lower-case letters without a partner of their own case mapping.
constexpr char32_t kLoneLower[] = {0x00df, 0x0138, 0x0149, 0x017f};

// Code points inside the shifted ranges that are not letters with a case: the multiplication and
// division signs, which would otherwise pair with each other, and an unassigned Greek position.
bool excluded(char32_t cp) { return cp == 0x00d7 || cp == 0x00f7 || cp == 0x03a2; }

}  // namespace

char32_t codePointCasePartner(char32_t cp) {
  // One-way: the capital sigma's own partner is 0x03c3. It has to come before the shifted blocks,
  // where subtracting 0x20 would give the unassigned 0x03a2.
  if (cp == 0x03c2) return 0x03a3;  // the final sigma
  if (cp < 0x80 || excluded(cp)) return cp;
  for (const auto& p : kPairs) {
    if (cp == p[0]) return p[1];
    if (cp == p[1]) return p[0];
  }
  for (const Alternating& a : kAlternating)
    if (cp >= a.first && cp <= a.last) {
      // Even 0x0100 is upper where upperEven holds and gives 0x0101; odd 0x0139 is upper where it
      // does not and gives 0x013a.
      bool upper = ((cp & 1) == 0) == a.upperEven;
      return upper ? cp + 1 : cp - 1;
    }
  for (const Shifted& s : kShifted) {
    if (cp >= s.first && cp <= s.last) return cp + s.delta;
    if (cp >= s.first + s.delta && cp <= s.last + s.delta) return cp - s.delta;
  }
  return cp;
}

LetterCase codePointCase(char32_t cp) {
  if (cp < 0x80) return LetterCase::None;
  // Tested first, because these letters are their own partner and would come out as None below.
  for (char32_t c : kLoneLower)
    if (cp == c) return LetterCase::Lower;
  if (cp == 0x03c2) return LetterCase::Lower;
  char32_t other = codePointCasePartner(cp);
  if (other == cp) return LetterCase::None;
  // Pairs are decided by column, as the upper-case letter may have the higher number: 0x0178 is
  // the capital of 0x00ff.
  for (const auto& p : kPairs)
    if (cp == p[0] || cp == p[1]) return cp == p[0] ? LetterCase::Upper : LetterCase::Lower;
  for (const Alternating& a : kAlternating)
    if (cp >= a.first && cp <= a.last) return ((cp & 1) == 0) == a.upperEven ? LetterCase::Upper : LetterCase::Lower;
  // Only shifted letters and their partners get here, and there the capital has the lower number.
  return other > cp ? LetterCase::Upper : LetterCase::Lower;
}

bool uncasedWordChar(char32_t cp) {
  static constexpr std::pair<char32_t, char32_t> kBlocks[] = {
      {0x0300, 0x036f}, {0x0483, 0x0489},   {0x0591, 0x05c7}, {0x05d0, 0x05ea}, {0x0610, 0x061a}, {0x0620, 0x065f},
      {0x066e, 0x06d3}, {0x0900, 0x0963},   {0x0971, 0x0dff}, {0x0e01, 0x0e3a}, {0x0e40, 0x0e4e}, {0x1100, 0x11ff},
      {0x1ab0, 0x1aff}, {0x1dc0, 0x1dff},   {0x20d0, 0x20ff}, {0x3041, 0x3096}, {0x3099, 0x309f}, {0x30a1, 0x30fa},
      {0x30fc, 0x30ff}, {0x3400, 0x4dbf},   {0x4e00, 0x9fff}, {0xac00, 0xd7a3}, {0xf900, 0xfaff}, {0xfe20, 0xfe2f},
      {0xff66, 0xff9f}, {0x20000, 0x2fa1f},
  };
  for (auto [lo, hi] : kBlocks)
    if (cp >= lo && cp <= hi) return true;
  return false;
}

}  // namespace jo
