// Indentation by rule tokens through the keys a user types: Return places
// the line it leaves when that line starts with a placing token, and always
// the new line (indent width 4).
#include <gtest/gtest.h>

#include <string>

#include "hilight_fixture.hh"
#include "hilight_screen.hh"
#include "macro/variables.hh"

namespace jo::test {
namespace {

// Table 2 with the given rules, selected for the buffer.
void useRules(HlScreen& s, const std::string& rules, const std::string& define = "0 indent 2 0 20") {
  ASSERT_EQ(s.macro(define + "\n" + rules +
                    "\nset-variable $buffer-indent 2\n"
                    "set-variable $buffer-indent-width 4"),
            1)
      << rules;
}

TEST(RuleIndent, ReturnPlacesLinesByTheirTokens) {
  if constexpr (!kHasHil) GTEST_SKIP();
  const std::string braces = "indent 2 \"n\" \"{\" \"t\"\nindent 2 \"o\" \"}\" \"-t\"";
  struct {
    const char* rules;
    const char* before;
    const char* after;
  } cases[] = {
      // One width deeper after "{"; a "}" line back at the level of its "{".
      {"", "f {{|}", "f {\n    {|}"},
      {"", "f {\n    x;\n    }{|}", "f {\n    x;\n}\n{|}"},
      {"", "    a {\n        b {{|}", "    a {\n        b {\n            {|}"},
      // Blank lines above are passed over.
      {"", "  x;\n\n\n{|}z", "  x;\n\n\n\n  {|}z"},
      // "}" after other text counts for the lines below.
      {"", "f {\n    x; }{|}", "f {\n    x; }\n{|}"},
      // A fixed token wins over what is above; lines below it skip it.
      {"indent 2 \"f\" \"#\" \"0\"", "f {\n    #if A{|}", "f {\n#if A\n    {|}"},
      // Inside an open bracket: the column after it; after it closes, the
      // level of the line that opened it.
      {"indent 2 \"b\" \"(\" \")\"", "  foo(a,{|}", "  foo(a,\n      {|}"},
      {"indent 2 \"b\" \"(\" \")\"", "  foo(a,\n      b){|}", "  foo(a,\n      b)\n  {|}"},
      {"indent 2 \"b\" \"(\" \")\"", "  foo(a, (b,\n          c),{|}", "  foo(a, (b,\n          c),\n      {|}"},
      // Excluded text and ignored rests do not count.
      {"indent 2 \"e\" \"\\\"\" \"\\\"\" \"\\\\\"", "x = \"{\";{|}", "x = \"{\";\n{|}"},
      {"indent 2 \"i\" \"//\"", "x; // {{|}", "x; // {\n{|}"},
      // A continuation: the next line in by c, the one after back at the
      // statement's first line.
      {"indent 2 \"c\" \"\\\\\\\\$\" \"t\"", "  a \\{|}", "  a \\\n      {|}"},
      {"indent 2 \"c\" \"\\\\\\\\$\" \"t\"", "  a \\\n      b \\\n      c{|}", "  a \\\n      b \\\n      c\n  {|}"},
      // s: its own line in by the value, the lines after it not.
      {"indent 2 \"s\" \"case\" \"-2\"", "    x;\n    case 1:{|}", "    x;\n  case 1:\n    {|}"},
      // u: one value for its line, another for the lines after it.
      {"indent 2 \"u\" \"else\" \"-t\" \"t\"", "f {\n    x;\n    else{|}", "f {\n    x;\nelse\n    {|}"},
      // A whole-word token does not match inside a word.
      {"indent 2 \"N\" \"do\" \"t\"", "undo{|}", "undo\n{|}"},
      {"indent 2 \"N\" \"do\" \"t\"", "do{|}", "do\n    {|}"},
  };
  for (const auto& c : cases) {
    HlScreen s;
    useRules(s, braces + "\n" + c.rules);
    s.d.setText(c.before);
    s.d.press("return");
    EXPECT_EQ(s.d.markedText(), c.after) << c.before;
  }
}

TEST(RuleIndent, LineWithoutPlacingTokenKeepsTheLevelTyped) {
  if constexpr (!kHasHil) GTEST_SKIP();
  HlScreen s;
  useRules(s, "indent 2 \"n\" \":$\" \"t\"");
  // The user took the line back a level by hand: Return keeps it there.
  s.d.setText("if a:\n    b\nc{|}");
  s.d.press("return");
  EXPECT_EQ(s.d.markedText(), "if a:\n    b\nc\n{|}");
}

TEST(RuleIndent, TabModeDecidesTheBlanks) {
  if constexpr (!kHasHil) GTEST_SKIP();
  for (bool tabMode : {false, true}) {
    HlScreen s;
    useRules(s, "indent 2 \"f\" \"x\" \"9\"\nset-variable $buffer-tab-width 8");
    ASSERT_EQ(s.macro(tabMode ? "1 buffer-mode \"tab\"" : "-1 buffer-mode \"tab\""), 1);
    s.d.setText("x{|}");
    s.d.press("return");
    EXPECT_EQ(s.d.markedText(), std::string(tabMode ? "         x" : "\t x") + "\n{|}") << tabMode;
  }
}

TEST(RuleIndent, SelectorPicksTheTableInForce) {
  if constexpr (!kHasHil) GTEST_SKIP();
  HlScreen s;
  // Table 3 indents by 2 after "{", table 4 by 8; "%%" lines in table 5 pick.
  ASSERT_EQ(s.macro("0 indent 3 0 20\nindent 3 \"n\" \"{\" \"2\"\n"
                    "0 indent 4 0 20\nindent 4 \"n\" \"{\" \"8\"\n"
                    "0 indent 5 0 10\nindent 5 \"t\" \"%%a\" 3\nindent 5 \"t\" \"%%b\" 4"),
            1);
  useRules(s, "", "0 indent 2 0x02 20 5");
  s.d.setText("%%b\nf {{|}");
  s.d.press("return");
  EXPECT_EQ(s.d.markedText(), "%%b\nf {\n        {|}");
  ASSERT_EQ(s.macro("2 indent"), 1);
  EXPECT_EQ(evaluateToken(s.ed(), "$result"), "4");
  s.d.setText("%%a\nf {{|}");
  s.d.press("return");
  EXPECT_EQ(s.d.markedText(), "%%a\nf {\n  {|}");
  ASSERT_EQ(s.macro("2 indent"), 1);
  EXPECT_EQ(evaluateToken(s.ed(), "$result"), "3");
}

}  // namespace
}  // namespace jo::test

namespace jo::test {
namespace {

// The shipped Python and YAML files: the new line keeps the block level,
// goes in after a line that opens a block and out after one that leaves it.
TEST(RuleIndent, PythonAndYamlKeepTheBlockLevel) {
  if constexpr (!kHasHil) GTEST_SKIP();
  struct {
    const char* file;
    const char* before;
    const char* typed;
    const char* after;
  } cases[] = {
      {"a.py", "def f(x):{|}", "return", "def f(x):\n    {|}"},
      {"a.py", "def f(x):\n    y = 1{|}", "return", "def f(x):\n    y = 1\n    {|}"},
      {"a.py", "def f(x):\n    if x:{|}", "return", "def f(x):\n    if x:\n        {|}"},
      {"a.py", "def f(x):\n    if x:\n        return 1{|}", "return",
       "def f(x):\n    if x:\n        return 1\n    {|}"},
      {"a.py", "x = f(a,{|}", "return", "x = f(a,\n      {|}"},
      {"a.py", "x = f(a,\n      b)\n{|}", "y", "x = f(a,\n      b)\ny{|}"},
      {"a.py", "s = \"a:\"{|}", "return", "s = \"a:\"\n{|}"},
      {"a.py", "if a:  # b:{|}", "return", "if a:  # b:\n{|}"},
      // A level the user took back by hand stays.
      {"a.py", "if a:\n    b\nc{|}", "return", "if a:\n    b\nc\n{|}"},
      {"a.yaml", "top:{|}", "return", "top:\n  {|}"},
      {"a.yaml", "top:\n  key: 1{|}", "return", "top:\n  key: 1\n  {|}"},
      {"a.yaml", "top:\n  text: |{|}", "return", "top:\n  text: |\n    {|}"},
  };
  for (const auto& c : cases) {
    HilightEditor h;
    h.open(c.file, "x\n");
    h.d.setText(c.before);
    h.d.press(c.typed);
    EXPECT_EQ(h.d.markedText(), c.after) << c.file << ": " << c.before;
    EXPECT_EQ(h.d.row(11).find('['), std::string::npos) << c.file;
  }
}

}  // namespace
}  // namespace jo::test

namespace jo::test {
namespace {

// With $system 0x1000 tab places the line by the rules wherever the dot is;
// with 0x200000 only at the line's start; otherwise it inserts a tab.
TEST(RuleIndent, TabIndentsByTheRulesWhenSystemSaysSo) {
  if constexpr (!kHasHil) GTEST_SKIP();
  struct {
    unsigned bits;
    const char* before;
    const char* after;
  } cases[] = {
      {0x1000, "f {\nx{|}y", "f {\n    x{|}y"},
      {0x200000, "f {\n{|}xy", "f {\n    {|}xy"},
      {0x200000, "f {\nx{|}y", "f {\nx\t{|}y"},
      {0, "f {\n{|}xy", "f {\n\t{|}xy"},
  };
  for (const auto& c : cases) {
    HlScreen s;
    ASSERT_EQ(s.macro("0 indent 2 0 20\nindent 2 \"n\" \"{\" \"t\"\nset-variable $buffer-indent 2\n"
                      "set-variable $buffer-indent-width 4\n-1 buffer-mode \"tab\""),
              1);
    const unsigned keep = s.ed().settings.system & ~0x201000u;
    ASSERT_EQ(s.macro("set-variable $system " + std::to_string(keep | c.bits)), 1);
    s.d.setText(c.before);
    s.d.press("tab");
    EXPECT_EQ(s.d.markedText(), c.after) << c.bits << " " << c.before;
  }
}

}  // namespace
}  // namespace jo::test

namespace jo::test {
namespace {

// Return on the end line past the last line of text (where the dot lands
// after moving down past a file's last newline) indents the line typed on.
TEST(RuleIndent, ReturnOnTheEndLineIndentsTheNewLine) {
  if constexpr (!kHasHil) GTEST_SKIP();
  struct {
    const char* rules;
    const char* before;
    const char* after;
  } cases[] = {
      {"0 indent 2 0 20\nindent 2 \"n\" \":$\" \"t\"\nset-variable $buffer-indent 2", "if a:\n{|}", "if a:\n\n    {|}"},
      {"0 indent 2 0x04\nset-variable $buffer-indent 2", "int f() {\n    x;\n{|}", "int f() {\n    x;\n\n    {|}"},
  };
  for (const auto& c : cases) {
    HlScreen s;
    ASSERT_EQ(s.macro(std::string(c.rules) + "\nset-variable $buffer-indent-width 4"), 1);
    s.d.setText(c.before);
    s.d.press("return");
    EXPECT_EQ(s.d.markedText(), c.after) << c.before;
    s.d.press("\"y\"");
    EXPECT_EQ(s.d.markedText(), std::string(c.after).replace(std::string(c.after).size() - 3, 3, "y{|}")) << c.before;
  }
}

}  // namespace
}  // namespace jo::test
