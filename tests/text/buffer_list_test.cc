// The buffer life cycle, hooks by name, the mode commands and the buffer list.
#include "core/commands.hh"
#include "core/loop.hh"
#include "file/file_fixture.hh"
#include "file/file_hooks.hh"
#include "file/file_state.hh"
#include "text/buffer_modes.hh"
#include "text/line_edit.hh"

namespace jo::test {
namespace {

// Runs editor commands by name or through their cmd:: functions and checks the buffers, messages
// and files they leave. Answers to prompts have to be queued as keys before the command is called,
// which is why the helper takes them and queues them first. It then looks up the command and
// executes it directly, with f telling whether the argument n was given. Tests on FileTest also
// use real files, written with put() and named with path().
int run(EditorDriver& d, const char* name, int f, int n, const char* keys = nullptr) {
  if (keys) d.keys(keys);
  int id = d.ed().commands.find(name);
  return executeCommand(d.ed(), id, f, n);
}

TEST(BufferHooks, NamesAreTrimmedOfCopiesAndBackups) {
  EditorDriver d;
  ASSERT_TRUE(d.start());
  struct Case {
    const char* buffer;
    const char* file;
    const char* trimmed;
  };
  // The "<1>" of a copy goes only when the rest is the name of the buffer's file, so it stays with
  // "/b/y.c". Backup endings go whatever the file: "~", a repeated "~~" and a numbered ".~12~".
  // "x.~3" lacks the closing tilde and is kept whole.
  const Case cases[] = {
      {"x.c<1>", "/b/x.c", "x.c"},  {"x.c<1>", "/b/y.c", "x.c<1>"}, {"x.c~", "", "x.c"},
      {"x.c.~12~", "", "x.c"},      {"x.c~~", "", "x.c"},
      {"x.~3", "", "x.~3"},         {"x.c", "", "x.c"},
  };
  for (const auto& c : cases) {
    Buffer* bp = findBuffer(d.ed(), c.buffer, BFND_CREATE);
    // The file name is set for each case, also for the empty ones, because "x.c<1>" comes twice
    // and must not be judged by the file of the case before.
    bp->fileName = c.file;
    EXPECT_EQ(trimmedHookName(*bp), c.trimmed) << c.buffer;
  }
}

TEST_F(FileTest, UniqueBuffersAndNameHooks) {
  put(path("x.c"), "int x;\n");
  Buffer* first = findBuffer(ed(), "x.c", BFND_CREATE);
  // The name "x.c" is taken by the first buffer, so BFND_UNIQUE makes a second one with a number
  // added instead of returning the first.
  Buffer* copy = findBuffer(ed(), path("x.c"), BFND_CREATE | BFND_UNIQUE);
  EXPECT_EQ(copy->name, "x.c<1>");
  EXPECT_NE(first, copy);
  copy->fileName = path("x.c");
  // Two prompts are answered here: the list of name endings, then the hook's name.
  d.keys("\".c .h\" return \"fhook-c\" return");
  ASSERT_EQ(cmd::addFileHook(ed(), 0, 1), 1);
  // The hook's macro file is looked for along the search path only.
  ed().settings.searchPath = dir;
  put(path("x.c"), "");
  // The macro file does not exist in the search path, and the message naming it is the proof that
  // the ".c" rule was picked, although the buffer's own name ends in "<1>".
  chooseFileHook(ed(), *copy);
  EXPECT_EQ(d.message(), "Failed to find file [hkc.jmf]");
  // A content rule keeps its line count and sign.
  d.keys("\"^#!\" return \"fhook-sh\" return");
  ASSERT_EQ(cmd::addFileHook(ed(), 1, -3), 1);
  EXPECT_EQ(ed().files.hooks.back().rule, -3);
  // An argument of 0 empties the whole rule list, the name rule as well as the content rule, and
  // asks nothing, so no keys are queued.
  ASSERT_EQ(cmd::addFileHook(ed(), 1, 0), 1);
  EXPECT_TRUE(ed().files.hooks.empty());
}

TEST(BufferCommands, FindBufferCreatesOnlyWhenAsked) {
  EditorDriver d;
  ASSERT_TRUE(d.start());
  // With an argument of 0 an unknown name is refused with 0. The lookup after it passes no flags,
  // so it cannot create the buffer it is checking for.
  EXPECT_EQ(run(d, "find-buffer", 1, 0, "\"nope\" return"), 0);
  EXPECT_EQ(findBuffer(d.ed(), "nope", 0), nullptr);
  EXPECT_EQ(run(d, "find-buffer", 0, 1, "\"made\" return"), 1);
  ASSERT_NE(findBuffer(d.ed(), "made", 0), nullptr);
  EXPECT_EQ(d.ed().curBuffer()->name, "made");
  // Showing the new buffer has also activated it, so Nact is clear.
  EXPECT_FALSE(d.ed().curBuffer()->hasMode(Mode::Nact));
}

TEST(BufferCommands, NextBufferSkipsHiddenAndWraps) {
  EditorDriver d;
  ASSERT_TRUE(d.start());
  for (const char* n : {"a", "b", "c"}) findBuffer(d.ed(), n, BFND_CREATE);
  findBuffer(d.ed(), "b", 0)->modes.set(Mode::Hide);
  run(d, "find-buffer", 0, 1, "\"a\" return");
  // The list order is *scratch*, a, b, c with b hidden. Starting from a, the steps give c, then
  // wrap to *scratch*, then a, then c again.
  const char* expect[] = {"c", "*scratch*", "a", "c"};
  for (const char* e : expect) {
    run(d, "next-buffer", 0, 1);
    EXPECT_EQ(d.ed().curBuffer()->name, e);
  }
  // A negative argument walks the other way and skips the hidden b too, so c leads back to a.
  run(d, "next-buffer", 1, -1);
  EXPECT_EQ(d.ed().curBuffer()->name, "a");
}

TEST(BufferCommands, DeletingTheOnlyBufferLeavesAnEmptyScratch) {
  EditorDriver d;
  ASSERT_TRUE(d.start());
  d.setText("text{|}");
  // The bare return accepts the buffer offered by the prompt, which is the current one.
  EXPECT_EQ(run(d, "delete-buffer", 1, 2, "return"), 1);
  Buffer* bp = d.ed().curBuffer();
  EXPECT_EQ(bp->name, "*scratch*");
  // A line count of 0 means that only the head line is left, which is not counted.
  EXPECT_EQ(bp->lineCount, 0);
  // An unknown name fails with -1, unlike the 0 that find-buffer gives when it may not create.
  EXPECT_EQ(run(d, "delete-buffer", 0, 1, "\"ghost\" return"), -1);
  EXPECT_EQ(d.message(), "[ghost: no such buffer]");
}

TEST(BufferCommands, ClearingAChangedBufferAsks) {
  EditorDriver d;
  ASSERT_TRUE(d.start());
  Buffer* bp = findBuffer(d.ed(), "work", BFND_CREATE);
  // addLinesBefore() links the lines in but leaves the count to its caller, so the returned number
  // has to be added or checkInvariants() would fail at the end.
  bp->lineCount += addLinesBefore(bp->head, "keep");
  // The line was put in below the level of the editing commands, so the buffer is marked as
  // changed by hand; without that there would be nothing to ask about.
  bp->modes.set(Mode::Edit);
  d.keys("n");
  EXPECT_EQ(clearBuffer(d.ed(), *bp), 0);
  EXPECT_EQ(bp->lineCount, 1);
  d.keys("y");
  EXPECT_EQ(clearBuffer(d.ed(), *bp), 1);
  EXPECT_EQ(bp->lineCount, 0);
  // A cleared buffer is inactive again, as one that has not been shown yet.
  EXPECT_TRUE(bp->hasMode(Mode::Nact));
  EXPECT_EQ(bp->checkInvariants(), "");
}

TEST(BufferModes, ArgumentCodesAndRefusals) {
  EditorDriver d;
  ASSERT_TRUE(d.start());
  Buffer* bp = d.ed().curBuffer();
  // The argument is the mode's number plus 2. If the number were 5, then 7 would turn the mode on
  // and -7 off; 128 + 7, used below while the mode is off, turns it on and reports it.
  const int wrap = static_cast<int>(Mode::Wrap) + 2;
  EXPECT_EQ(run(d, "buffer-mode", 1, wrap), 1);
  EXPECT_TRUE(bp->hasMode(Mode::Wrap));
  EXPECT_EQ(run(d, "buffer-mode", 1, -wrap), 1);
  EXPECT_FALSE(bp->hasMode(Mode::Wrap));
  EXPECT_EQ(run(d, "buffer-mode", 1, 128 + wrap), 1);
  EXPECT_TRUE(bp->hasMode(Mode::Wrap));
  EXPECT_EQ(d.message(), "[Buffer wrap mode is now on]");
  // Some modes belong to the editor itself and are refused with -1, in the global set as well as
  // in a buffer.
  EXPECT_EQ(run(d, "global-mode", 1, static_cast<int>(Mode::Del) + 2), -1);
  EXPECT_EQ(d.message(), "[Cannot change this mode]");
  EXPECT_EQ(run(d, "buffer-mode", 1, static_cast<int>(Mode::Pipe) + 2), -1);
  // Without an argument the mode is asked for by name.
  EXPECT_EQ(run(d, "buffer-mode", 0, 1, "\"nosuch\" return"), -1);
  EXPECT_EQ(d.message(), "[No such mode]");
  EXPECT_EQ(run(d, "buffer-mode", 0, 1, "\"binary\" return"), 1);
  // Binary and Rbin exclude each other: turning the second on clears the first.
  EXPECT_EQ(run(d, "buffer-mode", 1, static_cast<int>(Mode::Rbin) + 2), 1);
  EXPECT_FALSE(bp->hasMode(Mode::Binary));
  bp->modes.set(Mode::Edit);
  EXPECT_EQ(run(d, "buffer-mode", 1, -(static_cast<int>(Mode::Edit) + 2)), 1);
  EXPECT_FALSE(bp->hasMode(Mode::Edit));
}

TEST_F(FileTest, FindFileWithWildcardMakesBuffersAndReadsOnlyTheShownOne) {
  for (const char* n : {"a.c", "b.c", "c.c", "d.h"}) put(path(n), std::string(n) + "\n");
  d.keys("\"" + path("*.c") + "\" return");
  ASSERT_EQ(cmd::findFile(ed(), 0, 1), 1);
  int made = 0, read = 0;
  for (Buffer* bp = ed().buffers; bp; bp = bp->next) {
    if (bp->fileName.ends_with(".c")) ++made;
    // A buffer that still has Nact has a file name but no text read from it yet.
    if (bp->fileName.ends_with(".c") && !bp->hasMode(Mode::Nact)) ++read;
  }
  // The pattern matches a.c, b.c and c.c but not d.h. Each match gets a buffer, and only a.c, the
  // one shown, is read.
  EXPECT_EQ(made, 3);
  EXPECT_EQ(read, 1);
  EXPECT_EQ(d.ed().curBuffer()->name, "a.c");
  d.keys("\"" + path("missing") + "\" return");
  // The argument 0 forbids creating, so a missing file is reported instead of opening an empty
  // buffer for it.
  EXPECT_EQ(cmd::findFile(ed(), 1, 0), 0);
  EXPECT_EQ(d.message(), "[Failed to find file " + path("missing") + "]");
}

TEST_F(FileTest, FoundAgainChecksTheDisk) {
  put(path("f"), "one\ntwo\nthree\n");
  d.keys("\"" + path("f") + "\" return");
  ASSERT_EQ(cmd::findFile(ed(), 0, 1), 1);
  // Leaving for another buffer makes the next find-file come back to one that is already loaded.
  run(d, "find-buffer", 0, 1, "\"*scratch*\" return");
  d.keys("\"" + path("f") + "\" return");
  ASSERT_EQ(cmd::findFile(ed(), 0, 1), 1);
  EXPECT_EQ(d.message(), "[Old buffer]");
  // Changed behind the editor's back: reload and keep the line.
  d.ed().curWindow()->setDot(d.ed().curBuffer()->firstLine()->next, 1, 0);
  run(d, "find-buffer", 0, 1, "\"*scratch*\" return");
  // The new text has another length as well, 19 bytes instead of 14, so the change does not rest
  // on the file time alone.
  put(path("f"), "ONE\nTWO\nTHREE\nFOUR\n");
  // The extra "y" answers the question whether to read the changed file again.
  d.keys("\"" + path("f") + "\" return y");
  ASSERT_EQ(cmd::findFile(ed(), 0, 1), 1);
  EXPECT_EQ(d.ed().curBuffer()->firstLine()->text(), std::string("ONE"));
  EXPECT_EQ(d.ed().curWindow()->dotLineNo, 1);
}

TEST_F(FileTest, ListBuffersShortForm) {
  put(path("f.txt"), "1\n2\n");
  d.keys("\"" + path("f.txt") + "\" return");
  ASSERT_EQ(cmd::findFile(ed(), 0, 1), 1);
  // This buffer is created but never shown, so its row below starts with a blank where f.txt has
  // an "@".
  findBuffer(ed(), "with space", BFND_CREATE);
  ASSERT_EQ(run(d, "list-buffers", 0, 1), 1);
  Buffer* list = findBuffer(ed(), "*buffers*", 0);
  auto l = lines(*list);
  ASSERT_GE(l.size(), 5u);
  EXPECT_EQ(l[0], "AC    Size Buffer          File");
  EXPECT_EQ(l[1], "--    ---- ------          ----");
  // The name field is 17 columns: the name between spaces, or in quotes.
  EXPECT_EQ(l[2], "@        - *buffers*       ");
  EXPECT_EQ(l[4], "@        3 f.txt           " + path("f.txt"));
  // The opening quote takes the place of the leading space, so names still line up: 1 + 10 + 1
  // characters and 5 blanks fill the 17 columns.
  EXPECT_EQ(l[5], "         -\"with space\"     ");
  EXPECT_TRUE(list->hasMode(Mode::View));
}

TEST_F(FileTest, SaveSomeBuffersWithoutAsking) {
  for (const char* n : {"p", "q"}) {
    put(path(n), "x\n");
    Buffer* bp = load(path(n));
    // This writes straight into the line's storage, which does not mark the buffer as changed.
    // Edit has to be set by hand for the save to pick it up.
    bp->firstLine()->text()[0] = 'y';
    bp->modes.set(Mode::Edit);
  }
  // The argument 0 saves without questions, so no keys are queued.
  ASSERT_EQ(cmd::saveSomeBuffers(ed(), 1, 0), 1);
  EXPECT_EQ(get(path("p")), "y\n");
  EXPECT_EQ(get(path("q")), "y\n");
  EXPECT_FALSE(anyBufferChanged(ed()));
}

}  // namespace
}  // namespace jo::test
