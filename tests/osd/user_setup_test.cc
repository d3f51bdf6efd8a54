// The shipped user-setup dialog: choices made in it are saved in the
// user's registry at exit and applied by the start-up file next time.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "core/options.hh"
#include "core/registry.hh"
#include "file/file_fixture.hh"
#include "macro/macro_exec.hh"
#include "osd/osd_state.hh"

namespace jo::test {
namespace {

class UserSetup : public FileTest {
 protected:
  void SetUp() override {
    if constexpr (!kHasOsd || !kHasReg) GTEST_SKIP() << "the reduced build has no dialogs or registry";
    FileTest::SetUp();
    ::mkdir(path("home").c_str(), 0755);
  }
};

TEST_F(UserSetup, ChoicesComeBackAtTheNextStart) {
  {
    EditorDriver e;
    ASSERT_TRUE(startAsUser(e));
    ASSERT_TRUE(e.ed().osd.dialogs.count(120));
    // Tools, User setup: tab width 4, fill column 60, backups off, light colours.
    e.press(
        "f10 left left down end return "
        "down return backspace \"4\" return "
        "end up return backspace backspace \"60\" return "
        "up up return "
        "home return C-g");
    EXPECT_EQ(e.ed().settings.tabWidth, 4);
    EXPECT_EQ(e.ed().settings.fillCol, 60);
    e.press("esc z");
    EXPECT_TRUE(e.ed().exitRequested);
  }
  EditorDriver e;
  ASSERT_TRUE(startAsUser(e));
  EXPECT_EQ(e.ed().settings.tabWidth, 4);
  EXPECT_EQ(e.ed().settings.fillCol, 60);
  EXPECT_FALSE(e.ed().globalModes.has(Mode::Backup));
  RegistryNode* n = e.ed().registry.find(nullptr, "/history/setup/colours");
  ASSERT_NE(n, nullptr);
  EXPECT_EQ(n->value, "light");
}

TEST_F(UserSetup, TheDialogShowsSettingsChangedOutsideIt) {
  EditorDriver e;
  ASSERT_TRUE(startAsUser(e));
  ASSERT_EQ(runMacroText(e.ed(), "set-variable $tab-width 6\nset-variable $fill-col 50", "test"), 1);
  // Tools, User setup, as it is drawn.
  e.keys("f10 left left down end return");
  e.term().pushSnapshot();
  e.press("C-g");
  ASSERT_FALSE(e.term().snapshots().empty());
  const std::string screen = e.term().snapshots().back();
  EXPECT_NE(screen.find("|Tab width:        6"), std::string::npos) << screen;
  EXPECT_NE(screen.find("|Fill column:      50"), std::string::npos) << screen;
}

}  // namespace
}  // namespace jo::test
