// A file name too long for the mode line is cut from its start; what the
// format puts after it stays, and the fill runs to the end of the row.
#include <gtest/gtest.h>

#include "display_fixture.hh"

namespace jo::test {
namespace {

TEST(ModeLineCut, LongFileNamesLoseTheirStart) {
  const struct {
    const char* file;
    const char* modeLine;
  } cases[] = {
      {"/a/b.txt", "|== jo = 1 notes (/a/b.txt) ==========="},
      {"/home/someone/projects/jotter/notes.txt", "|== jo = 1 notes ($s/jotter/notes.txt) "},
      {"/x/y", "|== jo = 1 notes (/x/y) ==============="},
  };
  for (const auto& c : cases) {
    Screen s(6, 40);
    s.d.press("C-x v \"$mode-line\" return \"%s%r%u jo - %l %b (%f) \" return");
    s.d.press("C-x v \"$buffer-bname\" return \"notes\" return");
    s.d.press(std::string("C-x v \"$buffer-fname\" return \"") + c.file + "\" return");
    EXPECT_EQ(s.row(4).substr(0, 39), c.modeLine) << c.file;
  }
}

}  // namespace
}  // namespace jo::test
