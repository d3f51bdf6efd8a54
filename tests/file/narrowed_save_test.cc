// Saving a narrowed buffer writes the whole text, hidden lines in their
// places, and leaves the buffer narrowed as it was.
#include "core/build_options.hh"
#include "file/file_fixture.hh"
#include "file/file_names.hh"

namespace jo::test {
namespace {

struct NarrowedSaveCase {
  const char* name;
  const char* keys;     // typed after the file is read, the dot on line 1
  const char* visible;  // the buffer's text after the save
  const char* saved;    // the file
};

TEST_F(FileTest, SavingANarrowedBufferWritesTheWholeText) {
  if constexpr (!kHasNar) GTEST_SKIP() << "the reduced build has no narrowing";
  const char* whole = "1\n2\n3\n4\n5\n6\n7\n";
  const NarrowedSaveCase cases[] = {
      {"narrowed out", "C-n C-n C-space C-n C-n esc 4 esc x \"narrow-buffer\" return \"X\"", "1\n2\nX5\n6\n7\n",
       "1\n2\n3\n4\nX5\n6\n7\n"},
      {"narrowed to the region", "C-n C-space C-n C-n esc 3 esc x \"narrow-buffer\" return esc < \"X\"", "X2\n3\n",
       "1\nX2\n3\n4\n5\n6\n7\n"},
      // The later narrow holds the anchor line of the earlier one.
      {"nested",
       "C-n C-n C-space C-n C-n esc 4 esc x \"narrow-buffer\" return C-p C-p C-space C-n C-n C-n "
       "esc 4 esc x \"narrow-buffer\" return \"X\"",
       "X6\n7\n", "1\n2\n3\n4\n5\nX6\n7\n"},
      {"nested inside a narrow to region",
       "C-n C-n C-space C-n esc 4 esc x \"narrow-buffer\" return C-p C-space C-n C-n "
       "esc 3 esc x \"narrow-buffer\" return esc < \"X\"",
       "X2\n4\n", "1\nX2\n3\n4\n5\n6\n7\n"},
      // Marker lines stand in the buffer, never in the file.
      {"behind a marker line", "C-n C-n C-space C-n C-n esc 3 6 esc x \"narrow-buffer\" return \"--\" return",
       "1\n2\n--\n5\n6\n7\n", "1\n2\n3\n4\n5\n6\n7\n"},
      {"to the region between two marker lines",
       "C-n C-space C-n C-n esc 3 5 esc x \"narrow-buffer\" return \"above\" return \"below\" return esc < C-n \"X\"",
       "above\nX2\n3\nbelow\n", "1\nX2\n3\n4\n5\n6\n7\n"},
      // The first marker line is among the lines the second narrow hides.
      {"a marker line hidden by a later narrow",
       "C-n C-space C-n C-n esc 3 6 esc x \"narrow-buffer\" return \"X\" return esc < C-space C-n C-n C-n "
       "esc 3 6 esc x \"narrow-buffer\" return \"Y\" return",
       "Y\n5\n6\n7\n", "1\n2\n3\n4\n5\n6\n7\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string f = path("narrowed" + std::to_string(&c - cases));
    put(f, whole);
    d.press("C-x C-f \"" + std::string(lastNameComponent(f)) + "\" return");
    d.press(c.keys);
    ASSERT_TRUE(ed().curBuffer()->hasMode(Mode::Narrow));
    d.press("C-x C-s");
    EXPECT_EQ(get(f), c.saved);
    EXPECT_EQ(d.text(), c.visible);
    EXPECT_TRUE(ed().curBuffer()->hasMode(Mode::Narrow));
    d.press("esc x \"narrow-buffer\" return");
    EXPECT_EQ(d.text(), c.saved);
  }
}

}  // namespace
}  // namespace jo::test
