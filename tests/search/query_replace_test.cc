// The query-replace question.
#include <gtest/gtest.h>

#include <algorithm>

#include "display/display_state.hh"
#include "search/search_fixture.hh"

namespace jo::test {
namespace {

// Answers n to the question on frames of 80 and 50 columns and looks for its exact text anywhere
// in the message log: the wide frame gets the list of reply keys, the narrow one goes without.
TEST(QueryReplace, QuestionShortensOnANarrowFrame) {
  const struct {
    int cols;
    const char* question;
  } cases[] = {
      {80, "Replace [a] with [b] (?/y/n/a/e/l/u) ? "},
      {50, "Replace [a] with [b] ? "},
  };
  for (auto& c : cases) {
    EditorDriver d(24, c.cols);
    ASSERT_TRUE(d.start());
    bindSearchKeys(d.ed());
    d.setText("{|}a");
    d.press("esc % \"a\" return \"b\" return \"n\"");
    const auto& log = d.ed().display.messageLog;
    EXPECT_NE(std::find(log.begin(), log.end(), c.question), log.end()) << c.cols;
  }
}

}  // namespace
}  // namespace jo::test
