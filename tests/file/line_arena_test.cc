// Lines read from a file share large blocks: what leaves, grows, is undone or
// is cleared keeps the text right and gives the blocks back.
#include "core/line.hh"
#include "file/file_fixture.hh"

namespace jo::test {
namespace {

// Lines of 39 characters take 64 bytes each, so a block holds a whole number.
constexpr int kPerBlock = static_cast<int>(kLineArenaBlock / 64);
static_assert(Line::blockSizeToFit(39) == 64);

std::string linesOf39(int count, char tag = 'a') {
  std::string s;
  s.reserve(static_cast<size_t>(count) * 40);
  for (int i = 0; i < count; ++i) {
    std::string l = std::to_string(i);
    l.resize(39, tag);
    s += l + '\n';
  }
  return s;
}

class LineArenaTest : public FileTest {
 protected:
  int blocks() { return lineArenaUse().blocks; }
  std::string check(Buffer& bp) { return bp.checkInvariants(); }
};

TEST_F(LineArenaTest, ReadLinesComeFromTheArenaAndRoundTrip) {
  // Around the size of one read: lines ending on it, crossing it, a file
  // without a last line end, lines with CR LF, empty lines.
  const size_t kRead = 256 * 1024;
  const struct {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"ends on the read size", linesOf39(static_cast<int>(kRead / 40)) + std::string(kRead % 40 - 1, 'y') + "\n"},
      {"one past the read size", linesOf39(static_cast<int>(kRead / 40)) + std::string(kRead % 40, 'y') + "\n"},
      {"line across the read size", linesOf39(static_cast<int>(kRead / 40) - 1) + std::string(100, 'w') + "\nend\n"},
      {"no last line end", linesOf39(10) + "tail"},
      {"crlf lines", "one\r\ntwo\r\n\r\nthree\r\n"},
      {"empty lines", "\n\n\n"},
  };
  int i = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::string f = "r" + std::to_string(i++);
    put(path(f), c.bytes);
    d.press("C-x C-f \"" + f + "\" return C-x C-w \"" + f + ".out\" return");
    Buffer* bp = ed().curBuffer();
    EXPECT_EQ(check(*bp), "");
    EXPECT_TRUE(lineInArena(bp->firstLine()));
    EXPECT_EQ(get(path(f + ".out")), c.bytes);
    d.press("C-x k return");
  }
}

TEST_F(LineArenaTest, AFileThatFillsABlockExactly) {
  int before = blocks();
  put(path("full"), linesOf39(kPerBlock));
  d.press("C-x C-f \"full\" return");
  Buffer* bp = ed().curBuffer();
  EXPECT_EQ(bp->lineCount, kPerBlock);
  EXPECT_EQ(blocks(), before + 1);
  EXPECT_EQ(check(*bp), "");
  // One line more needs a second block, and the last line lives there.
  put(path("over"), linesOf39(kPerBlock + 1, 'b'));
  d.press("C-x C-f \"over\" return");
  EXPECT_EQ(ed().curBuffer()->lineCount, kPerBlock + 1);
  EXPECT_EQ(blocks(), before + 3);
  d.press("C-x C-w \"over.out\" return");
  EXPECT_EQ(get(path("over.out")), linesOf39(kPerBlock + 1, 'b'));
}

TEST_F(LineArenaTest, ALineThatGrowsLeavesTheArenaAndUndoBringsTheTextBack) {
  put(path("g"), "first line\nsecond line\nthird\n");
  d.press("C-x C-f \"g\" return");
  Buffer* bp = ed().curBuffer();
  ASSERT_TRUE(lineInArena(bp->firstLine()->next));
  d.press("C-n C-e esc 3 0 \"x\"");
  Line* grown = bp->firstLine()->next;
  EXPECT_FALSE(lineInArena(grown));
  EXPECT_EQ(std::string(grown->text(), grown->length), "second line" + std::string(30, 'x'));
  EXPECT_EQ(check(*bp), "");
  d.press("C-_");
  EXPECT_EQ(check(*bp), "");
  d.press("C-x C-w \"g.out\" return");
  EXPECT_EQ(get(path("g.out")), "first line\nsecond line\nthird\n");
  // Shrinking in place stays where it was.
  d.press("C-p C-a C-d C-d");
  EXPECT_TRUE(lineInArena(bp->firstLine()));
}

TEST_F(LineArenaTest, KillingEveryLineOfABlockGivesItBack) {
  int before = blocks();
  std::string text = linesOf39(kPerBlock) + linesOf39(10, 'c');
  put(path("k"), text);
  d.press("C-x C-f \"k\" return");
  Buffer* bp = ed().curBuffer();
  ASSERT_EQ(blocks(), before + 2);
  // Every line of the first block, killed with the undo kept and then dropped.
  std::string count;
  for (char c : std::to_string(kPerBlock)) count += std::string(" ") + c;
  d.press("esc < C-space esc" + count + " C-n C-w");
  EXPECT_EQ(check(*bp), "");
  EXPECT_EQ(bp->lineCount, 10);
  EXPECT_EQ(blocks(), before + 1);
  d.press("C-_");
  EXPECT_EQ(bp->lineCount, kPerBlock + 10);
  d.press("C-x C-w \"k.out\" return");
  EXPECT_EQ(get(path("k.out")), text);
  d.press("C-x k return");
  EXPECT_EQ(blocks(), before);
}

TEST_F(LineArenaTest, ClearingABufferReturnsItsBlocks) {
  int before = blocks();
  int64_t linesBefore = lineArenaUse().lines;
  put(path("c"), linesOf39(2 * kPerBlock + 5));
  d.press("C-x C-f \"c\" return");
  EXPECT_EQ(blocks(), before + 3);
  d.press("C-x b \"other\" return C-x k \"c\" return");
  EXPECT_EQ(blocks(), before);
  EXPECT_EQ(lineArenaUse().lines, linesBefore);
  // Read again into the same name: the text is all there.
  d.press("C-x C-f \"c\" return");
  EXPECT_EQ(ed().curBuffer()->lineCount, 2 * kPerBlock + 5);
}

}  // namespace
}  // namespace jo::test
