// Electric typing with an electric C-style indentation table.
#include <gtest/gtest.h>

#include <string>

#include "hilight_screen.hh"

namespace jo::test {
namespace {

TEST(Electric, ClosingBraceAndHashMoveTheirLine) {
  if constexpr (!kHasHil) GTEST_SKIP();
  struct {
    const char* flags;  // of indentation table 1
    const char* before;
    const char* typed;
    const char* after;
  } cases[] = {
      // "}" lines up with the line of its "{"; the dot stays after it.
      {"0x0c", "  if (a) {\n    b;\n      {|}", "}", "  if (a) {\n    b;\n  }{|}"},
      {"0x0c", "f() {\n\tx;\n\t{|}", "}", "f() {\n\tx;\n}{|}"},
      // A "#" typed first on an indented line goes to column 0.
      {"0x0c", "int a;\n    {|}", "#", "int a;\n#{|}"},
      // After other text, or without the electric flag, nothing moves.
      {"0x0c", "  {\n    x {|}", "}", "  {\n    x }{|}"},
      {"0x04", "  {\n      {|}", "}", "  {\n      }{|}"},
      // With no "{" above it a "}" goes to column 0.
      {"0x0c", "    {|}", "}", "}{|}"},
  };
  for (const auto& c : cases) {
    HlScreen s;
    ASSERT_EQ(s.macro(std::string("0 indent 1 ") + c.flags + "\nset-variable $buffer-indent 1"), 1);
    s.d.setText(c.before);
    s.d.press(std::string("\"") + c.typed + "\"");
    EXPECT_EQ(s.d.markedText(), c.after) << c.before;
  }
}

TEST(Electric, NewCommentMovesToTheCommentColumn) {
  if constexpr (!kHasHil) GTEST_SKIP();
  // Indent width 4; m given by "indent 1 m".
  struct {
    const char* m;
    const char* before;
    const char* typed;
    const char* after;
  } cases[] = {
      // Before column m: out to m, for "/*" and for "//".
      {"20", "x = 1; /{|}", "*", "x = 1;              /*{|}"},
      {"20", "x = 1; /{|}", "/", "x = 1;              //{|}"},
      // Past m: on to the next indent stop; on one already: stays.
      {"4", "x = 1; /{|}", "*", "x = 1;  /*{|}"},
      {"4", "abcdefgh/{|}", "*", "abcdefgh/*{|}"},
      // Left alone: m negative (the default), text after the comment, a
      // comment that begins its line, a "///", a "*" after a "*".
      {"", "x = 1; /{|}", "*", "x = 1; /*{|}"},
      {"20", "x = 1; /{|} y", "*", "x = 1; /*{|} y"},
      {"20", "    /{|}", "*", "    /*{|}"},
      {"20", "x //{|}", "/", "x ///{|}"},
      {"20", "x *{|}", "*", "x **{|}"},
  };
  for (const auto& c : cases) {
    HlScreen s;
    std::string m = *c.m ? std::string("\nindent 1 \"m\" \"") + c.m + "\"" : "";
    ASSERT_EQ(s.macro("0 indent 1 0x0c" + m + "\nset-variable $buffer-indent 1\nset-variable $buffer-indent-width 4"),
              1);
    s.d.setText(c.before);
    s.d.press(std::string("\"") + c.typed + "\"");
    EXPECT_EQ(s.d.markedText(), c.after) << c.m << " " << c.before;
  }
}

}  // namespace
}  // namespace jo::test
