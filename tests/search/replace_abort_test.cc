// The abort key stops a long replace-string between replacements.
#include <gtest/gtest.h>

#include <algorithm>

#include "display/display_state.hh"
#include "search/search_fixture.hh"

namespace jo::test {
namespace {

TEST(ReplaceAbort, AbortKeyTypedDuringTheReplacementsStopsThem) {
  EditorDriver d;
  ASSERT_TRUE(d.start());
  bindSearchKeys(d.ed());
  d.setText("{|}" + std::string(5000, 'a'));
  // C-g is pending while the replacements run, as when typed during them.
  d.press("esc r \"a\" return \"b\" return C-g");
  std::string t = d.text();
  size_t replaced = static_cast<size_t>(std::count(t.begin(), t.end(), 'b'));
  EXPECT_GT(replaced, 0u);
  EXPECT_LT(replaced, 5000u);
  const auto& log = d.ed().display.messageLog;
  EXPECT_NE(std::find(log.begin(), log.end(), "[Aborted]"), log.end());
}

}  // namespace
}  // namespace jo::test
