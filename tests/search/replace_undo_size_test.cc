// A replace-all keeps its undo in one record however the matches differ, and
// one undo still puts every one back.
#include <gtest/gtest.h>

#include "core/buffer.hh"
#include "search/search_fixture.hh"
#include "text/undo.hh"

namespace jo::test {
namespace {

int replaceRecords(const Buffer& bp) {
  int n = 0;
  for (const UndoRecord* r = bp.undoList; r; r = r->next) n += (r->kind & UNDO_REPLACE_ALL) != 0;
  return n;
}

TEST(ReplaceUndoSize, DifferingMatchesShareOneRecord) {
  const struct {
    const char* what;
    const char* pattern;
    const char* replacement;
  } cases[] = {
      {"same text, same length", "int", "long"},
      {"texts differ", "int [a-z]", "x"},
      {"lengths differ", "int \\\\([a-z]+\\\\)", "long \\\\1_v"},
  };
  std::string start;
  // The runs have 1 to 5 letters: i = 0 gives "int a;" and i = 6 gives "int gg;", so matches can
  // differ in text and in length.
  for (int i = 0; i < 3000; ++i) start += "int " + std::string(1 + i % 5, static_cast<char>('a' + i % 26)) + ";\n";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EditorDriver d;
    ASSERT_TRUE(d.start());
    bindSearchKeys(d.ed());
    d.setText("{|}" + start);
    Buffer& bp = *d.ed().curBuffer();
    d.press(std::string("esc r \"") + c.pattern + "\" return \"" + c.replacement + "\" return");
    EXPECT_TRUE(d.text() != start);
    EXPECT_EQ(replaceRecords(bp), 1);
    d.press("C-_");
    EXPECT_TRUE(d.text() == start) << d.text().substr(0, 80);
  }
}

}  // namespace
}  // namespace jo::test
