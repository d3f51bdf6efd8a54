// A narrow's line scheme through undo: widening and undoing it colours the
// line again, as a macro file (one command for undo) cannot show.
#include <gtest/gtest.h>

#include "core/build_options.hh"
#include "core/editor.hh"
#include "support/editor_driver.hh"

namespace jo::test {
namespace {

int schemeOnDotLine(EditorDriver& d) {
  Editor& ed = d.ed();
  int slot = (ed.curWindow()->dotLine->flags & LINE_SCHEME_MASK) >> 12;
  return slot ? ed.curBuffer()->lineSchemes[slot] : -1;
}

TEST(NarrowScheme, UndoingAWideningGivesTheLineItsSchemeBack) {
  if constexpr (!kHasNar) GTEST_SKIP() << "the reduced build has no narrowing";
  EditorDriver d;
  ASSERT_TRUE(d.start());
  d.setText("one\n{m}two\nthree\n{|}four\nfive\n");
  d.press("esc 2 0 esc x \"narrow-buffer\" return \"1\" return");
  ASSERT_EQ(schemeOnDotLine(d), 8);
  d.press("esc 2 esc x \"narrow-buffer\" return");
  ASSERT_EQ(schemeOnDotLine(d), -1);
  d.press("C-_");
  EXPECT_EQ(d.text(), "one\nfour\nfive\n");
  EXPECT_EQ(schemeOnDotLine(d), 8);
}

}  // namespace
}  // namespace jo::test
