// The compiled regular expression: the pattern record, its nodes and the
// error codes, shared by the compiler and the matcher.
#pragma once

#include <array>
#include <bitset>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace jo {

struct CharTables;

enum RegexError : int {
  kRegexOkay = 0,
  kRegexUnknown = 1,
  kRegexTrailingBackslash = 2,
  kRegexOpenClass = 3,
  kRegexOpenGroup = 4,
  kRegexBadClass = 5,
  kRegexUnsupportedClass = 6,
  kRegexBadEscape = 7,
  kRegexUnmatchedClose = 8,
  kRegexBadInterval = 9,
  kRegexUndefinedBackref = 10,
  kRegexTooDeep = 11,
  kRegexNoMemory = 12,
};
// The message text of an error code ("[Regex Error: %s]" shows it).
const char* regexErrorText(int code);

enum class RxNode : uint8_t {
  Empty = 0,
  Group,
  Backref,
  Char,
  Pair,
  Set,
  Any,
  Letter,
  NotLetter,
  Digit,
  NotDigit,
  Hex,
  NotHex,
  Lower,
  NotLower,
  Alnum,
  NotAlnum,
  Space,
  NotSpace,
  Upper,
  NotUpper,
  Word,
  NotWord,
  BufStart,
  BufEnd,
  LineStart,
  LineEnd,
  WordStart,
  WordEnd,
  WordBound,
  NotWordBound,
};
inline constexpr bool isAnchor(RxNode t) { return t >= RxNode::BufStart; }

using CharSet = std::bitset<256>;

struct RegexNode {
  int32_t next = -1;  // next node of the sequence
  int32_t body = -1;  // a group's first alternative
  int32_t alt = -1;   // first node of the next alternative
  int32_t min = 1;
  int32_t max = 1;         // -1: unlimited
  uint8_t c1 = 0, c2 = 0;  // a character, a pair, or a group number
  int32_t set = -1;        // index into the record's sets
  int32_t wide = -1;       // a set's characters beyond ASCII in UTF-8 text: index into the record's wide sets
  RxNode type = RxNode::Empty;
};

// What a set holds beyond ASCII when the text is UTF-8. The byte set then
// holds ASCII and the bytes that stand alone (no valid sequence); a valid
// multi-byte character is looked up here.
struct WideSet {
  std::vector<std::pair<char32_t, char32_t>> ranges;  // sorted, disjoint
  std::vector<uint8_t> classes;                       // class escapes (RxNode values) and kWide* classes
  bool negate = false;
  char32_t literal = 0;  // not 0: the set is this one character as written
};
// Classes of bracket expressions that have no escape.
inline constexpr uint8_t kWidePrint = 200, kWideGraph = 201, kWideCntrl = 202;

inline constexpr uint8_t RXF_IGNORE_CASE = 0x01;
inline constexpr uint8_t RXF_COMPILED = 0x02;
inline constexpr uint8_t RXF_NO_FILTER = 0x04;
inline constexpr uint8_t RXF_ANCHORED = 0x08;
inline constexpr uint8_t RXF_BUF_END = 0x10;
inline constexpr uint8_t RXF_MASK_CHANGED = 0x20;
inline constexpr uint8_t RXF_TABLE_FIRST = 0x40;

// matchPattern flags.
inline constexpr int RXM_BACKWARD = 0x01;
inline constexpr int RXM_BUF_START = 0x02;
inline constexpr int RXM_BUF_END = 0x04;
inline constexpr int RXM_WHOLE = 0x08;

inline constexpr int kRegexMaxGroups = 9;
inline constexpr int kRegexMaxNesting = 19;

struct RegexPattern {
  std::string text;
  int32_t groups = 0;
  int32_t newlines = 0;
  uint8_t flags = 0;
  uint8_t wordMask = 0;                                // the word mask the first set was made with
  std::vector<std::pair<int32_t, int32_t>> positions;  // [0] the match, [n] group n
  std::vector<RegexNode> nodes;                        // recycled by each compile
  std::vector<CharSet> sets;
  std::vector<WideSet> wide;
  bool utf8 = false;  // compiled for UTF-8 text
  int32_t root = -1;
  CharSet first;
  bool hasBackrefs = false;
  // The characters every match begins with, when there is one alternative;
  // literalOnly: the pattern is just those characters.
  std::string prefix;
  bool literalOnly = false;
  // The pattern is a fixed run of bytes, each one of two (its two cases):
  // literal holds the first of each, literalCase the second. Empty otherwise.
  std::string literal, literalCase;
  bool literalFolds = false;  // literalCase differs from literal
  // The last match gave up (result -1) because it took too many steps.
  bool tooComplex = false;

  bool compiled() const { return flags & RXF_COMPILED; }
  void drop() {
    flags = 0;
    text.clear();
  }
};

// What matching reads from the editor: the tables, the word mask, and a way
// to notice the abort key during long matches.
struct RegexEnv {
  const CharTables* tables = nullptr;
  uint8_t wordMask = 7;
  // The text is UTF-8: "." and sets match whole characters, and a match
  // starts only where a character does.
  bool utf8 = false;
  bool (*pollAbort)(void* ctx) = nullptr;
  void* ctx = nullptr;
  // Steps at one start position before dead states are remembered; short
  // matches never pay for the remembering.
  long memoAfterSteps = 2000;
};

// 0 on success, else an error code. The same text, case setting and
// encoding is not compiled again.
int compilePattern(RegexPattern& rp, std::string_view text, bool ignoreCase, const RegexEnv& env);
// 1 when a match starts between from and to (inclusive), 0 when none does,
// -1 when the abort key stopped it or it grew too complex (tooComplex). Positions are absolute offsets in text.
int matchPattern(RegexPattern& rp, const char* text, int length, int from, int to, int flags, const RegexEnv& env);

// The default tables, for callers outside the editor (tests, the fuzzer).
const CharTables& defaultCharTables();

}  // namespace jo
