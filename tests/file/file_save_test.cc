// Saving: failures leave the original whole, links and permissions survive,
// backups and auto-save files are never more open than the file.
#include <csignal>

#include "display/display_state.hh"
#include "display/message_line.hh"
#include "file/auto_save.hh"
#include "file/file_fixture.hh"
#include "file/file_save.hh"
#include "file/file_state.hh"
#include "text/line_edit.hh"

namespace jo::test {
namespace {

constexpr KeyCode kForward{0x06};  // C-f

// Makes a buffer that looks typed rather than read: Edit is set because saveBufferChecked takes a
// buffer without it as unchanged. It has no file name until the caller sets one.
Buffer* bufferWith(Editor& ed, const std::string& name, const std::string& text) {
  Buffer* bp = findBuffer(ed, name, BFND_CREATE | BFND_RESET);
  bp->lineCount += addLinesBefore(bp->head, text);
  bp->modes.clear(Mode::Nact);
  bp->modes.set(Mode::Edit);
  return bp;
}

TEST_F(FileTest, ReadOnlyFileAndUnwritableDirectoryRefuseAndKeepTheOriginal) {
  std::string sub = path("ro/");
  ::mkdir(sub.c_str(), 0755);
  // Once chowned, the file belongs to the other user but its directory does not. No temporary file
  // can be made beside it, so a save has to rewrite it in place.
  put(sub + "locked", "old\n");
  ::chown((sub + "locked").c_str(), 65534, 65534);
  // The refusal has to come from the 0444 mode of the file itself. Replacing it by rename would
  // get past that mode, as rename asks for write permission on the directory.
  put(path("readonly"), "old\n");
  ::chmod(path("readonly").c_str(), 0444);
  ::chown(path("readonly").c_str(), 65534, 65534);
  int code = asNobody([&] {
    Buffer* bp = bufferWith(ed(), "x", "new");
    std::string ro = path("readonly"), fresh = sub + "fresh";
    // Each failed check sets its own bit, so the returned code names them: 34 would be 2 + 32, the
    // wrong message and a failed rewrite in place.
    int bad = 0;
    // A read-only file in a writable directory.
    if (writeOutBuffer(ed(), *bp, 0, &ro) != 0) bad |= 1;
    if (ed().display.messageLog.back() != "[Cannot open file \"" + ro + "\" for writing]") bad |= 2;
    if (!bp->hasMode(Mode::Edit)) bad |= 4;
    // A new file in a directory this user cannot write.
    if (writeOutBuffer(ed(), *bp, 0, &fresh) != 0) bad |= 8;
    if (exists(fresh)) bad |= 16;
    // A writable file there is rewritten in place.
    std::string locked = sub + "locked";
    if (writeOutBuffer(ed(), *bp, 0, &locked) != 1) bad |= 32;
    return bad;
  });
  EXPECT_EQ(code, 0);
  EXPECT_EQ(get(sub + "locked"), "new\n");
  EXPECT_EQ(get(path("readonly")), "old\n");
  EXPECT_EQ(modeOf(path("readonly")), 0444u);
}

TEST_F(FileTest, FileSizeLimitFailsTheSaveAndKeepsTheOriginal) {
  std::string original(1000, 'o');
  put(path("f"), original);
  put(path("hard"), original);
  ::link(path("hard").c_str(), path("hard2").c_str());
  int code = withFileSizeLimit(4096, [&] {
    Buffer* bp = bufferWith(ed(), "x", std::string(20000, 'n'));
    int bad = 0;
    // Both saves need 20001 bytes against a limit of 4096. The second name of "hard" rules out
    // replacing it by rename, so keeping its old text is a separate case from "f".
    for (const std::string& p : {path("f"), path("hard")}) {
      if (writeOutBuffer(ed(), *bp, 0, &p) != 0) bad |= 1;
      if (!bp->hasMode(Mode::Edit)) bad |= 2;
    }
    return bad;
  });
  EXPECT_EQ(code, 0);
  EXPECT_EQ(get(path("f")), original);
  EXPECT_EQ(get(path("hard")), original);
  // No temporary file is left behind.
  int entries = 0;
  // directory_iterator leaves out "." and "..", so a dot name counted here is a leftover.
  for (const auto& e : std::filesystem::directory_iterator(dir)) entries += e.path().filename().string()[0] == '.';
  EXPECT_EQ(entries, 0);
}

TEST_F(FileTest, KilledMidSaveLeavesTheOldOrTheNewFileWhole) {
  std::string oldText(300000, 'o'), newText;
  for (int i = 0; i < 20000; ++i) newText += "new line " + std::to_string(i) + "\n";
  std::string target = path("victim");
  for (int round = 0; round < 12; ++round) {
    put(target, oldText);
    pid_t pid = ::fork();
    if (pid == 0) {
      Buffer* bp = findBuffer(ed(), "v", BFND_CREATE | BFND_RESET);
      bp->lineCount += addLinesBefore(bp->head, newText.substr(0, newText.size() - 1));
      // The child saves without end and never reaches the checks below. The wait before the kill
      // grows from 1000 to 19700 microseconds over the rounds, so that it can land at different
      // points of a save.
      for (;;) writeBufferFile(ed(), &target, 0, *bp);
    }
    ::usleep(static_cast<useconds_t>(1000 + round * 1700));
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
    std::string now = get(target);
    EXPECT_TRUE(now == oldText || now == newText) << "round " << round << ": " << now.size() << " bytes";
  }
}

TEST_F(FileTest, LinksAndPermissionsSurviveASave) {
  put(path("target"), "old\n");
  ::chmod(path("target").c_str(), 0640);
  ::symlink("target", path("sym").c_str());
  put(path("hard"), "old\n");
  ::link(path("hard").c_str(), path("hard2").c_str());
  Buffer* bp = bufferWith(ed(), "x", "new\n");
  bp->modes.clear(Mode::Backup);
  std::string sym = path("sym"), hard = path("hard");
  ASSERT_EQ(save(*bp, sym), 1);
  struct stat st;
  ASSERT_EQ(::lstat(sym.c_str(), &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode));
  EXPECT_EQ(get(path("target")), "new\n");
  EXPECT_EQ(modeOf(path("target")), 0640u);
  ASSERT_EQ(save(*bp, hard), 1);
  // The new text under the second name shows that the file was written in place; a rename over
  // "hard" would leave "hard2" with the old text.
  EXPECT_EQ(get(path("hard2")), "new\n");
}

TEST_F(FileTest, BackupsKeepTheOldTextAndItsMode) {
  put(path("f"), "v0\n");
  ::chmod(path("f").c_str(), 0600);
  Buffer* bp = load(path("f"));
  bp->modes.set(Mode::Backup);  // the reduced build starts without backups
  ASSERT_EQ(writeOutBuffer(ed(), *bp, 0, &bp->fileName), 1);
  EXPECT_EQ(get(path("f~")), "v0\n");
  EXPECT_EQ(modeOf(path("f~")), 0600u);
  // Numbered backups, the oldest beyond $kept-versions removed.
  ed().settings.file.keptVersions = 2;
  // Each save puts the file's previous text under the next number: v0 goes to ".~1~", v1 to
  // ".~2~", v2 to ".~3~". With two kept, ".~1~" is gone after the third.
  for (int v = 1; v <= 3; ++v) {
    bp->firstLine()->text()[1] = static_cast<char>('0' + v);
    ASSERT_EQ(writeOutBuffer(ed(), *bp, 0, &bp->fileName), 1);
  }
  EXPECT_FALSE(exists(path("f.~1~")));
  EXPECT_EQ(get(path("f.~2~")), "v1\n");
  EXPECT_EQ(get(path("f.~3~")), "v2\n");
  EXPECT_EQ(get(path("f")), "v3\n");
  // Hidden backups are dot-files.
  ed().settings.file.keptVersions = 0;
  ed().settings.system |= 0x100000;
  ASSERT_EQ(writeOutBuffer(ed(), *bp, 0, &bp->fileName), 1);
  EXPECT_EQ(get(path(".f~")), "v3\n");
}

TEST_F(FileTest, SaveReportsAndMarksTheBufferSaved) {
  Buffer* bp = bufferWith(ed(), "n", "a\nb");
  bp->fileName = path("n");
  ASSERT_EQ(saveBufferChecked(ed(), *bp, 0), 1);
  EXPECT_EQ(d.ed().display.messageLog.back(), "[New file " + path("n") + ", Wrote 3 lines]");
  EXPECT_FALSE(bp->hasMode(Mode::Edit));
  // The first save cleared Edit, so this one succeeds without writing.
  EXPECT_EQ(saveBufferChecked(ed(), *bp, 1), 1);
  EXPECT_EQ(d.message(), "[No changes made]");
  Buffer* internal = bufferWith(ed(), "*tmp*", "x");
  EXPECT_EQ(saveBufferChecked(ed(), *internal, 0), 0);
  EXPECT_EQ(d.message(), "[No file name set for buffer *tmp*]");
}

TEST_F(FileTest, AutoSaveFilesAreNoMoreOpenThanTheFileAndRecoverable) {
  put(path("doc"), "saved\n");
  ::chmod(path("doc").c_str(), 0640);
  ed().settings.file.autoTime = 3;
  ed().globalModes.set(Mode::Autosv);  // the reduced build starts without it
  // Typed, then the user waits: the timer writes "doc#" once its time has come.
  d.keys("C-x C-f");
  d.type(path("doc") + "\n");
  d.keys("C-d \"S\"");
  // autoTime counts seconds: 2900 ms after typing, the deadline of 3000 is not reached; the key
  // 200 ms later is past it. The two C-f also move the dot from behind "S" to behind "Sav", where
  // "T" then goes in.
  keyAt(d.term().nowMs() + 2900, kForward);
  d.run();
  EXPECT_FALSE(exists(path("doc#")));
  keyAt(d.term().nowMs() + 200, kForward);
  d.run();
  EXPECT_EQ(get(path("doc#")), "Saved\n");
  // The next change sets a new deadline.
  d.keys("\"T\"");
  keyAt(d.term().nowMs() + 3100, kForward);
  d.run();
  EXPECT_EQ(get(path("doc#")), "SavTed\n");
  Buffer* bp = ed().curBuffer();
  EXPECT_EQ(modeOf(path("doc#")) & 077, 0u);
  // The auto-save file is newer: reading offers it.
  struct timespec old[2] = {{1000000, 0}, {1000000, 0}};
  ::utimensat(AT_FDCWD, path("doc").c_str(), old, 0);
  // With the buffer gone, load has to read the file again, and the queued "y" accepts the newer
  // text.
  deleteBuffer(ed(), *findBuffer(ed(), bp->name, 0), true);
  d.keys("y");
  Buffer* again = load(path("doc"));
  EXPECT_EQ(lines(*again), std::vector<std::string>{"SavTed"});
  EXPECT_TRUE(again->hasMode(Mode::Edit));
  removeAutoSaveFile(ed(), *again);
  EXPECT_FALSE(exists(path("doc#")));
}

TEST_F(FileTest, AutoSaveDueBeforeTheClockWrapsIsWrittenAfterIt) {
  // Deadlines live on a millisecond clock that wraps after 24.8 days; the
  // editor is busy (or stopped) while it wraps.
  put(path("doc"), "saved\n");
  ed().settings.file.autoTime = 3;
  ed().globalModes.set(Mode::Autosv);
  // Leaves about 4 seconds before the clock's largest value, so the deadline 3 seconds after "X"
  // falls just before the wrap. The later jump of 10 seconds passes both; comparing the wrapped
  // time with the deadline as plain numbers would find it not yet due.
  d.term().advanceClock(0x7fffffff - 4000);
  d.keys("C-x C-f");
  d.type(path("doc") + "\n");
  d.keys("\"X\"");
  d.run();
  d.term().advanceClock(10000);
  keyAt(d.term().nowMs() + 1, kForward);
  d.run();
  EXPECT_EQ(get(path("doc#")), "Xsaved\n");
}

}  // namespace
}  // namespace jo::test
