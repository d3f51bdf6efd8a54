// Next-line lists: stepping through compiler and grep output to the places
// its lines name, with the shipped definitions and with a user's own.
#include <gtest/gtest.h>

#include "core/build_options.hh"
#include "macro/variables.hh"
#include "process/process_fixture.hh"

namespace jo::test {
namespace {

class NextLineTest : public ProcessTest {
 protected:
  void SetUp() override {
    if constexpr (!kHasNex) GTEST_SKIP() << "the reduced build has no next-line lists";
    ProcessTest::SetUp();
    put(path("a.c"), "int main(void)\n{\n  return x;\n}\n");
    put(path("b.txt"), "one\ntwo\nthree\nfour\n");
  }
  void step() { run("get-next-line", {}); }
  std::string where() {
    Window* w = ed().curWindow();
    return std::string(w->buffer->name) + ":" + std::to_string(w->dotLineNo + 1);
  }
};

TEST_F(NextLineTest, TheShippedListsStepThroughARealCompilersErrors) {
  run("execute-file", {std::string(JO_SOURCE_DIR) + "/macros/jonext.jmf"});
  run("pipe-shell-command", {"grep -n o b.txt /dev/null; gcc -c -o /dev/null a.c"});
  std::vector<std::string> seen;
  for (int i = 0; i < 4; ++i) {
    step();
    seen.push_back(where());
  }
  // grep's lines (standard output comes first), then gcc's error on line 3
  // once: its note on the same line is skipped.
  EXPECT_EQ(seen, (std::vector<std::string>{"b.txt:1", "b.txt:2", "b.txt:4", "a.c:3"}));
  step();
  EXPECT_EQ(d.message(), "[No more lines found]");
  EXPECT_EQ(d.status(), 0);
}

TEST_F(NextLineTest, LaterPatternsComeFirstAndLineOnlyLinesKeepTheFile) {
  setVariable(ed(), "$file-template", "[a-z.]+");
  setVariable(ed(), "$line-template", "[0-9]+");
  run("add-next-line", {"*command*", "%f:%l:"}, "C-u 1");
  run("add-next-line", {"*command*", "warning"}, "C-u - 1");
  run("add-next-line", {"*command*", " *%l:"}, "C-u 1");
  run("pipe-shell-command", {"printf 'warning:1: skipped\\nb.txt:2: two\\n  4: four\\na.c:3: x\\n'"});
  step();
  EXPECT_EQ(where(), "b.txt:2");
  EXPECT_EQ(d.message(), "File " + path("b.txt") + ", line 2");
  step();
  EXPECT_EQ(where(), "b.txt:4");
  step();
  EXPECT_EQ(where(), "a.c:3");
  step();
  EXPECT_EQ(d.message(), "[No more lines found]");
  // From the end of the list it starts again at the top.
  ASSERT_EQ(ed().curBuffer()->name, "*command*");
  d.press("esc >");
  step();
  EXPECT_EQ(where(), "b.txt:2");
}

TEST_F(NextLineTest, WhatIsMissingIsSaid) {
  step();
  EXPECT_EQ(d.message(), "[No next buffer found]");
  run("pipe-shell-command", {"echo 9:x"});
  run("add-next-line", {"*command*", "x"}, "C-u 1");
  run("add-next-line", {"*command*"}, "C-u 0");
  step();
  EXPECT_EQ(d.message(), "[No lines for next buffer *command*]");
  setVariable(ed(), "$line-template", "[0-9]+");
  run("add-next-line", {"*command*", "%l:"}, "C-u 1");
  step();
  EXPECT_EQ(d.message(), "[No File name]");
}

}  // namespace
}  // namespace jo::test
