// The about command's buffer.
#include <gtest/gtest.h>

#include "core/build_options.hh"
#include "core/loop.hh"
#include "support/editor_driver.hh"

namespace jo::test {
namespace {

// Runs the about command on a two-line buffer and checks the report it leaves in the current
// buffer: modes, heading, counts, line widths and dot position. The counts describe the buffer
// that was current before the command ran.
TEST(About, ShowsVersionStatusAndModesReadOnly) {
  EditorDriver d;
  ASSERT_TRUE(d.start());
  d.setText("one\ntw{|}o\n");
  int id = d.ed().commands.find("about");
  ASSERT_EQ(executeCommand(d.ed(), id, 0, 1), 1);
  Buffer* bp = d.ed().curBuffer();
  EXPECT_EQ(bp->name, "*about*");
  EXPECT_TRUE(bp->hasMode(Mode::View));
  EXPECT_FALSE(bp->hasMode(Mode::Edit));
  std::string t = d.text();
  EXPECT_EQ(t.substr(0, t.find('\n')), std::string(kReducedBuild ? "Kubit" : "Jotter") + " 06 - Date 2006/09/09 - linux");
  EXPECT_NE(t.find("\n\nGlobal Status:\n  # buffers : 2\n  Modes on  : auto"), std::string::npos) << t;
  EXPECT_NE(t.find("  Buffer    : *scratch*\n  File name : \n"), std::string::npos) << t;
  EXPECT_NE(t.find("  Lines     : Total      2, Current      2\n"), std::string::npos) << t;
  EXPECT_NE(t.find("  Characters: Total      8, Current      6\n"), std::string::npos) << t;
  // Mode blocks wrap before 78 columns with a 13-space indent.
  size_t start = 0;
  while (start < t.size()) {
    size_t nl = t.find('\n', start);
    // A last line without a newline is measured too, and start then passes the end and stops the
    // loop.
    if (nl == std::string::npos) nl = t.size();
    EXPECT_LE(nl - start, 78u);
    start = nl + 1;
  }
  EXPECT_NE(t.find("\n             "), std::string::npos) << "some mode block wraps";
  EXPECT_EQ(d.ed().curWindow()->dotLineNo, 0);
}

}  // namespace
}  // namespace jo::test
