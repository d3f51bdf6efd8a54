// The indent command: indentation-rule tables, their rules and the
// parameters of C-style tables.
#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>

#include "core/argument_source.hh"
#include "core/commands.hh"
#include "core/editor.hh"
#include "display/message_line.hh"
#include "edit/rule_indent.hh"
#include "hilight/hilight_state.hh"
#include "hilight/hilight_table.hh"
#include "macro/macro_exec.hh"
#include "macro/variables.hh"

namespace jo {
namespace {

// Builds numbered tables of indentation rules and fills them from prompted answers. The numeric
// argument picks the action: 0 makes an empty table, 2 reports the table in force at the dot, and
// other values edit an existing table. The table's own flags then decide how the one-letter type
// is read, as a C-style parameter or as a token rule. Indentation answers are packed into single
// bytes, which go into the parameter array or into the token's scheme field. A rule is stored only
// after its last prompt, so a cancelled addition leaves the table as it was.
constexpr uint8_t IT_SELECTOR = 0x02;
constexpr uint8_t IT_C_STYLE = 0x04;
// A letter's position here is its index in cParams, so the order must not change: s is 0, b is 1
// and x is 4. The letter u is handled apart, as text.
constexpr char kCLetters[] = "sbecxwamu";
constexpr char kRuleLetters[] = "bcefinostuvwx";

// An indentation value: columns, or with "t" quarters of the indent width.
bool parseIndent(std::string_view s, uint8_t& out) {
  // The byte holds the size in its low six bits, 0x40 for a minus sign and 0x80 for quarters of
  // the indent width. An empty answer is refused.
  if (s.empty()) return false;
  bool neg = false;
  size_t i = 0;
  if (s[0] == '+' || s[0] == '-') neg = s[i++] == '-';
  if (s.back() != 't') {
    // Columns are capped at 63, the most six bits hold. An answer of -4 gives 0x44.
    long v = parseMacroInt(s.substr(i));
    out = static_cast<uint8_t>(std::min<long>(v, 63) | (neg ? 0x40 : 0));
    return true;
  }
  std::string_view body = s.substr(i, s.size() - i - 1);
  // A bare "t" means one whole width, which is 4 quarters or 0x84.
  long a = 1, b = 1;
  if (!body.empty()) {
    size_t slash = body.find('/');
    a = parseMacroInt(body.substr(0, slash));
    // The lower bound of 1 keeps a zero divisor out of the division below.
    if (slash != std::string_view::npos) b = std::max<long>(1, parseMacroInt(body.substr(slash + 1)));
  }
  // For "-3/2t" this is 3 * 4 / 2 = 6 quarters, and the byte becomes 0xC6. Multiplying first keeps
  // fractions that dividing first would lose.
  long quarters = std::clamp<long>(a * 4 / b, 0, 63);
  out = static_cast<uint8_t>(0x80 | quarters | (neg ? 0x40 : 0));
  return true;
}

int defineTable(Editor& ed) {
  int no, flags, lines = 0, sel = 0;
  if (!fetchNumberArgument(ed, "Ind no", no) || no < 1 || no > 255) return 0;
  if (!fetchNumberArgument(ed, "Flags", flags)) return 0;
  // C-style tables are not asked for a line count and keep 0.
  if (!(flags & IT_C_STYLE) && !fetchNumberArgument(ed, "Lines", lines)) return 0;
  if (flags & IT_SELECTOR) {
    if (!fetchNumberArgument(ed, "Ind no", sel) || sel < 1 || sel > 255 || !ed.hilight.indentTables[sel]) return 0;
  }
  auto t = std::make_unique<HilightTable>();
  t->flags = static_cast<uint8_t>(flags);
  t->lines = static_cast<uint8_t>(std::clamp(lines, 0, 255));
  t->selector = static_cast<uint8_t>(sel);
  // A table already under this number is destroyed with its rules.
  ed.hilight.indentTables[no] = std::move(t);
  return 1;
}

int cStyleParameter(Editor& ed, HilightTable& T, char letter) {
  std::string a;
  if (letter == 'u') {
    // An empty answer is accepted and clears the text, whereas the other parameters need a value.
    if (fetchArgument(ed, "Com Cont", 0, a, 1024) < 0) return 0;
    T.commentCont = a;
    return 1;
  }
  if (fetchArgument(ed, "Indent", 0, a, 1024) < 0) return 0;
  uint8_t v;
  if (!parseIndent(a, v)) return 0;
  T.cParams[std::strchr(kCLetters, letter) - kCLetters] = v;
  return 1;
}

int rule(Editor& ed, HilightTable& T, char letter, bool remove) {
  HilightToken tok;
  const char lower = static_cast<char>(std::tolower(static_cast<unsigned char>(letter)));
  if (!std::strchr(kRuleLetters, lower)) return 0;
  // A capital letter names the same rule as its small one, with the word flag added.
  if (letter != lower) tok.type |= TOK_WORD;
  if (fetchArgument(ed, "Token", 0, tok.source, 1024) < 0) return 0;
  if (remove) {
    T.remove(tok.source, tok.type);
    // A b rule is stored as two tokens, so removing it asks for the closing one as well.
    if (lower == 'b') {
      std::string close;
      if (fetchArgument(ed, "Close", 0, close, 1024) < 0) return 0;
      T.remove(close, 0);
    }
    return 1;
  }
  std::string err;
  if (!compilePattern(tok.source, T.foldCase(), tok.pattern, err)) return mlWriteText(ed, ML_ERROR, err);
  // Each letter in kRuleLetters has a row here. A letter added there needs a row too, because the
  // result of the search is used without a test. The codes leave the low byte zero for an
  // indentation value.
  static const struct {
    char letter;
    uint16_t code;
    uint16_t type;
  } kTypes[] = {{'b', 0x1000, 0},           {'c', 0x0C00, 0},
                {'e', 0x2000, TOK_BRACKET}, {'f', 0x0400, TOK_FIRST_NONBLANK | TOK_TO_EOL},
                {'i', 0x2800, TOK_TO_EOL},  {'n', 0x0600, 0},
                {'o', 0x0700, 0},           {'s', 0x0500, 0},
                {'t', 0x4000, 0},           {'u', 0x8000, 0},
                {'v', 0x8000, TOK_BRANCH},  {'w', 0x0700, TOK_BRANCH},
                {'x', 0x0600, TOK_BRANCH}};
  const auto* k = std::find_if(std::begin(kTypes), std::end(kTypes), [&](const auto& e) { return e.letter == lower; });
  tok.type |= k->type;
  tok.scheme = k->code;
  std::string a;
  uint8_t v = 0;
  auto askValue = [&](const char* prompt, uint8_t& out) {
    return fetchArgument(ed, prompt, 0, a, 1024) >= 0 && parseIndent(a, out);
  };
  if (std::strchr("cfnosxw", lower)) {
    if (!askValue("Indent", v)) return 0;
    // With c and an answer of 4 the scheme becomes 0x0C04.
    tok.scheme = static_cast<uint16_t>(tok.scheme | v);
  }
  if (lower == 'u' || lower == 'v') {
    uint8_t cur, next;
    if (!askValue("Current Indent", cur) || !askValue("Next Indent", next)) return 0;
    // Two values must share one 16-bit field, leaving five bits for each size, so 32 and above are
    // refused.
    if ((cur & 0x20) || (next & 0x20)) return 0;
    // Moves the sign and unit bits down by one, giving a seven-bit value that stays clear of
    // 0x8000 when shifted up. Current "4" and next "-t" are 0x04 and 0xC4, packed as 0x04 and
    // 0x64, so the scheme is 0x8464.
    auto pack = [](uint8_t x) { return static_cast<uint16_t>((x & 0x1f) | ((x & 0xc0) >> 1)); };
    tok.scheme = static_cast<uint16_t>(0x8000 | pack(cur) << 8 | pack(next));
  }
  if (lower == 'b' || lower == 'e') {
    if (fetchArgument(ed, "Close", 0, tok.closeSource, 1024) < 0) return 0;
    if (!compilePattern(tok.closeSource, T.foldCase(), tok.close, err)) return mlWriteText(ed, ML_ERROR, err);
  }
  if (lower == 'e') {
    std::string ig;
    if (fetchArgument(ed, "Ignore", 0, ig, 1024) < 0) return 0;
    tok.ignore = ig.empty() ? -1 : static_cast<unsigned char>(ig[0]);
  }
  if (lower == 't' || lower == 'v' || lower == 'w' || lower == 'x') {
    int h;
    if (!fetchNumberArgument(ed, "Ind No", h) || h < 0 || h > 255) return 0;
    tok.hilno = static_cast<uint8_t>(h);
  }
  if (lower == 'b') {
    // The closing token is a rule of its own.
    HilightToken closer;
    // The closer inherits the word flag, and its pattern is copied before tok is moved away below.
    closer.type = tok.type & TOK_WORD;
    closer.source = tok.closeSource;
    closer.pattern = tok.close;
    closer.scheme = 0x1800;
    T.put(std::move(tok));
    T.put(std::move(closer));
    return 1;
  }
  T.put(std::move(tok));
  return 1;
}

}  // namespace

namespace cmd {

int indent(Editor& ed, int, int n) {
  if (n == 0) return defineTable(ed);
  if (n == 2) {
    setVariable(ed, "$result", std::to_string(ruleTableAtDot(ed)));
    return 1;
  }
  int no;
  // The range test must come before the lookup, which uses the number as an index.
  if (!fetchNumberArgument(ed, "Ind no", no) || no < 1 || no > 255 || !ed.hilight.indentTables[no]) return 0;
  HilightTable& T = *ed.hilight.indentTables[no];
  std::string type;
  if (fetchArgument(ed, "Type: ", 0, type, 1024) < 0 || type.size() != 1) return 0;
  if (T.flags & IT_C_STYLE) {
    if (!std::strchr(kCLetters, type[0])) return 0;
    return cStyleParameter(ed, T, type[0]);
  }
  return rule(ed, T, type[0], n < 0);
}

}  // namespace cmd
}  // namespace jo
