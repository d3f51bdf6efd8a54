// The line primitives against two windows in two frames and alpha marks:
// where every dot, mark and anchor ends, line counts, flags and limits.
#include "text/line_edit.hh"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "core/editor.hh"
#include "edit/marks.hh"
#include "text/text_fixture.hh"

namespace jo::test {
namespace {

// Runs the line functions on small marked texts and compares the text, the positions and the
// returned number. In the marked texts {|} and {m} are the current window's dot and mark, {2|} and
// {2m} those of the second window, and {a} and {b} alpha marks. Table tests give every row a fresh
// fixture, whose check() must return an empty string before and after the operation. Flags, length
// limits and spare room have tests of their own, and the last test compares thousands of random
// edits with a plain string.
struct EditCaseRow {
  const char* name;
  const char* start;
  std::function<int(Editor&)> op;
  const char* expect;
  int result;
};

const std::string kLong(40, 'x');  // a tail too long for splitting in place

void runTable(const std::vector<EditCaseRow>& rows) {
  for (const EditCaseRow& r : rows) {
    TextFixture t;
    t.set(r.start);
    // A start text that is already inconsistent ends the table here, since the results after it
    // would mean nothing. Later mismatches are only noted, so the other rows still run.
    ASSERT_EQ(t.check(), "") << r.name << " (setup)";
    EXPECT_EQ(r.op(t.ed()), r.result) << r.name;
    EXPECT_EQ(t.marked(), r.expect) << r.name;
    EXPECT_EQ(t.check(), "") << r.name;
  }
}

TEST(LinePrimitives, Insertion) {
  auto ins = [](const char* s) { return [s](Editor& ed) { return insertBytes(ed, s); }; };
  // insertBytes() and insertChars() return 1 for success, whereas insertText() returns the number
  // of characters, line ends included: "1\n2\n3" gives 5. The rows keep bare pointers, so strings
  // built with + must be written inside this call, where the temporaries live until it returns.
  runTable({
      // A dot at the insertion point moves on, a mark and an anchor stay before.
      {"in place", "ab{a}{2m}{2|}{m}{|}cd", ins("XY"), "ab{a}{2m}{m}XY{2|}{|}cd", 1},
      {"grown line", "ab{a}{2m}{2|}{m}{|}cd{b}", ins(kLong.c_str()), ("ab{a}{2m}{m}" + kLong + "{2|}{|}cd{b}").c_str(),
       1},
      {"empty buffer", "{|}", ins("X"), "X{|}", 1},
      {"end of buffer", "ab\n{2|}{|}", ins("X"), "ab\nX{2|}{|}", 1},
      {"text to a line start", "{m}{|}ab{2|}\ncd", [](Editor& ed) { return insertText(ed, "1\n2\n3", 0); },
       "{m}1\n2\n3{|}ab{2|}\ncd", 5},
      {"text mid-line", "a{m}{|}b{2|}\ncd", [](Editor& ed) { return insertText(ed, "1\n2\n3", 0); },
       "a{m}1\n2\n3{|}b{2|}\ncd", 5},
      {"newlines as characters", "a{|}b", [](Editor& ed) { return insertText(ed, "1\n2", INS_NL_PLAIN); }, "a1\n2{|}b",
       3},
      {"repeated characters", "a{|}b", [](Editor& ed) { return insertChars(ed, 3, '-'); }, "a---{|}b", 1},
  });
}

TEST(LinePrimitives, Split) {
  auto split = [](Editor& ed) { return splitLine(ed, 0); };
  // The long tail has 40 characters and the short one 2, so that both ways of dividing a line are
  // run; the positions must come out the same.
  runTable({
      // At the mark's position the mark stays on the first part, the dot goes on.
      {"short tail", "ab{a}{2m}{m}{|}c{b}d{2|}", split, "ab{a}{2m}{m}\n{|}c{b}d{2|}", 1},
      {"long tail", ("a{a}{m}{|}" + kLong + "{2|}").c_str(), split, ("a{a}{m}\n{|}" + kLong + "{2|}").c_str(), 1},
      {"at a line start", "x\n{a}{m}{|}ab\ny{2|}", split, "x\n{a}{m}\n{|}ab\ny{2|}", 1},
      {"at the end of the buffer", "ab\n{m}{|}", split, "ab\n{m}\n{|}", 1},
  });
}

TEST(LinePrimitives, Deletion) {
  // The count takes in line ends: del(5) over "b\nc\nd" removes three letters and two ends. Asking
  // for one more than can be removed still returns 1, so before the last "c" a count of 2 gives 1
  // and a count of 3 gives 0.
  auto del = [](int n) { return [n](Editor& ed) { return deleteText(ed, n, 0); }; };
  runTable({
      {"within a line", "a{|}b{a}c{2|}d{m}e", del(3), "a{a}{2|}{m}{|}e", 1},
      {"across lines", "a{|}b{a}\nc{2|}\nd{m}e", del(5), "a{a}{2|}{m}{|}e", 1},
      {"from a line start", "x\n{2m}{|}ab\ncd{2|}", del(3), "x\n{2m}{|}cd{2|}", 1},
      {"later lines renumber", "{|}a\nb\nc{m}\nd{2|}", del(2), "{|}b\nc{m}\nd{2|}", 1},
      // The last line's end goes only with the whole line.
      {"last char, 2", "ab{|}c", del(2), "ab{|}", 1},
      {"last char, 3", "ab{|}c", del(3), "ab{|}", 0},
      {"whole last line", "x\n{|}abc", del(4), "x\n{|}", 1},
      {"whole last line and more", "x\n{|}abc", del(6), "x\n{|}", 0},
      {"on the head line", "x\n{|}", del(1), "x\n{|}", 0},
  });
}

TEST(LinePrimitives, ProtectedLines) {
  // Line numbers start at 0. The flag is set inside each operation, after the fixture has placed
  // its text.
  auto protect = [](Editor& ed, int no) { lineAtNumber(*ed.curBuffer(), no)->flags |= LINE_PROTECTED; };
  runTable({
      {"no split", "a{|}b",
       [&](Editor& ed) {
         protect(ed, 0);
         // A refused split returns -1, while a refused delete returns 0.
         return splitLine(ed, 0);
       },
       "a{|}b", -1},
      {"no join onto it", "ab{|}\ncd",
       [&](Editor& ed) {
         protect(ed, 0);
         return deleteText(ed, 1, 0);
       },
       "ab{|}\ncd", 0},
      {"no join of it", "ab{|}\ncd",
       [&](Editor& ed) {
         // Protecting the second line is enough to stop the join, just as protecting the first is.
         protect(ed, 1);
         return deleteText(ed, 1, 0);
       },
       "ab{|}\ncd", 0},
      {"whole line from its start", "{|}ab\ncd",
       [&](Editor& ed) {
         protect(ed, 0);
         // A count of 3 covers "ab" and its line end. Taking a protected line away whole is
         // allowed; changing part of it is not.
         return deleteText(ed, 3, 0);
       },
       "{|}cd", 1},
      {"split for undo", "a{|}b",
       [&](Editor& ed) {
         protect(ed, 0);
         // INS_RESTORE passes over the protection, so that undo can put back a line end in a
         // protected line.
         return splitLine(ed, INS_RESTORE);
       },
       "a\n{|}b", 1},
  });
  // The table does not look at messages, so the text shown for a refused split is checked
  // separately.
  TextFixture t;
  t.set("a{|}b");
  protect(t.ed(), 0);
  splitLine(t.ed(), 0);
  EXPECT_EQ(t.driver().message(), "[Protected Line!]");
}

TEST(LinePrimitives, SplitFlags) {
  TextFixture t;
  t.set("ab{|}cd");
  Line* lp = t.buffer().firstLine();
  lp->flags |= LINE_NO_EOL | LINE_PROTECTED | 0x0100 | 0x3000;
  // The line is protected, so only a restoring split gets through.
  ASSERT_EQ(splitLine(t.ed(), INS_RESTORE), 1);
  Line* first = t.buffer().firstLine();
  // The mask leaves the low four bits out. The first part keeps the flags of the line, except
  // LINE_NO_EOL, which goes to the second part because that one now ends the text.
  EXPECT_EQ(first->flags & 0xfff0, LINE_PROTECTED | 0x0100 | 0x3000);
  EXPECT_EQ(first->next->flags & 0xfff0, LINE_NO_EOL);
  EXPECT_EQ(t.check(), "");
}

TEST(LinePrimitives, LinesInsertedAtALineStartLeaveItsEndAlone) {
  TextFixture t;
  t.set("a\n{|}bc");
  Line* last = lineAtNumber(t.buffer(), 1);
  last->flags |= LINE_NO_EOL | 0x0200;
  ASSERT_EQ(insertText(t.ed(), "x\ny\n", 0), 4);
  EXPECT_EQ(t.marked(), "a\nx\ny\n{|}bc");
  Line* first = lineAtNumber(t.buffer(), 1);
  // The new line "x" now stands where "bc" stood and takes over its 0x0200 flag. The old Line
  // object still holds "bc" and keeps LINE_NO_EOL, which must stay with the last line.
  EXPECT_EQ(first->flags & 0xfff0, 0x0200);
  EXPECT_EQ(last->flags & 0xfff0, LINE_NO_EOL);
  EXPECT_EQ(t.check(), "");
}

TEST(LinePrimitives, JoinKeepsTheLastLineEnd) {
  TextFixture t;
  t.set("a{|}b\ncd");
  lineAtNumber(t.buffer(), 1)->flags |= LINE_NO_EOL;
  t.buffer().firstLine()->flags |= 0x2000;  // a line scheme
  // The two characters are "b" and the line end, so "cd" joins the "a".
  ASSERT_EQ(deleteText(t.ed(), 2, 0), 1);
  EXPECT_EQ(t.marked(), "a{|}cd");
  // The joined line has its scheme from the first line and its missing line end from the second;
  // the mask picks out just these bits.
  EXPECT_EQ(t.buffer().firstLine()->flags & 0xf010, 0x2000 | LINE_NO_EOL);
  EXPECT_EQ(t.buffer().lineCount, 1);
}

TEST(LinePrimitives, LineLengthLimit) {
  // One below the limit, a further character still fits; at the limit it is refused with 0. Either
  // way the line ends up exactly kMaxLineLength long.
  for (int start : {kMaxLineLength - 1, kMaxLineLength}) {
    TextFixture t;
    t.set("{|}");
    ASSERT_EQ(insertChars(t.ed(), start, 'x'), 1);
    int ok = insertChars(t.ed(), 1, 'y');
    EXPECT_EQ(ok, start < kMaxLineLength ? 1 : 0) << start;
    EXPECT_EQ(t.buffer().firstLine()->length, kMaxLineLength) << start;
    if (!ok) {
      EXPECT_EQ(t.driver().message(), "[Line too long!]");
    }
    EXPECT_EQ(t.check(), "");
  }
  // A join that would be too long stops before the second line.
  TextFixture t;
  t.set("{|}");
  insertChars(t.ed(), 40000, 'a');
  splitLine(t.ed(), 0);
  insertChars(t.ed(), 40000, 'b');
  Window& w = t.cur();
  w.setDot(t.buffer().firstLine(), 0, 39999);
  // The count covers the last "a", the line end and the first "b". The "a" is removed, but joining
  // 39999 characters with the 40000 that follow would pass the limit, so the delete stops there
  // and both lines remain.
  EXPECT_EQ(deleteText(t.ed(), 3, 0), 0);
  EXPECT_EQ(t.buffer().lineCount, 2);
  EXPECT_EQ(t.buffer().firstLine()->length, 39999);
  EXPECT_EQ(t.check(), "");
}

TEST(LinePrimitives, SpareRoomRules) {
  for (int n : {0, 5, 100, 1000}) {
    Line* fit = lineAlloc(n, false);
    Line* room = lineAlloc(n, true);
    // An exact line may have up to 7 spare bytes from rounding. A line with room has at least 12,
    // and with the same rounding at most 19.
    EXPECT_LE(fit->spare, 7) << n;
    EXPECT_GE(room->spare, 12) << n;
    EXPECT_LE(room->spare, 19) << n;
    // These lines were never linked into a buffer, so the test has to free them itself.
    lineFree(fit);
    lineFree(room);
  }
  // Cutting 1000 characters to 10 would leave about 990 spare, so the line is allocated anew.
  // Cutting to 900 leaves about 100, below the limit of 256, and the line stays where it is.
  for (auto [cut, moves] : {std::pair{10, true}, std::pair{900, false}}) {
    TextFixture t;
    t.set("{|}");
    insertChars(t.ed(), 1000, 'x');
    Line* before = t.buffer().firstLine();
    // The line can move, so work goes on with the returned pointer and the old one is only
    // compared. Windows pointing at the old line must have been moved along, which the dot check
    // confirms.
    Line* after = lineSetLength(t.ed(), before, cut);
    EXPECT_EQ(after != before, moves) << cut;
    EXPECT_LT(after->spare, 256);
    EXPECT_EQ(after->length, cut);
    EXPECT_EQ(t.cur().dotLine, after);
  }
}

TEST(LinePrimitives, WindowsOfOtherFramesAreFlagged) {
  TextFixture t;
  t.set("ab{|}");
  // Cleared first, so that the flags found afterwards can only come from the split made through
  // the other window.
  t.second().updateFlags = 0;
  splitLine(t.ed(), 0);
  EXPECT_EQ(t.second().updateFlags & kUpdLines, kUpdLines);
}

TEST(Anchors, MovingOneDropsTheOldLinesBit) {
  TextFixture t;
  t.set("{a}ab\n{b}cd{|}");
  Buffer& bp = t.buffer();
  // Anchor "a" moves from the first line to the second. With false as the last argument the move
  // is reported as overwriting.
  EXPECT_EQ(setAnchor(t.ed(), bp, 'a', t.cur().dotLine, 1, false), 1);
  EXPECT_EQ(t.driver().message(), "[overwriting existing mark]");
  EXPECT_EQ(t.marked(), "ab\n{b}c{a}d{|}");
  EXPECT_EQ(t.check(), "");
  EXPECT_TRUE(removeAnchor(bp, 'b'));
  EXPECT_EQ(t.check(), "");
  setAnchor(t.ed(), bp, 'b', t.cur().dotLine, 0, true);
  // The anchor set last is listed first; the names are not in alphabetical order.
  EXPECT_EQ(alphaMarkNames(bp), "ba");
}

}  // namespace
}  // namespace jo::test

namespace jo::test {
namespace {

// Random edits at random places, every window and anchor somewhere in the
// text, against a plain string holding what the buffer must read.
TEST(LinePrimitives, RandomEditsKeepTextAndInvariants) {
  TextFixture t;
  t.set("{|}one\ntwo\n\nthree four\nfive");
  std::string model = "one\ntwo\n\nthree four\nfive\n";
  // A fixed seed makes each run the same, so a step number in a failure message can be reached
  // again.
  uint32_t seed = 12345;
  auto rnd = [&](uint32_t n) {
    seed = seed * 1103515245u + 12345u;
    // The low bits of such a generator repeat after short periods, so they are shifted out before
    // the remainder is taken.
    return (seed >> 8) % n;
  };
  auto place = [&](auto&& put) {
    Buffer& bp = t.buffer();
    // The range includes lineCount itself, which stands for the head line after the last one, so
    // edits at the end of the buffer are tried too.
    int32_t no = static_cast<int32_t>(rnd(bp.lineCount + 1));
    Line* lp = lineAtNumber(bp, no);
    put(lp, no, static_cast<int>(rnd(lp->length + 1u)));
  };
  const char* pieces[] = {"x", "ab", "\n", "p\nq", "\n\n", "tail\n", "12345678901234567890123456789012345678901"};
  for (int step = 0; step < 3000; ++step) {
    Window& w = t.cur();
    place([&](Line* lp, int32_t no, int off) { w.setDot(lp, no, off); });
    place([&](Line* lp, int32_t no, int off) { t.second().setDot(lp, no, off); });
    place([&](Line* lp, int32_t no, int off) { w.setMark(lp, no, off); });
    if (rnd(4) == 0)
      place([&](Line* lp, int32_t, int off) { setAnchor(t.ed(), t.buffer(), 'a' + rnd(3), lp, off, true); });
    bool atHead = w.dotLine == t.buffer().head;
    size_t at = model.size();
    if (!atHead) {
      at = 0;
      for (Line* lp = t.buffer().firstLine(); lp != w.dotLine; lp = lp->next) at += lp->length + 1u;
      at += w.dotOffset;
    }
    std::string what;
    // Two of the four values delete, so about half of the steps remove text and the buffer does
    // not just grow.
    switch (rnd(4)) {
      case 0: {
        std::string s = pieces[rnd(7)];
        what = "insert " + s;
        EXPECT_EQ(insertText(t.ed(), s, 0), static_cast<int>(s.size()));
        // Text put in on the head line becomes new last lines, so a piece without a line end gets
        // one: "p\nq" adds "p\nq\n". The returned number counts only the piece itself.
        if (atHead) model += s + (s.back() == '\n' ? "" : "\n");
        else model.insert(at, s);
        break;
      }
      case 1:
        what = "split";
        EXPECT_EQ(splitLine(t.ed(), 0), 1);
        if (atHead) model += "\n";
        else model.insert(at, "\n");
        break;
      default: {
        int n = 1 + static_cast<int>(rnd(12));
        what = "delete " + std::to_string(n);
        int got = deleteText(t.ed(), n, 0);
        if (atHead) {
          EXPECT_EQ(got, 0);
          break;
        }
        // All text from the dot on can go, except that the last line end stays unless the dot is
        // at a line start. With "ab\n" and the dot at 1, most is 3 - 1 - 1 = 1: a count of 2
        // removes one character and returns 1, a count of 3 returns 0.
        long most = static_cast<long>(model.size() - at) - (w.dotOffset == 0 ? 0 : 1);
        long done = n < most ? n : most;
        EXPECT_EQ(got, n - done <= 1 ? 1 : 0) << what << " at step " << step;
        model.erase(at, static_cast<size_t>(done));
        break;
      }
    }
    // Stops at the first difference, since later steps would work on texts that no longer agree.
    ASSERT_EQ(t.driver().text(), model) << what << " at step " << step;
    ASSERT_EQ(t.check(), "") << what << " at step " << step;
    // Text and model are restarted together to keep the line walks short. The dots and the mark
    // are placed anew at the top of the next step.
    if (model.size() > 4000) {
      t.set("{|}seed\n");
      model = "seed\n";
    }
  }
}

}  // namespace
}  // namespace jo::test
