// Undo across a save: the buffer is marked changed exactly when its text
// differs from what was saved.
#include "file/file_fixture.hh"
#include "file/file_names.hh"

namespace jo::test {
namespace {

struct UndoSaveCase {
  const char* name;
  bool keepHistory;  // $system 0x8000
  const char* keys;  // typed after "X", a save and "Y"
  const char* text;  // the buffer afterwards
  bool changed;      // edit mode afterwards
};

TEST_F(FileTest, UndoAfterASaveMarksTheBufferChangedWhenItDiffersFromTheFile) {
  const UndoSaveCase cases[] = {
      // Without the bit the history before the save is gone.
      {"history dropped", false, "C-_ C-_", "Xabc", false},
      {"back to the saved text", true, "C-_", "Xabc", false},
      {"past the save", true, "C-_ C-_", "abc", true},
      {"redo to the saved text", true, "C-_ C-_ C-f C-_", "Xabc", false},
      {"redo past the saved text", true, "C-_ C-_ C-f C-_ C-_", "XYabc", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string f = path(std::string("f-") + (c.keepHistory ? "keep" : "drop") + std::to_string(&c - cases));
    put(f, "abc\n");
    if (c.keepHistory)
      ed().settings.system |= 0x8000;
    else
      ed().settings.system &= ~0x8000u;
    d.press("C-x C-f \"" + std::string(lastNameComponent(f)) + "\" return \"X\" C-x C-s \"Y\"");
    ASSERT_EQ(get(f), "Xabc\n");
    d.press(c.keys);
    EXPECT_EQ(d.text(), std::string(c.text) + "\n");
    EXPECT_EQ(ed().curBuffer()->hasMode(Mode::Edit), c.changed);
    // What the mode says is what a save does.
    d.press("C-x C-s");
    EXPECT_EQ(get(f), std::string(c.text) + "\n");
    if (!c.changed) {
      EXPECT_EQ(d.message(), "[No changes made]");
    }
  }
}

}  // namespace
}  // namespace jo::test
