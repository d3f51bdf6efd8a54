// The file commands through their prompts: append-buffer and file-op.
#include "core/commands.hh"
#include "file/file_fixture.hh"
#include "macro/variables.hh"
#include "text/line_edit.hh"

namespace jo::test {
namespace {

// Drives commands by queueing the answers to their prompts as keys and then calling the command
// function directly. The keys must be queued first, because the command takes them while it runs.
// Results are judged by the return value, the files on disk or the buffer text, and sometimes the
// message.
TEST_F(FileTest, AppendBufferAppendsCreatesAndOverwrites) {
  Buffer* bp = ed().curBuffer();
  // addLinesBefore returns how many lines it added but leaves the buffer's count to the caller.
  bp->lineCount += addLinesBefore(bp->head, "more\n");
  bp->modes.clear(Mode::Nact);
  put(path("log"), "first\n");
  d.keys("\"" + path("log") + "\" return");
  ASSERT_EQ(cmd::appendBuffer(ed(), 0, 1), 1);
  EXPECT_EQ(get(path("log")), "first\nmore\n");
  d.keys("\"" + path("log") + "\" return");
  // The argument 4 replaces the contents; appending again would have left "first" and two "more"
  // lines.
  ASSERT_EQ(cmd::appendBuffer(ed(), 1, 4), 1);
  EXPECT_EQ(get(path("log")), "more\n");
  // A missing file is created only when the user agrees.
  d.keys("\"" + path("new") + "\" return n");
  EXPECT_EQ(cmd::appendBuffer(ed(), 1, 1), 0);
  EXPECT_FALSE(exists(path("new")));
  d.keys("\"" + path("new") + "\" return y");
  EXPECT_EQ(cmd::appendBuffer(ed(), 1, 1), 1);
  EXPECT_EQ(get(path("new")), "more\n");
}

TEST_F(FileTest, FileOperations) {
  put(path("a"), "A");
  ::mkdir(path("d").c_str(), 0755);
  // n is a set of bits choosing the operation and its options. The calls below share one
  // directory, so each relies on the files left by those before it.
  auto op = [&](int n, const std::string& keys) {
    d.keys(keys);
    return cmd::fileOp(ed(), 1, n);
  };
  // The trailing space lets several answers be joined into one key string.
  auto q = [&](const std::string& p) { return "\"" + path(p) + "\" return "; };
  EXPECT_EQ(op(0x80, q("a") + q("b")), 1);
  EXPECT_EQ(get(path("b")), "A");
  EXPECT_EQ(op(0x80, q("a") + q("d")), 1);  // into a directory: the same leaf
  EXPECT_EQ(get(path("d/a")), "A");
  EXPECT_EQ(op(0x40, q("b") + q("c")), 1);
  EXPECT_FALSE(exists(path("b")));
  EXPECT_EQ(get(path("c")), "A");
  EXPECT_EQ(op(0x20 | 0x02, q("c")), 1);  // delete keeping a backup
  EXPECT_EQ(get(path("c~")), "A");
  EXPECT_EQ(op(0x20, q("c~")), 1);
  EXPECT_FALSE(exists(path("c~")));
  EXPECT_EQ(op(0x100, q("d")), 0);
  EXPECT_EQ(d.message(), "[" + path("d") + " already exists]");
  EXPECT_EQ(op(0x100, q("e")), 1);
  EXPECT_TRUE(std::filesystem::is_directory(path("e")));
  EXPECT_EQ(op(0x200, q("a") + "\"0600\" return"), 1);
  EXPECT_EQ(modeOf(path("a")), 0600u);
  EXPECT_EQ(op(0x200, q("none") + "\"0600\" return"), 0);
  EXPECT_EQ(op(0x80 | 0x01 | 0x04, q("a") + q("d/a")), 0);  // refuses to overwrite
  EXPECT_EQ(op(0, ""), 0);
  EXPECT_EQ(d.message(), "[No operation set]");
}

TEST_F(FileTest, InsertFileGoesBeforeTheDotLine) {
  put(path("ins"), "one\ntwo\n");
  d.setText("top\n{|}bottom");
  d.keys("\"" + path("ins") + "\" return");
  ASSERT_EQ(cmd::insertFile(ed(), 1, 2), 1);
  EXPECT_EQ(d.text(), "top\none\ntwo\none\ntwo\nbottom\n");
  Window* wp = ed().curWindow();
  EXPECT_EQ(wp->dotLineNo, 5);
  EXPECT_EQ(std::string(wp->dotLine->text()), "bottom");
  EXPECT_EQ(wp->markLineNo, 3);
  EXPECT_EQ(ed().curBuffer()->checkInvariants(), "");
  // A part of the file: the last 4 bytes, as whole lines.
  d.setText("{|}x");
  d.keys("\"" + path("ins") + "\" return \"-4\" return \"4\" return");
  // A negative argument makes the command also ask for an offset and a length. Offset -4 counts
  // back from the end of the 8 bytes, so reading starts at byte 4, "two".
  ASSERT_EQ(cmd::insertFile(ed(), 1, -1), 1);
  EXPECT_EQ(d.text(), "two\nx\n");
}

}  // namespace
}  // namespace jo::test
