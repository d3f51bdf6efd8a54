// Running out of memory while reading a file or growing a buffer is
// reported; the editor goes on, and the part of a file that was read is not
// saved over it unasked.
#include <algorithm>

#include "display/display_state.hh"
#include "file/child_process.hh"
#include "file/file_fixture.hh"
#include "file/memory_limit.hh"

namespace jo::test {
namespace {

bool logged(Editor& ed, const std::string& text) {
  const auto& log = ed.display.messageLog;
  return std::find(log.begin(), log.end(), text) != log.end();
}

class OutOfMemoryTest : public FileTest {
 protected:
  void SetUp() override {
    if (!kCanLimitMemory) GTEST_SKIP() << "a sanitizer reserves more address space than any limit leaves";
    FileTest::SetUp();
  }
};

TEST_F(OutOfMemoryTest, ReadingAFileTooBigForMemory) {
  put(path("other"), "keep\n");
  // Sparse: it reads as NUL bytes without taking any space.
  const off_t kHuge = off_t{64} << 30;
  put(path("huge"), "");
  ASSERT_EQ(::truncate(path("huge").c_str(), kHuge), 0);
  int code = inChild([&] {
    int bad = 0;
    d.press("C-x C-f \"other\" return \"x\"");
    if (!limitMemory(size_t{256} << 20)) return 64;
    d.press("C-x C-f \"huge\" return");
    liftMemoryLimit();
    if (!logged(ed(), "Warning! Malloc failure")) bad |= 1;
    Buffer* bp = ed().curBuffer();
    if (bp->fileName != path("huge") || !bp->hasMode(Mode::View)) bad |= 2;
    // The part that was read is not saved over the file by accident.
    d.press("esc - 1 C-x m \"view\" return \"X\" C-x C-s \"n\"");
    if (!logged(ed(), path("huge") + " was not read in full, overwrite (?/y/n) ? n")) bad |= 4;
    // The other buffer's change is still there to be saved.
    d.press("C-x b \"other\" return C-x C-s");
    return bad;
  });
  EXPECT_EQ(code, 0);
  struct stat st;
  ASSERT_EQ(::stat(path("huge").c_str(), &st), 0);
  EXPECT_EQ(st.st_size, kHuge);
  EXPECT_EQ(get(path("other")), "xkeep\n");
}

TEST_F(OutOfMemoryTest, GrowingABufferBeyondMemory) {
  put(path("other"), "keep\n");
  int code = inChild([&] {
    int bad = 0;
    d.press("C-x C-f \"other\" return \"x\" C-x 2 C-x b \"grow\" return");
    // A line of text with its line end, copied, then yanked without end.
    d.press("\"" + std::string(200, 'g') + "\" return C-p C-space C-n esc w");
    if (!limitMemory(size_t{128} << 20)) return 64;
    d.press("esc 1 0 0 0 0 0 0 0 C-y");
    liftMemoryLimit();
    if (!logged(ed(), "Warning! Malloc failure")) bad |= 1;
    // Still editing: the other buffer is saved.
    d.press("C-x o C-x C-s");
    return bad;
  });
  EXPECT_EQ(code, 0);
  EXPECT_EQ(get(path("other")), "xkeep\n");
}

}  // namespace
}  // namespace jo::test
