// goto-matching-fence on brackets, quotes, comment delimiters and
// preprocessor conditionals, and the fence shown while typing a closer.
#include <gtest/gtest.h>

#include <string>

#include "hilight_screen.hh"

namespace jo::test {
namespace {

TEST(FenceMatch, GoesToTheMatchingFence) {
  if constexpr (!kHasFen) GTEST_SKIP();
  struct {
    bool cStyle;  // the buffer has a C-style indentation table
    const char* before;
    const char* after;
    int status;
  } cases[] = {
      // The inner pair of a call's second argument is passed over, both ways.
      {false, "f(a, g(b){|})\n", "f{|}(a, g(b))\n", 1},
      {false, "f{|}(a, g(b))\n", "f(a, g(b){|})\n", 1},
      {false, "{|}[x\n y\n]\n", "[x\n y\n{|}]\n", 1},
      // A "{" but no "(" at the same level: mismatched.
      {false, "x { a {|})\n", "x { a {|})\n", 0},
      {false, "x (a{|}\n", "x (a{|}\n", 0},
      // With C-style rules a "}" in a comment or a string does not count.
      {true, "{\n /* } */ s = \"}\";\n c = '}'; // }\n{|}}\n", "{|}{\n /* } */ s = \"}\";\n c = '}'; // }\n}\n", 1},
      {true, "{|}{ /* { */ \"{\" }\n", "{ /* { */ \"{\" {|}}\n", 1},
      // Plain text counts every bracket: the "}" in the comment takes the "{".
      {false, "{\n /* } */\n{|}}\n", "{\n /* } */\n{|}}\n", 0},
      // Quotes: forwards to the same quote, passing an escaped one.
      {false, "{|}\"a\\\"b\" c\n", "\"a\\\"b{|}\" c\n", 1},
      // Comment delimiters.
      {false, "{|}/* a\n b */\n", "/* a\n b {|}*/\n", 1},
      {false, "/* a\n b *{|}/\n", "{|}/* a\n b */\n", 1},
      // The else directive goes to the endif, over a nested conditional.
      {false, "#if A\n{|}#else\n#ifdef B\n#endif\n#endif\n", "#if A\n#else\n#ifdef B\n#endif\n{|}#endif\n", 1},
      {false, "#if A\n#ifdef B\n#endif\n{|}#endif\n", "{|}#if A\n#ifdef B\n#endif\n#endif\n", 1},
      {false, "{|}#define X\n", "{|}#define X\n", 0},
      // With C-style rules only the first branch of a conditional counts
      // forwards and only the last one backwards; directive lines are passed.
      {true, "f{|}(a,\n#if A\n  b)\n#else\n  c)\n#endif\n", "f(a,\n#if A\n  b{|})\n#else\n  c)\n#endif\n", 1},
      {true, "f{|}(a,\n#ifdef A\n  b)\n#elif B\n  c)\n#else\n  d)\n#endif\n  ;\n",
       "f(a,\n#ifdef A\n  b{|})\n#elif B\n  c)\n#else\n  d)\n#endif\n  ;\n", 1},
      {true, "{\n#if A\n  x = (\n#else\n  x = (\n#endif\n  1);\n{|}}\n",
       "{|}{\n#if A\n  x = (\n#else\n  x = (\n#endif\n  1);\n}\n", 1},
      {true, "f(\n#define Y )\n{|})\n", "f{|}(\n#define Y )\n)\n", 1},
      {false, "{\n#if A\n  x = (\n#else\n  x = (\n#endif\n  1);\n{|}}\n",
       "{\n#if A\n  x = (\n#else\n  x = (\n#endif\n  1);\n{|}}\n", 0},
      // No fence under the dot, or the line's end.
      {false, "a{|}b\n", "a{|}b\n", 0},
      {false, "(a){|}\n", "(a){|}\n", 0},
  };
  for (const auto& c : cases) {
    HlScreen s;
    if (c.cStyle) {
      ASSERT_EQ(s.macro("0 indent 1 4\nset-variable $buffer-indent 1"), 1);
    }
    s.d.setText(c.before);
    s.d.press("esc C-f");
    std::string want = c.after;
    want.pop_back();  // the text reads back without its last line end
    EXPECT_EQ(s.d.markedText(), want) << c.before;
    EXPECT_EQ(s.d.status(), c.status) << c.before;
  }
}

TEST(FenceMatch, DeepNestingStopsWithItsMessage) {
  if constexpr (!kHasFen) GTEST_SKIP();
  HlScreen s;
  s.d.setText("(" + std::string(299, ')') + "{|})\n");
  s.d.press("esc C-f");
  EXPECT_EQ(s.d.message(), "[Too many nested fences]");
  EXPECT_EQ(s.win().dotOffset, 300);
}

TEST(FenceMatch, TypingACloserShowsItsOpener) {
  if constexpr (!kHasFen) GTEST_SKIP();
  HlScreen s;
  ASSERT_EQ(s.macro("1 buffer-mode \"fence\"\nset-variable $pause-time 0"), 1);
  s.d.setText("if (a{|}\n");
  // The closer goes in; the dot is shown on "(" and comes back after ")".
  s.d.press("\")\"");
  EXPECT_EQ(s.d.markedText(), "if (a){|}");
  auto bellShown = [&] { return s.row(9).find("[BELL]") != std::string::npos; };
  EXPECT_FALSE(bellShown());
  // Without an opener nothing is shown; an electric table rings the bell.
  ASSERT_EQ(s.macro("0 indent 1 0x0c\nset-variable $buffer-indent 1"), 1);
  s.d.press("\")\"");
  EXPECT_EQ(s.d.markedText(), "if (a)){|}");
  EXPECT_TRUE(bellShown());
}

}  // namespace
}  // namespace jo::test
