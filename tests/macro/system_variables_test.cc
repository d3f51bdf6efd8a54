// System variables whose values live in other subsystems: a write must reach
// the owner's state (and its side effects), a read must come from there.
#include <gtest/gtest.h>

#include "core/build_options.hh"
#include "core/editor.hh"
#include "input/input_state.hh"
#include "macro/macro_exec.hh"
#include "macro/variables.hh"
#include "support/editor_driver.hh"

namespace jo::test {
namespace {

TEST(SystemVariables, InputSettingsLiveInTheKeyReader) {
  EditorDriver d;
  ASSERT_TRUE(d.start());
  Editor& ed = d.ed();
  // Checked ahead of the build test below because this variable is expected in both builds;
  // returning there, instead of skipping, keeps this part's result as a pass.
  ASSERT_EQ(runMacroText(ed, "set-variable $cursor-blink 0x30004", "test"), 1);
  EXPECT_EQ(ed.input.cursorBlink, 0x30004u);
  if constexpr (kReducedBuild) return;
  EXPECT_EQ(runMacroText(ed, "set-variable $mouse 0x33\nset-variable $idle-time 700\nset-variable $delay-time 90\n"
                             "set-variable $repeat-time 40", "test"), 1);
  EXPECT_EQ(ed.input.mouse, 0x33u);
  EXPECT_EQ(ed.input.buttonMap[1], 3) << "swap bit rebuilds the button map";
  EXPECT_EQ(ed.input.buttonMap[2], 1);
  EXPECT_EQ(ed.input.idleTime, 700);
  EXPECT_EQ(ed.input.delayTime, 90);
  EXPECT_EQ(ed.input.repeatTime, 40);
  // Set directly, past set-variable, so a read served from a separate copy would still give 51
  // (0x33). The field is written in hex and read back in decimal: 0x12 is "18".
  ed.input.mouse = 0x12;
  EXPECT_EQ(evaluateToken(ed, "$mouse"), "18");
}

TEST(SystemVariables, EncryptionSettingsTakeOnlyTheirValues) {
  if constexpr (!kHasCry) GTEST_SKIP() << "no file encryption";
  EditorDriver d;
  ASSERT_TRUE(d.start());
  Editor& ed = d.ed();
  // The table below starts from these defaults: its first three rows expect the cost to be still
  // 1.
  EXPECT_EQ(evaluateToken(ed, "$crypt-format"), "2");
  EXPECT_EQ(evaluateToken(ed, "$crypt-cost"), "1");
  struct Case {
    std::string_view setting;
    bool ok;
    std::string_view format, cost;
  };
  // The rows share one editor, so their order matters. A refused write must leave the value of the
  // row before: after format 1, both 3 and 0 leave "1". The last row changes the format and
  // expects the cost of 3 to survive.
  const Case cases[] = {
      {"$crypt-format 1", true, "1", "1"}, {"$crypt-format 3", false, "1", "1"}, {"$crypt-format 0", false, "1", "1"},
      {"$crypt-cost 3", true, "1", "3"},   {"$crypt-cost 4", false, "1", "3"},   {"$crypt-cost 0", false, "1", "3"},
      {"$crypt-format 2", true, "2", "3"},
  };
  for (const Case& c : cases) {
    // With !force the macro goes on after a refused write, which is why the run returns 1 even for
    // the bad rows. The outcome is copied to %s on the very next line, before another command can
    // replace $status.
    std::string macro = "!force set-variable " + std::string(c.setting) + "\nset-variable %s $status";
    EXPECT_EQ(runMacroText(ed, macro, "test"), 1);
    EXPECT_EQ(evaluateToken(ed, "%s"), c.ok ? "1" : "0") << c.setting;
    EXPECT_EQ(evaluateToken(ed, "$crypt-format"), c.format) << c.setting;
    EXPECT_EQ(evaluateToken(ed, "$crypt-cost"), c.cost) << c.setting;
  }
}

TEST(SystemVariables, RecentKeysAreTheKeyRing) {
  if constexpr (kReducedBuild) GTEST_SKIP() << "no $recent-keys";
  EditorDriver d;
  ASSERT_TRUE(d.start());
  d.press("a b c");
  // The newest key comes first. Only five characters are compared, so older keys further back
  // don't matter.
  EXPECT_EQ(evaluateToken(d.ed(), "$recent-keys").substr(0, 5), "c b a");
  EXPECT_EQ(runMacroText(d.ed(), "set-variable $recent-keys \"\"", "test"), 1);
  EXPECT_EQ(evaluateToken(d.ed(), "$recent-keys"), "");
  // As in the encryption test, !force keeps the macro running so that the refusal can be read from
  // $status.
  EXPECT_EQ(runMacroText(d.ed(), "!force set-variable $recent-keys \"x\"\nset-variable %s $status", "test"), 1);
  EXPECT_EQ(evaluateToken(d.ed(), "%s"), "0") << "only the empty write is allowed";
}

TEST(SystemVariables, HomeIsKeptInItsCanonicalForm) {
  EditorDriver d;
  ASSERT_TRUE(d.start());
  Editor& ed = d.ed();
  ASSERT_EQ(runMacroText(ed, "set-variable $home \"\\\\h\\\\u\"", "test"), 1);
  EXPECT_EQ(evaluateToken(ed, "$home"), "/h/u/") << "backslashes turned and a slash added";
}

// Commands of other subsystems report through the one $result.
TEST(SystemVariables, ResultIsSetByOtherSubsystems) {
  if constexpr (kReducedBuild) GTEST_SKIP() << "no set-char-mask";
  EditorDriver d;
  ASSERT_TRUE(d.start());
  // Seeding $result with "old" makes sure the value read afterwards was written by set-char-mask
  // and isn't left over.
  ASSERT_EQ(runMacroText(d.ed(), "set-variable $result \"old\"\n0 set-char-mask \"1\"", "test"), 1);
  EXPECT_EQ(evaluateToken(d.ed(), "$result"), "_");
}

}  // namespace
}  // namespace jo::test
