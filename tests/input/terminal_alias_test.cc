// Keys a terminal cannot tell apart (tab and C-i, return and C-m, backspace
// and C-h, esc and C-[) find the binding made under the other name.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

#include "core/editor.hh"
#include "input/bindings.hh"
#include "input/key_names.hh"
#include "support/editor_driver.hh"

namespace jo::test {
namespace {

TEST(TerminalAlias, DefaultBindingsUnderTheOtherNameAreReachable) {
  EditorDriver d;
  ASSERT_TRUE(d.start());
  Editor& ed = d.ed();
  const struct {
    const char* typed;  // as the terminal delivers the keys
    const char* found;  // key string describe-key shows
    const char* command;
  } cases[] = {
      {"C-x tab", "C-x C-i", "insert-file"},
      {"esc tab", "esc C-i", "goto-matching-fence"},
      {"C-h tab", "C-h C-i", "help-item"},
      {"tab", "tab", "tab"},                               // bound under its own name
      {"esc C-h", "esc backspace", "backward-kill-word"},  // a terminal sending 0x08 for backspace
  };
  for (const auto& c : cases) {
    KeyCode bound = parse_key_string(ed.prefixes, c.found);
    if (!findGlobalBinding(ed, bound)) continue;  // not in this build
    d.press(std::string("C-x ? ") + c.typed);
    EXPECT_EQ(d.message(), std::string("Show binding: \"") + c.found + "\" " + c.command) << c.typed;
  }
  // Typed for real: C-x tab inserts a file.
  const std::string path = std::string(JO_BINARY_DIR) + "/alias_insert.txt";
  { std::ofstream(path) << "inserted\n"; }
  d.setText("{|}last\n");
  d.press("C-x tab \"" + path + "\" return");
  EXPECT_EQ(d.text(), "inserted\nlast\n") << d.message();
  std::remove(path.c_str());
}

TEST(TerminalAlias, BothNamesBoundStayApart) {
  EditorDriver d;
  ASSERT_TRUE(d.start());
  Editor& ed = d.ed();
  bindGlobal(ed, parse_key_string(ed.prefixes, "C-x tab"), ed.commands.find("forward-char"));
  d.press("C-x ? C-x tab");
  EXPECT_EQ(d.message(), "Show binding: \"C-x tab\" forward-char");
  EXPECT_EQ(lookupBinding(ed, parse_key_string(ed.prefixes, "C-x C-i"))->command, ed.commands.find("insert-file"));
}

}  // namespace
}  // namespace jo::test
