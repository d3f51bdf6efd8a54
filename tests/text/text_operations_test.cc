// The whole-line operations (splice, permute, overwrite) against two
// windows, what they write to the change log, and the position check.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "text/line_run.hh"
#include "text/overwrite_chars.hh"
#include "text/permute_lines.hh"
#include "text/position_check.hh"
#include "text/splice.hh"
#include "text/text_fixture.hh"

namespace jo::test {
namespace {

// Each test places markers with the fixture's set(), runs one operation straight on the buffer or
// through key presses, and reads the markers back, so a window position that went astray shows as
// a marker in the wrong place. Most tests then ask checkPositions() for a second opinion, where an
// empty string means agreement. The change log tests note a sequence number first and read only
// what was appended after it.
std::vector<TextChange> changesAfter(Buffer& bp, uint64_t seen) {
  std::vector<TextChange> out;
  EXPECT_TRUE(bp.changes.since(seen, out));
  return out;
}

TEST(Splice, LinesOutAndBackKeepEveryPosition) {
  TextFixture t;
  t.set("a\nb{2m}b\nc{|}c\nd{m}d\ne");
  Buffer& bp = t.buffer();
  LineRun run;
  EXPECT_EQ(spliceOut(t.ed(), bp, lineAtNumber(bp, 1), 1, 2, run, 0), 2);
  // Positions on the lines that left go to the start of the line after.
  EXPECT_EQ(t.marked(), "a\n{2m}{|}d{m}d\ne");
  EXPECT_EQ(checkPositions(t.ed(), bp), "");
  EXPECT_EQ(run.count(), 2);
  EXPECT_EQ(spliceIn(t.ed(), bp, lineAtNumber(bp, 1), 1, run, 0), 2);
  EXPECT_TRUE(run.empty());
  EXPECT_EQ(t.marked(), "a\nbb\ncc\n{2m}{|}d{m}d\ne");
  EXPECT_EQ(checkPositions(t.ed(), bp), "");
  EXPECT_EQ(bp.lineCount, 5);
}

TEST(Splice, AnUndoableSpliceIsOneUndoStep) {
  TextFixture t;
  t.set("one\ntwo\n{|}three");
  Buffer& bp = t.buffer();
  t.driver().press("C-a");  // an edit session for undo to return to
  LineRun run;
  // The splice is called directly and not by a key, so the test advances the command count by
  // hand.
  ++t.ed().exec.commandCount;
  spliceOut(t.ed(), bp, bp.firstLine(), 0, 2, run, SPLICE_UNDO);
  EXPECT_EQ(t.driver().text(), "three\n");
  t.driver().press("C-_");
  EXPECT_EQ(t.driver().text(), "one\ntwo\nthree\n");
  // The run still holds the lines taken out. Left there, they would go in a second time ahead of
  // "x" and "y".
  run.clear();  // undo put back copies
  ASSERT_TRUE(run.appendText("x\ny\n"));
  ++t.ed().exec.commandCount;
  // The head ends the line list, so inserting before it, at number lineCount, appends to the
  // buffer.
  spliceIn(t.ed(), bp, bp.head, bp.lineCount, run, SPLICE_UNDO);
  EXPECT_EQ(t.driver().text(), "one\ntwo\nthree\nx\ny\n");
  // The motion makes this a fresh undo instead of a continuation of the earlier one.
  t.driver().press("C-f C-_");
  EXPECT_EQ(t.driver().text(), "one\ntwo\nthree\n");
  EXPECT_EQ(checkPositions(t.ed(), bp), "");
}

TEST(Splice, SetBufferTextPutsEveryWindowAtTheStart) {
  TextFixture t;
  t.set("old\nte{2|}xt{|}");
  setBufferText(t.ed(), t.buffer(), "new\nlines\n");
  // The markers are read back without a final newline, because marked() puts newlines only between
  // lines.
  EXPECT_EQ(t.marked(), "{2|}{|}new\nlines");
  EXPECT_EQ(checkPositions(t.ed(), t.buffer()), "");
}

TEST(PermuteLines, PositionsFollowTheirLinesOrKeepTheirPlaces) {
  TextFixture t;
  t.set("x\na{m}1\nb{2|}2\nc{|}3\ny");
  Buffer& bp = t.buffer();
  // Entry i names the old line that comes to place i, counted from the first line permuted.
  const std::vector<int32_t> order = {2, 0, 1};  // c, a, b
  ASSERT_EQ(permuteLines(t.ed(), t.cur(), lineAtNumber(bp, 1), 1, order), 1);
  EXPECT_EQ(t.marked(), "x\nc{|}3\na{m}1\nb{2|}2\ny");
  EXPECT_EQ(checkPositions(t.ed(), bp), "");
  const std::vector<int32_t> back = {1, 2, 0};
  // With the last argument true, positions keep their line number and offset: the dot at offset 1
  // of "c3" is afterwards at offset 1 of "a1".
  ASSERT_EQ(permuteLines(t.ed(), t.cur(), lineAtNumber(bp, 1), 1, back, true), 1);
  EXPECT_EQ(t.marked(), "x\na{|}1\nb{m}2\nc{2|}3\ny");
  EXPECT_EQ(checkPositions(t.ed(), bp), "");
  // Not a permutation, or past the end: nothing moves.
  for (const std::vector<int32_t>& bad : std::vector<std::vector<int32_t>>{{0, 0, 1}, {0, 1, 3}, {0, 1, 2, 3, 4}})
    EXPECT_EQ(permuteLines(t.ed(), t.cur(), lineAtNumber(bp, 1), 1, bad), 0);
  EXPECT_EQ(t.driver().text(), "x\na1\nb2\nc3\ny\n");
}

TEST(OverwriteChars, StaysInsideTheLine) {
  TextFixture t;
  t.set("ab{|}cd");
  EXPECT_EQ(overwriteChars(t.ed(), t.cur(), 1, "XY", 0), 1);
  // Two characters at offset 3 would pass the end of a four-character line, so nothing is written,
  // not even the one that fits.
  EXPECT_EQ(overwriteChars(t.ed(), t.cur(), 3, "ZZ", 0), 0);
  EXPECT_EQ(t.marked(), "aX{|}Yd");
}

TEST(ChangeLog, EachOperationSaysWhichLinesChanged) {
  struct Row {
    const char* name;
    const char* start;
    const char* keys;
    std::vector<TextChange> expect;
  };
  const std::vector<Row> rows = {
      {"typing", "a\nb{|}", "\"x\"", {{1, 1, 0}}},
      {"a line break", "a\nb{|}c", "return", {{1, 2, 1}}},
      {"joining", "a{|}\nb\nc", "C-d", {{0, 0, -1}}},
      {"a kill over lines", "{m}a\nb\nc{|}d", "C-w", {{0, 0, -2}}},
      {"transposing lines", "a\n{|}b\nc", "C-x C-t", {{1, 2, 0}}},
      {"a case change", "{|}ab cd", "esc u", {{0, 0, 0}, {0, 0, 0}}},
  };
  for (const Row& r : rows) {
    TextFixture t;
    t.set(r.start);
    // Taken after set(), so that the fixture's own edits are not counted.
    uint64_t seen = t.buffer().changes.sequence();
    t.driver().press(r.keys);
    EXPECT_EQ(changesAfter(t.buffer(), seen), r.expect) << r.name;
  }
}

TEST(ChangeLog, AReaderTooFarBehindStartsOver) {
  ChangeLog log;
  for (int i = 0; i < static_cast<int>(ChangeLog::kKept) + 5; ++i) log.append({i, i, 0});
  std::vector<TextChange> out;
  EXPECT_FALSE(log.since(0, out));
  ASSERT_TRUE(log.since(log.sequence() - 2, out));
  EXPECT_EQ(out, (std::vector<TextChange>{
                     {static_cast<int>(ChangeLog::kKept) + 3, static_cast<int>(ChangeLog::kKept) + 3, 0},
                     {static_cast<int>(ChangeLog::kKept) + 4, static_cast<int>(ChangeLog::kKept) + 4, 0}}));
  // A reader that is up to date succeeds with nothing, and the two entries already in the vector
  // are gone.
  EXPECT_TRUE(log.since(log.sequence(), out));
  EXPECT_TRUE(out.empty());
}

TEST(PositionCheck, SeesANumberThatIsNotItsLines) {
  TextFixture t;
  t.set("a\nb{|}\nc");
  EXPECT_EQ(checkPositions(t.ed(), t.buffer()), "");
  t.cur().markLine = t.buffer().firstLine();
  t.cur().markLineNo = 2;
  EXPECT_EQ(checkPositions(t.ed(), t.buffer()), "a window's mark line number is not its line's");
  // The mark's mismatch has to go first, so that the next message can come only from the second
  // window's dot.
  t.cur().markLine = nullptr;
  ++t.second().dotLineNo;
  EXPECT_EQ(checkPositions(t.ed(), t.buffer()), "a window's dot line number is not its line's");
}

}  // namespace
}  // namespace jo::test
