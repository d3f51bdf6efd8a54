// Reading and writing files: byte-identical round trips in every form, line
// end detection, and the block boundaries.
#include <random>

#include "display/display_state.hh"
#include "file/file_fixture.hh"
#include "text/line_edit.hh"

namespace jo::test {
namespace {

// Writes chosen bytes to a file, loads them into a buffer, checks the lines and modes that reading
// produced, then saves and compares the bytes on disk. What a line cannot hold as text is kept
// beside it: the Crlf and Ctrlz modes on the buffer, and LINE_NO_EOL on a line that has no line
// end after it. Saving puts the file together again from these, for text as well as for the two
// hex forms.
struct RoundTrip {
  const char* name;
  std::string bytes;
  // The modes expected after loading, not settings applied before it.
  bool crlf, ctrlz;
};

TEST_F(FileTest, TextRoundTripsAreByteIdentical) {
  std::string longLine(200000, 'x');
  // Changes every seventh byte so that a piece lost, repeated or swapped where a long line is cut
  // would alter the result.
  for (size_t i = 0; i < longLine.size(); i += 7) longLine[i] = static_cast<char>('a' + i % 26);
  const RoundTrip cases[] = {
      {"lf", "a\nb\n", false, false},
      {"crlf", "a\r\nb\r\n", true, false},
      {"no final newline", "a\nb", false, false},
      {"crlf without final newline", "a\r\nb", true, false},
      {"crlf and ctrl-z", "a\r\n\x1a", true, true},
      {"lf and ctrl-z", "a\n\x1a", false, true},
      {"nul bytes and lone crs", std::string("a\0b\rc\n\r\n\0\n", 11), false, false},
      {"mixed crlf and lf", "a\r\nb\nc\r\n", false, false},
      {"cr at the very end", "a\r", false, false},
      {"ctrl-z inside", "a\x1a\nb\n", false, false},
      {"empty lines", "\n\n\n", false, false},
      {"long line", longLine + "\n" + longLine + "tail", false, false},
      {"long crlf line", longLine + "\r\nx\r\n", true, false},
  };
  for (const auto& c : cases) {
    std::string in = path("in"), out = path("out");
    put(in, c.bytes);
    Buffer* bp = load(in);
    ASSERT_NE(bp, nullptr);
    EXPECT_EQ(bp->checkInvariants(), "") << c.name;
    // One bare LF among CRLF ends is enough to leave Crlf off; the CRs then stay in the text,
    // which is how a mixed file survives saving.
    EXPECT_EQ(bp->hasMode(Mode::Crlf), c.crlf) << c.name;
    EXPECT_EQ(bp->hasMode(Mode::Ctrlz), c.ctrlz) << c.name;
    for (const Line* lp = bp->firstLine(); lp != bp->head; lp = lp->next)
      EXPECT_LE(lp->length, kMaxLineLength) << c.name;
    ASSERT_EQ(save(*bp, out), 1) << c.name;
    EXPECT_EQ(get(out), c.bytes) << c.name;
    deleteBuffer(ed(), *bp, true);
  }
}

TEST_F(FileTest, LinesAsRead) {
  struct Case {
    std::string bytes;
    std::vector<std::string> lines;
    // One entry per line: true where the file has no line end after that line.
    std::vector<bool> noEol;
  };
  const Case cases[] = {
      {"", {}, {}},
      {"a\r\nb\r\n", {"a", "b"}, {false, false}},
      {"a\nb", {"a", "b"}, {false, true}},
      {"a\r\n\x1a", {"a"}, {false}},
      {"a\r\nb\n", {"a\r", "b"}, {false, false}},  // mixed: the CRs stay
      {std::string("x\0y\rz\n", 6), {std::string("x\0y\rz", 5)}, {false}},
  };
  for (const auto& c : cases) {
    put(path("f"), c.bytes);
    Buffer* bp = load(path("f"));
    ASSERT_NE(bp, nullptr);
    EXPECT_EQ(lines(*bp), c.lines);
    size_t i = 0;
    for (const Line* lp = bp->firstLine(); lp != bp->head; lp = lp->next, ++i)
      EXPECT_EQ((lp->flags & LINE_NO_EOL) != 0, c.noEol[i]) << i;
    deleteBuffer(ed(), *bp, true);
  }
}

TEST_F(FileTest, EmptyFileKeepsLineEndModesAndSaysZeroLines) {
  put(path("e"), "");
  // An empty file has no line end to detect, so the mode set here before loading must still be on
  // the buffer afterwards.
  ed().globalModes.set(Mode::Crlf);
  Buffer* bp = load(path("e"));
  EXPECT_TRUE(bp->hasMode(Mode::Crlf));
  EXPECT_EQ(bp->lineCount, 0);
  EXPECT_EQ(d.message(), "[Read 0 lines]");
}

TEST_F(FileTest, LongLineIsCutOnReadingAndJoinedOnWriting) {
  std::string big(200000, 'q');
  put(path("big"), big + "\n");
  Buffer* bp = load(path("big"));
  ASSERT_GT(bp->lineCount, 3);
  int pieces = 0;
  size_t total = 0;
  for (const Line* lp = bp->firstLine(); lp != bp->head; lp = lp->next) {
    ++pieces;
    total += lp->length;
    bool last = lp->next == bp->head;
    // Every piece but the last is flagged, so saving writes no line end at the cuts and the one
    // real newline follows the last piece.
    EXPECT_EQ((lp->flags & LINE_NO_EOL) != 0, !last);
  }
  EXPECT_EQ(total, big.size());
  EXPECT_EQ(pieces, bp->lineCount);
}

TEST_F(FileTest, AutoOffWritesCrLfAndCtrlZ) {
  put(path("a"), "a\nb");
  Buffer* bp = load(path("a"));
  // Without Auto the save uses CRLF and appends ctrl-z, though the file had neither. The last line
  // still gets no line end, since it was read without one.
  bp->modes.clear(Mode::Auto);
  ASSERT_EQ(save(*bp, path("b")), 1);
  EXPECT_EQ(get(path("b")), "a\r\nb\x1a");
}

// A fixed seed gives the same bytes on every run, so a failing size can be repeated.
std::string randomBytes(size_t n, unsigned seed) {
  std::mt19937 rng(seed);
  std::string s(n, '\0');
  for (auto& c : s) c = static_cast<char>(rng() & 0xff);
  return s;
}

TEST_F(FileTest, BinaryAndReducedBinaryRoundTrips) {
  // Sizes of zero, and just below, at and above a 16-byte row and 2048 bytes.
  for (size_t size : {0u, 1u, 15u, 16u, 17u, 2047u, 2048u, 2049u, 5000u}) {
    std::string bytes = randomBytes(size, static_cast<unsigned>(size));
    put(path("r"), bytes);
    for (unsigned mode : {BFND_BINARY, BFND_RBIN}) {
      Buffer* bp = load(path("r"), mode);
      ASSERT_NE(bp, nullptr);
      size_t chunk = mode == BFND_BINARY ? 16 : 256;
      // Rounds up to whole rows: 17 bytes in rows of 16 give (17 + 15) / 16 = 2 lines, and an
      // empty file gives 0.
      EXPECT_EQ(static_cast<size_t>(bp->lineCount), (size + chunk - 1) / chunk) << size;
      EXPECT_FALSE(bp->hasMode(Mode::Crlf));
      for (const Line* lp = bp->firstLine(); lp != bp->head; lp = lp->next) {
        if (mode == BFND_BINARY) {
          // A short last row is padded to full width: 10 columns of offset, 48 of hex, 4 of
          // separator and 16 of text.
          EXPECT_EQ(lp->length, 78);
        } else if (lp->next != bp->head) {
          // 256 bytes at two hex digits each; the last line may be shorter and is not checked.
          EXPECT_EQ(lp->length, 512);
        }
      }
      ASSERT_EQ(save(*bp, path("w")), 1);
      EXPECT_EQ(get(path("w")), bytes) << size << (mode == BFND_BINARY ? " binary" : " rbin");
      deleteBuffer(ed(), *bp, true);
    }
  }
}

TEST_F(FileTest, BinaryDumpLayout) {
  put(path("17"), "0123456789abcdef\x01");
  Buffer* bp = load(path("17"), BFND_BINARY);
  auto l = lines(*bp);
  ASSERT_EQ(l.size(), 2u);
  EXPECT_EQ(l[0], "00000000: 30 31 32 33 34 35 36 37 38 39 61 62 63 64 65 66  |  0123456789abcdef");
  // The 46 spaces stand for 15 absent bytes at 3 columns each, plus the one after "01". Byte 0x01
  // is not printable and shows as a dot.
  EXPECT_EQ(l[1], "00000010: 01" + std::string(46, ' ') + " |  ." + std::string(15, ' '));
}

TEST_F(FileTest, EditingOneHexPairChangesOneByte) {
  put(path("h"), "ABCDEFGHIJKLMNOPQ");
  Buffer* bp = load(path("h"), BFND_BINARY);
  Line* lp = bp->firstLine();
  // Column 10 is the first hex digit after the offset. 41 becomes 7a, "z", while the text column
  // still says "A", so the result shows that saving reads the hex part.
  lp->text()[10] = '7';
  lp->text()[11] = 'a';
  ASSERT_EQ(save(*bp, path("h")), 1);
  EXPECT_EQ(get(path("h")), "zBCDEFGHIJKLMNOPQ");
}

TEST_F(FileTest, PackedFormatErrorsLeaveTheFileAlone) {
  struct Case {
    unsigned mode;
    const char* line;
    const char* message;
  };
  const Case cases[] = {
      {BFND_BINARY, "00000000: 4G", "Binary format error"},
      {BFND_BINARY, "00000000: 414", "Binary format error"},
      {BFND_RBIN, "41x2", "[rbin format error]"},
      {BFND_RBIN, "414", "[rbin format error]"},
  };
  for (const auto& c : cases) {
    put(path("p"), "original");
    // The reset empties the buffer left by the previous case, as all cases share one name.
    Buffer* bp = findBuffer(ed(), "packed", BFND_CREATE | BFND_RESET | c.mode);
    bp->lineCount += addLinesBefore(bp->head, c.line);
    // The bad lines hold a non-hex digit or an odd number of digits. The save has to fail before
    // the existing file is replaced.
    EXPECT_LT(save(*bp, path("p")), 1) << c.line;
    EXPECT_EQ(d.ed().display.messageLog.back(), c.message) << c.line;
    EXPECT_EQ(get(path("p")), "original") << c.line;
  }
}

TEST_F(FileTest, PartialReadsFromAnOffset) {
  put(path("part"), "line1\nline2\nline3\nline4\n");
  Buffer* bp = findBuffer(ed(), "part", BFND_CREATE);
  int32_t count = 0;
  // A negative offset counts from the end: 24 - 6 = 18, where "line4" begins.
  ASSERT_EQ(readFileLines(ed(), path("part"), RF_INSERT, bp, bp->firstLine(), 0, -6, 6, &count), 1);
  EXPECT_EQ(lines(*bp), (std::vector<std::string>{"line4"}));
  // Whole lines are read until the length is consumed.
  bp->freeLines();
  // From byte 3, "e1" and its newline use 3 of the 4 bytes; the one left over still brings in all
  // of "line2".
  ASSERT_EQ(readFileLines(ed(), path("part"), RF_INSERT, bp, bp->firstLine(), 0, 3, 4, &count), 1);
  EXPECT_EQ(lines(*bp), (std::vector<std::string>{"e1", "line2"}));
}

}  // namespace
}  // namespace jo::test
