// An editor on a small in-memory terminal for dialog tests: macro lines
// run, dialogs opened with keys typed ahead, mouse clicks.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "core/options.hh"
#include "display/display_fixture.hh"
#include "macro/macro_exec.hh"
#include "macro/variables.hh"
#include "platform/platform.hh"

namespace jo::test {

class OsdTest : public ::testing::Test {
 protected:
  explicit OsdTest(int rows = 12, int cols = 40) : s(rows, cols) {}
  Screen s;
  void SetUp() override {
    if constexpr (!kHasOsd) GTEST_SKIP() << "the reduced build has no dialogs";
    s.numbered(s.ed().curFrame->lastRow - 2);
    s.update();
    setVariable(s.ed(), "%got", "none");
  }
  int run(const std::string& lines) { return runMacroText(s.ed(), lines, "test"); }
  std::string lastMessage() {
    const auto& log = s.ed().display.messageLog;
    return log.empty() ? "" : log.back();
  }
  std::string var(const char* name) { return evaluateToken(s.ed(), name); }
  // Opens dialog n with the keys typed; the screen stays as the dialog left it.
  int open(int n, const std::string& keys) {
    s.d.keys(keys);
    return s.run("osd", 1, n);
  }
  void mouse(int x, int y, MouseAction a) {
    InputEvent ev;
    ev.kind = InputEvent::Kind::Mouse;
    ev.x = x, ev.y = y, ev.action = a, ev.button = 1;
    s.d.term().pushEvent(ev);
  }
  void click(int x, int y) {
    mouse(x, y, MouseAction::Press);
    mouse(x, y, MouseAction::Release);
  }
};

}  // namespace jo::test
