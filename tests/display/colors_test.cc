// Colours and schemes.
#include <gtest/gtest.h>

#include "display/colors.hh"
#include "display/display_state.hh"
#include "display_fixture.hh"

namespace jo::test {
namespace {

TEST(Colors, NearestOfSixteenAndTies) {
  struct {
    int r, g, b, want;
  } cases[] = {{128, 128, 128, 8}, {0, 0, 100, 0}, {255, 255, 255, 15}, {0, 0, 230, 9}, {210, 0, 0, 4}};
  for (auto c : cases) EXPECT_EQ(nearestTextColor(c.r, c.g, c.b), c.want) << c.r << "," << c.g << "," << c.b;
  // Text-colour order differs from ANSI order: text blue is ANSI blue (4).
  EXPECT_EQ(vgaToAnsi(1), 4);
  // The pairs fit a swap of bits 1 and 4 with 2 and 8 kept: 14 is 8+4+2 and becomes 8+1+2, or 11.
  EXPECT_EQ(vgaToAnsi(4), 1);
  EXPECT_EQ(vgaToAnsi(14), 11);
}

TEST(Colors, AddColorAndSchemes) {
  if constexpr (!kHasCol) GTEST_SKIP();
  Screen s(6, 40);
  DisplayState& ds = s.ed().display;
  for (int i = 2; i <= 4; ++i) {
    // The answers must be queued before run() starts the command that reads them: first the colour
    // index, then red, green and blue.
    s.d.keys("\"" + std::to_string(i) + "\" return \"200\" return \"0\" return \"0\" return");
    ASSERT_EQ(s.run("add-color"), 1);
  }
  s.d.keys("\"255\" return \"1\" return \"1\" return \"1\" return");
  EXPECT_EQ(s.run("add-color"), 0);
  // The refused index 255 adds nothing, so the highest colour is still 4.
  ASSERT_EQ(ds.colors.size(), 5u);
  // Components far outside 0-255 count as the nearest end of the range.
  s.d.keys("\"4\" return \"-2147483648\" return \"99999999999\" return \"0x7fffffff\" return");
  ASSERT_EQ(s.run("add-color"), 1);
  // Red is raised to 0, green and blue are cut to 255; the text colour below is worked out from
  // these limited values.
  EXPECT_EQ(ds.colors[4].rgb, 0x00ffffu);
  EXPECT_EQ(ds.colors[4].vga, nearestTextColor(0, 255, 255));

  s.d.keys("\"5\" return");
  EXPECT_EQ(s.run("add-color-scheme", 1, 0), 1);  // copy scheme 0
  ASSERT_EQ(ds.schemes.size(), 6u);
  for (int i = 2; i <= 4; ++i) EXPECT_EQ(ds.schemes[i], ds.schemes[0]);

  s.d.keys("\"2\" return \"3\" return \"4\" return \"0\" return \"1\" return \"0\" return \"1\" return \"5\" return "
           "\"1\" return");
  // Colour 5 is one past the last defined colour, so the answer naming it fails the command.
  EXPECT_EQ(s.run("add-color-scheme"), 0);
  EXPECT_EQ(s.d.message(), "Invalid scheme entry");

  s.d.keys("\"2\" return \"3\" return \"4\" return \"0\" return \"1\" return \"0\" return \"1\" return \"0\" return "
           "\"1\" return \"8\" return");
  EXPECT_EQ(s.run("add-color-scheme"), 1);
  // The low byte is the foreground and the next the background, so answers 3 and 4 unreversed
  // would be 0x0403.
  EXPECT_EQ(ds.schemes[2][0], 0x0304u);  // reversed: foreground 4 on background 3
  EXPECT_EQ(ds.schemes[2][1], 0x0304u);  // the inverted entry keeps its own reverse flag
  s.d.keys("\"-1\" return");
  EXPECT_EQ(s.run("add-color-scheme"), 0);
  EXPECT_EQ(s.d.message(), "Invalid scheme index number");
  s.d.keys("\"1\" return");
  EXPECT_EQ(s.run("add-color-scheme", 1, 9), 0);
  EXPECT_EQ(s.d.message(), "Cannot duplicate undefined scheme 9.");

  // With six schemes, index 6 is the first bad one and gives back the fallback 16; the valid 5
  // gives 5 * 8 = 40.
  EXPECT_EQ(scheme_check(s.ed(), 6, 16), 16);
  EXPECT_EQ(s.d.message(), "[Invalid color-scheme index 6]");
  EXPECT_EQ(scheme_check(s.ed(), 5, 16), 40);
}

TEST(Colors, ReversedStartScheme) {
  EditorDriver d;
  ASSERT_TRUE(d.start({"-R"}));
  d.run();
  // The -R start is checked in the stored scheme, in a drawn cell and in the cursor colour.
  EXPECT_EQ(d.ed().display.schemes[0][0], 0x80001u);
  EXPECT_EQ(d.term().cells()[0][0].style.bg.ansi, 15);
  EXPECT_EQ(d.ed().display.cursorColor, 1);
}

}  // namespace
}  // namespace jo::test
