/*
 * Builds and queries the part of a regex set that lies beyond ASCII. Ranges are first appended in
 * whatever order they come, case folding appends more, and finishing sorts and merges them;
 * matching relies on that last step, since it searches the ranges by halves. Classes stay
 * unexpanded and are tested one by one for each character. A set can also be reduced to the lead
 * bytes its characters may begin with.
 */
#include "search/regex_wide.hh"

#include <algorithm>

#include "core/char_tables.hh"
#include "search/code_point_case.hh"

namespace jo {

namespace {

unsigned char leadByte(char32_t cp) {
  if (cp < 0x80) return static_cast<unsigned char>(cp);
  if (cp < 0x800) return static_cast<unsigned char>(0xc0 | cp >> 6);
  if (cp < 0x10000) return static_cast<unsigned char>(0xe0 | cp >> 12);
  return static_cast<unsigned char>(0xf0 | cp >> 18);
}

bool wideSpace(char32_t cp) {
  return cp == 0x85 || cp == 0xa0 || cp == 0x1680 || (cp >= 0x2000 && cp <= 0x200a) || cp == 0x2028 || cp == 0x2029 ||
         cp == 0x202f || cp == 0x205f || cp == 0x3000;
}

// The letters with a case partner lie in these blocks.
constexpr std::pair<char32_t, char32_t> kCasedBlocks[] = {{0x00c0, 0x058f}, {0x1e00, 0x1eff}, {0xff21, 0xff5a}};

}  // namespace

void addWideRange(WideSet& ws, char32_t lo, char32_t hi) { ws.ranges.emplace_back(lo, hi); }

// Must run before finishWideSet, because the partners are appended out of order. They are gathered
// apart since growing ws.ranges inside the loop would invalidate its iterators.
void foldWideCase(WideSet& ws) {
  std::vector<std::pair<char32_t, char32_t>> partners;
  for (auto [lo, hi] : ws.ranges)
    for (auto [blo, bhi] : kCasedBlocks)
      for (char32_t cp = std::max(lo, blo); cp <= std::min(hi, bhi); ++cp) {
        char32_t other = codePointCasePartner(cp);
        if (other != cp) partners.emplace_back(other, other);
      }
  ws.ranges.insert(ws.ranges.end(), partners.begin(), partners.end());
}

void finishWideSet(WideSet& ws) {
  auto& r = ws.ranges;
  std::sort(r.begin(), r.end());
  size_t out = 0;
  for (size_t i = 0; i < r.size(); ++i) {
    // The + 1 also joins ranges that merely touch: e0-e5 and e6-ef become e0-ef.
    if (out > 0 && r[i].first <= r[out - 1].second + 1) {
      // The maximum keeps a range nested in the previous one from shortening it.
      r[out - 1].second = std::max(r[out - 1].second, r[i].second);
      continue;
    }
    r[out++] = r[i];
  }
  r.resize(out);
}

bool wideClassMatch(uint8_t cls, char32_t cp, uint8_t wordMask) {
  LetterCase lc = codePointCase(cp);
  bool lower = lc == LetterCase::Lower, upper = lc == LetterCase::Upper, uncased = uncasedWordChar(cp);
  bool letter = lower || upper || uncased;
  // A character without case is a word character whenever letters are.
  bool word = ((wordMask & WCLASS_LOWER) && lower) || ((wordMask & WCLASS_UPPER) && upper) ||
              ((wordMask & (WCLASS_LOWER | WCLASS_UPPER)) && uncased);
  switch (cls) {
    case kWidePrint:
      return cp >= 0xa0;
    case kWideGraph:
      return cp >= 0xa0 && !wideSpace(cp);
    case kWideCntrl:
      // With cp at or above 0x80, this leaves 0x80 to 0x9f.
      return cp < 0xa0;
    default:
      break;
  }
  switch (static_cast<RxNode>(cls)) {
    case RxNode::Letter:
    case RxNode::Alnum:
      return letter;
    case RxNode::NotLetter:
    case RxNode::NotAlnum:
      return !letter;
    case RxNode::Digit:
    case RxNode::Hex:
      return false;
    case RxNode::NotDigit:
    case RxNode::NotHex:
      return true;
    case RxNode::Lower:
      return lower;
    case RxNode::NotLower:
      return !lower;
    case RxNode::Upper:
      return upper;
    case RxNode::NotUpper:
      return !upper;
    case RxNode::Space:
      return wideSpace(cp);
    case RxNode::NotSpace:
      return !wideSpace(cp);
    case RxNode::Word:
      return word;
    case RxNode::NotWord:
      return !word;
    default:
      return false;
  }
}

bool wideSetMatch(const WideSet& ws, char32_t cp, uint8_t wordMask) {
  const auto& r = ws.ranges;
  // The large second value puts it past a range starting exactly at cp, so only the range before
  // it can hold cp.
  auto it = std::upper_bound(r.begin(), r.end(), std::make_pair(cp, char32_t{0x7fffffff}));
  bool in = it != r.begin() && std::prev(it)->second >= cp;
  for (size_t i = 0; !in && i < ws.classes.size(); ++i) in = wideClassMatch(ws.classes[i], cp, wordMask);
  return in != ws.negate;
}

void addWideLeads(const WideSet& ws, CharSet& first) {
  // Negation and classes are not enumerated, so every possible lead byte is admitted; too many is
  // harmless here, while a missing one would hide matches.
  if (ws.negate || !ws.classes.empty()) {
    for (int c = 0xc2; c <= 0xf4; ++c) first.set(c);
    return;
  }
  // Lead bytes never decrease as code points grow, so the two ends bound them: e9-3b1 gives c3 to
  // ce.
  for (auto [lo, hi] : ws.ranges)
    for (int c = leadByte(lo); c <= leadByte(hi); ++c) first.set(c);
}

void appendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
    return;
  }
  int len = cp < 0x800 ? 2 : cp < 0x10000 ? 3 : 4;
  out += static_cast<char>(leadByte(cp));
  // Six bits per byte, highest first: 20ac becomes e2 82 ac.
  for (int i = len - 2; i >= 0; --i) out += static_cast<char>(0x80 | ((cp >> (6 * i)) & 0x3f));
}

}  // namespace jo
