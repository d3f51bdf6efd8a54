// What a save writes over: files with several names keep their inode and
// are never left torn, another program's change in the same second is
// noticed, and a directory is refused before any backup step.
#include <csignal>
#include <cstring>

#include "display/display_state.hh"
#include "file/file_fixture.hh"
#include "file/file_save.hh"
#include "file/file_state.hh"

namespace jo::test {
namespace {

ino_t inodeOf(const std::string& p) {
  struct stat st {};
  ::lstat(p.c_str(), &st);
  return st.st_ino;
}

class SaveIdentityTest : public FileTest {
 protected:
  void open(const std::string& p, const std::string& then = "") { d.press("C-x C-f \"" + p + "\" return " + then); }
};

// The file's other name sees the new text; the backup is a copy with the
// old text; the staging file is gone.
TEST_F(SaveIdentityTest, AFileWithAnotherNameIsRewrittenInPlace) {
  put(path("f"), "old\n");
  ::link(path("f").c_str(), path("other").c_str());
  ino_t ino = inodeOf(path("f"));
  open(path("f"));
  ed().curBuffer()->modes.set(Mode::Backup);
  d.press("\"new \" C-x C-s");
  EXPECT_EQ(get(path("other")), "new old\n");
  EXPECT_EQ(inodeOf(path("f")), ino);
  EXPECT_EQ(get(path("f~")), "old\n");
  EXPECT_NE(inodeOf(path("f~")), ino);
  EXPECT_FALSE(exists(path("f#")));
}

// A save that failed after the backup step leaves the file and its backup
// one inode; that is no second name of the user's: the next save replaces
// the file whole and the backup keeps the old text.
TEST_F(SaveIdentityTest, TheEditorsOwnBackupLinkDoesNotMakeASaveInPlace) {
  for (int kept : {0, 2}) {
    SCOPED_TRACE(kept);
    std::string f = path("f" + std::to_string(kept)), bak = kept ? f + ".~1~" : f + "~";
    ed().settings.file.keptVersions = kept;
    put(f, "old\n");
    open(f);
    Buffer& bp = *ed().curBuffer();
    bp.modes.set(Mode::Backup);
    d.press("\"" + std::string(9000, 'n') + "\"");
    int code = withFileSizeLimit(4096, [&] { return writeOutBuffer(ed(), bp, 0, &bp.fileName) == 0 ? 0 : 1; });
    ASSERT_EQ(code, 0);
    ino_t shared = inodeOf(f);
    ASSERT_EQ(shared, inodeOf(bak));
    d.press("C-x C-s");
    EXPECT_NE(inodeOf(f), shared);  // a new file renamed into place
    EXPECT_EQ(get(f), std::string(9000, 'n') + "old\n");
    EXPECT_EQ(get(bak), "old\n");
    EXPECT_FALSE(exists(f + ".~2~"));
  }
}

// Killed at any moment of an in-place save, the file holds the old or the
// new text, or the new text is whole in "f#", which reading then offers.
TEST_F(SaveIdentityTest, KilledDuringAnInPlaceSaveTheNewTextIsNeverLost) {
  std::string oldText(8 << 20, 'o'), newText;
  newText.reserve(oldText.size() + 100);
  for (int i = 0; newText.size() < oldText.size() + 50; ++i) newText += "new line " + std::to_string(i) + "\n";
  std::string f = path("f");
  Buffer* bp = nullptr;
  put(f, newText);
  open(f);
  bp = ed().curBuffer();
  bp->modes.clear(Mode::Backup);
  bp->modes.set(Mode::Edit);
  int torn = 0, lost = 0;
  for (int round = 0; round < 40; ++round) {
    put(f, oldText);
    ::unlink(path("g").c_str());
    ::link(f.c_str(), path("g").c_str());
    ::unlink((f + "#").c_str());
    pid_t pid = ::fork();
    if (pid == 0) _exit(writeOutBuffer(ed(), *bp, 0, &bp->fileName) == 1 ? 0 : 1);
    ::usleep(static_cast<useconds_t>(round * 700));
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
    std::string now = get(f);
    if (now == oldText || now == newText) continue;
    ++torn;
    if (get(f + "#") != newText) ++lost;
  }
  EXPECT_EQ(lost, 0) << torn << " of 40 saves were cut short";
  RecordProperty("cut_short", torn);
}

// Another program changed the file since it was read, within the same
// second and to the same size: save-buffer asks before overwriting.
TEST_F(SaveIdentityTest, AChangeInTheSameSecondIsNoticed) {
  struct Case {
    const char* what;
    bool replaceByRename;  // else rewritten in place (same inode)
  } cases[] = {{"rewritten in place", false}, {"replaced by a new file", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string f = path(c.replaceByRename ? "r" : "p");
    put(f, "aaaa\n");
    struct timespec t[2] = {{1700000000, 100}, {1700000000, 100}};
    ::utimensat(AT_FDCWD, f.c_str(), t, 0);
    open(f, "\"x\"");
    if (c.replaceByRename) {
      put(f + ".new", "bbbb\n");
      ::rename((f + ".new").c_str(), f.c_str());
    } else {
      put(f, "bbbb\n");
    }
    t[0].tv_nsec = t[1].tv_nsec = c.replaceByRename ? 100 : 900;
    ::utimensat(AT_FDCWD, f.c_str(), t, 0);
    ed().display.messageLog.clear();
    d.press("C-x C-s n");
    EXPECT_EQ(get(f), "bbbb\n");
    ASSERT_FALSE(ed().display.messageLog.empty());
    EXPECT_EQ(ed().display.messageLog.front(), f + " modified, write (?/y/n) ? n");
  }
}

// The same change noticed at the first edit and when the file is found again.
TEST_F(SaveIdentityTest, AChangeInTheSameSecondIsNoticedBeforeEditing) {
  std::string f = path("e");
  put(f, "aaaa\n");
  struct timespec t[2] = {{1700000000, 100}, {1700000000, 100}};
  ::utimensat(AT_FDCWD, f.c_str(), t, 0);
  open(f);
  put(f, "bbbb\n");
  t[0].tv_nsec = t[1].tv_nsec = 900;
  ::utimensat(AT_FDCWD, f.c_str(), t, 0);
  ed().display.messageLog.clear();
  d.press("\"x\" n");
  ASSERT_FALSE(ed().display.messageLog.empty());
  EXPECT_EQ(ed().display.messageLog.front(), "File changed on disk, really edit (?/y/n) ? n");
  d.press("C-x b return");  // away and back: find-file offers to reload
  open(f, "y");
  EXPECT_EQ(d.text(), "bbbb\n");
}

// Saving a directory listing: one message, and "DIR/~" is still there.
TEST_F(SaveIdentityTest, ADirectoryIsRefusedBeforeAnyBackupStep) {
  ::mkdir(path("d").c_str(), 0755);
  put(path("d/~"), "keep\n");
  open(path("d/"));
  Buffer& bp = *ed().curBuffer();
  ASSERT_TRUE(bp.hasMode(Mode::Dir));
  bp.modes.set(Mode::Backup);
  bp.modes.set(Mode::Edit);
  ed().display.messageLog.clear();
  d.press("C-x C-s");
  EXPECT_EQ(get(path("d/~")), "keep\n");
  ASSERT_EQ(ed().display.messageLog.size(), 1u);
  EXPECT_EQ(ed().display.messageLog.front(), "[" + path("d/") + ": " + std::strerror(EISDIR) + "]");
}

}  // namespace
}  // namespace jo::test
