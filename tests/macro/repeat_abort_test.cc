// Commands that repeat their work a huge number of times: the abort key ends
// them, and a repetition that changes nothing ends them at once.
#include <gtest/gtest.h>

#include <chrono>

#include "core/editor.hh"
#include "macro/macro_exec.hh"
#include "macro/macro_state.hh"
#include "macro/variables.hh"
#include "support/editor_driver.hh"

namespace jo::test {
namespace {

double secondsFor(const std::function<void()>& run) {
  auto t0 = std::chrono::steady_clock::now();
  run();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

TEST(RepeatLoops, TheAbortKeyEndsAHugeCount) {
  struct Case {
    const char* setup;
    const char* line;
  };
  const Case cases[] = {
      {"", "2147483647 newline"},
      {"", "2147483647 insert-string \"x\\n\""},
      {"", "2147483647 insert-newline"},
      {"", "2147483647 execute-string \"ab\\n\""},
      {"insert-string \"ab\\n\"\nset-mark\nbeginning-of-buffer\ncopy-region", "2147483647 yank"},
  };
  for (const auto& c : cases) {
    EditorDriver d;
    ASSERT_TRUE(d.start());
    ASSERT_EQ(runMacroText(d.ed(), c.setup, "setup"), 1) << c.setup;
    // The key is typed while the command runs; the body's own poll is held
    // off so that the command's loop is what sees it.
    d.keys("C-g");
    d.ed().macro.pollCounter = 100;
    // Without a screen no redraw polls the keyboard on the loop's behalf.
    d.ed().start.piped = true;
    int r = 0;
    double secs = secondsFor([&] { r = runMacroText(d.ed(), c.line, "test"); });
    EXPECT_EQ(r, -1) << c.line;
    EXPECT_LT(d.ed().curBuffer()->lineCount, 100000) << c.line;
    EXPECT_LT(secs, 5.0) << c.line;
  }
}

TEST(RepeatLoops, NothingToRepeatEndsAtOnce) {
  const char* cases[] = {
      "2147483647 insert-string \"\"",
      "-2147483647 insert-string \"\"",
      "2147483647 execute-string \"\"",
      "set-mark\ncopy-region\n2147483647 yank",
      "2147483647 next-buffer",
  };
  for (const char* line : cases) {
    EditorDriver d;
    ASSERT_TRUE(d.start());
    double secs = secondsFor([&] { runMacroText(d.ed(), line, "test"); });
    EXPECT_LT(secs, 2.0) << line;
    EXPECT_EQ(d.ed().curBuffer()->lineCount, 0) << line;
  }
}

}  // namespace
}  // namespace jo::test
