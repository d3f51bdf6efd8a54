// Incremental search: the prompt and its status after each key.
#include <gtest/gtest.h>

#include "display/display_state.hh"
#include "search/search_fixture.hh"

namespace jo::test {
namespace {

// A test starts a fresh editor, binds the search keys, sets the text and only then presses keys.
// This helper afterwards picks the logged messages that contain "isearch", in log order, so the
// last one is the prompt as the final key left it.
std::vector<std::string> prompts(EditorDriver& d) {
  std::vector<std::string> out;
  for (const std::string& m : d.ed().display.messageLog)
    if (m.find("isearch") != std::string::npos) out.push_back(m);
  return out;
}

TEST(Isearch, PromptShowsTheStatus) {
  const struct {
    const char* text;
    const char* keys;
    const char* lastPrompt;
  } cases[] = {
      {"{|}abc", "C-s \"b\" return", "f-isearch: b [FOUND]"},
      {"{|}abc", "C-s \"bx\" return", "f-isearch: bx [LOST]"},
      {"{|}abc", "C-s \"a[b\" return", "f-isearch: a[b [INCOMPLETE]"},
      {"{|}abc", "C-s \"a[b]\" return", "f-isearch: a[b] [FOUND]"},
      {"{|}abc", "C-s \"a\\\\{x\" return", "f-isearch: a\\{x [REGEX ERROR]"},
      {"ab{|}c", "C-r \"a\" return", "b-isearch: a [FOUND]"},
      {"x foo.bar", "C-s \"f\" C-w C-w return", "f-isearch: foo\\. [FOUND]"},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.keys);
    EditorDriver d;
    ASSERT_TRUE(d.start());
    bindSearchKeys(d.ed());
    d.setText(c.text);
    // In the last case two C-w turn the typed f into foo\. from the text, the dot escaped so that
    // the pattern takes it literally.
    d.press(c.keys);
    auto p = prompts(d);
    ASSERT_FALSE(p.empty());
    EXPECT_EQ(p.back(), c.lastPrompt);
  }
}

TEST(Isearch, DefaultIsOfferedBeforeTheFirstKey) {
  EditorDriver d;
  ASSERT_TRUE(d.start());
  bindSearchKeys(d.ed());
  d.setText("{|}ab ab");
  // The first search leaves ab as the default; the second gets no text before return, so its
  // prompt still ends at the colon.
  d.press("C-s \"ab\" return C-s return");
  auto p = prompts(d);
  ASSERT_FALSE(p.empty());
  EXPECT_EQ(p.back(), "f-isearch (default [ab]): ");
}

}  // namespace
}  // namespace jo::test
