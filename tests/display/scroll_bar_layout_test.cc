// Writing $scroll-bar lays every window of every frame out again.
#include <gtest/gtest.h>

#include "core/build_options.hh"
#include "core/editor.hh"
#include "core/editor_inl.hh"
#include "display_fixture.hh"

namespace jo::test {
namespace {

TEST(ScrollBarLayout, WritingTheVariableLaysOutEveryWindow) {
  if constexpr (!kHasFra) GTEST_SKIP();
  Screen s(12, 40);
  s.numbered(30);
  s.d.press("C-x 2 C-x 5 C-x 2");  // two frames of two windows each
  const struct {
    const char* value;
    int width;        // text columns of a full-width window
    const char* bar;  // what the bar column(s) show on the first text row
  } cases[] = {
      {"0", 40, ""},
      {"447", 38, "=="},  // 0x1BF: two columns, thumb, arrows, corner
      {"446", 39, "="},
  };
  for (const auto& c : cases) {
    s.d.press(std::string("C-x v \"$scroll-bar\" return \"") + c.value + "\" return");
    int windows = 0;
    forEachWindow(s.ed(), [&](Window& w) {
      ++windows;
      EXPECT_EQ(w.width, c.width) << c.value;
    });
    EXPECT_EQ(windows, 4);
    std::string top = s.row(0);
    top.resize(40, ' ');
    EXPECT_EQ(top.substr(c.width), c.bar) << c.value << "\n" << s.text();
    EXPECT_EQ(top.substr(0, 7), "line 1 ") << c.value;
  }
}

}  // namespace
}  // namespace jo::test
