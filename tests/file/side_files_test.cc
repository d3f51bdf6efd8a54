// Side files and the names a save goes through, driven by keys on real files:
// planted links, another user's files, links that appear between reading
// and saving, and files with several names.
#include <sys/stat.h>

#include <array>
#include <cstring>

#include "core/options.hh"
#include "display/display_state.hh"
#include "display/message_line.hh"
#include "file/file_fixture.hh"
#include "file/side_files.hh"
#include "platform/virtual/virtual_file_status.hh"

namespace jo::test {
namespace {

constexpr uid_t kOther = 65534;

class SideFileTest : public FileTest {
 protected:
  void SetUp() override {
    FileTest::SetUp();
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to make files of another user";
    ::mkdir(path("home").c_str(), 0700);
    // The shared directory: world-writable and sticky, like /tmp.
    ::mkdir(path("shared").c_str(), 01777);
    ::chmod(path("shared").c_str(), 01777);
    put(path("secret"), "secret\n");
    ::chmod(path("secret").c_str(), 0640);
  }
  // A symbolic link at name, owned by uid.
  void plantLink(const std::string& target, const std::string& name, uid_t uid) {
    ASSERT_EQ(::symlink(target.c_str(), name.c_str()), 0) << name;
    ASSERT_EQ(::lchown(name.c_str(), uid, uid), 0);
  }
  // find-file, then the keys that follow (answers to its questions included).
  void open(const std::string& p, const std::string& then = "") { d.press("C-x C-f \"" + p + "\" return " + then); }
  // Drops the buffer of a case without asking, so the next case reads afresh.
  void forget(const std::string& bufferName) {
    if (Buffer* bp = findBuffer(ed(), bufferName, 0)) {
      bp->modes.clear(Mode::Edit);
      ASSERT_EQ(deleteBuffer(ed(), *bp, false), 1);
    }
    ed().display.messageLog.clear();
  }
  bool logged(const std::string& text) {
    for (const auto& m : ed().display.messageLog)
      if (m.find(text) != std::string::npos) return true;
    return false;
  }
  bool secretUntouched() { return get(path("secret")) == "secret\n" && modeOf(path("secret")) == 0640; }
  static bool isLink(const std::string& p) {
    struct stat st;
    return ::lstat(p.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
  }
  static struct stat lstatOf(const std::string& p) {
    struct stat st {};
    ::lstat(p.c_str(), &st);
    return st;
  }
};

// Auto-save ("esc 2 esc z" is quick-exit with 2) and the backup of a save,
// each with a link planted on its side file: the user's own link is
// replaced by the side file; another user's is left alone and named.
TEST_F(SideFileTest, SideFilesAreNeverWrittenThroughALink) {
  struct Case {
    const char* what;
    const char* side;  // appended to the file's name
    uid_t linkOwner;
    const char* keys;
  } cases[] = {
      {"own auto-save link", "#", 0, "esc 2 esc z"},
      {"another user's auto-save link", "#", kOther, "esc 2 esc z"},
      {"own backup link", "~", 0, "C-x C-s"},
      {"another user's backup link", "~", kOther, "C-x C-s"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string f = path("shared/f.txt"), side = f + c.side;
    put(f, "old\n");
    plantLink(path("secret"), side, c.linkOwner);
    open(f);
    ed().curBuffer()->modes.set(Mode::Backup);
    d.press("\"new \" " + std::string(c.keys));
    EXPECT_TRUE(secretUntouched());
    if (c.linkOwner == 0) {
      EXPECT_FALSE(isLink(side));
      EXPECT_EQ(get(side), *c.side == '#' ? "new old\n" : "old\n");
    } else {
      EXPECT_TRUE(isLink(side));
      EXPECT_TRUE(logged(side + " belongs to another user"));
    }
    if (*c.side == '#' && c.linkOwner != 0) {
      // The auto-save went to the user's own directory, and said where.
      std::string flat = f;
      std::replace(flat.begin(), flat.end(), '/', '!');
      std::string mine = path("home/") + flat + "#";
      EXPECT_EQ(get(mine), "new old\n");
      EXPECT_TRUE(logged("auto-saved to " + mine));
    }
    std::filesystem::remove_all(path("home"));
    ::mkdir(path("home").c_str(), 0700);
    for (const char* leaf : {"f.txt", "f.txt#", "f.txt~"}) ::unlink(path(std::string("shared/") + leaf).c_str());
    ed().exitRequested = false;
    forget("f.txt");
  }
}

// Recovery offers only the user's own plain auto-save file.
TEST_F(SideFileTest, OnlyTheUsersOwnAutoSaveFileIsOfferedForRecovery) {
  struct Case {
    const char* what;
    std::function<void(const std::string&)> plant;
    bool offered;
  } cases[] = {
      {"a link to a newer secret", [&](const std::string& s) { plantLink(path("secret"), s, kOther); }, false},
      {"the user's own link", [&](const std::string& s) { plantLink(path("secret"), s, 0); }, false},
      {"another user's file",
       [&](const std::string& s) {
         put(s, "theirs\n");
         ::chown(s.c_str(), kOther, kOther);
       },
       false},
      {"a second name of the secret", [&](const std::string& s) { ::link(path("secret").c_str(), s.c_str()); }, false},
      {"the user's own file", [&](const std::string& s) { put(s, "mine\n"); }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string f = path("shared/r.txt");
    put(f, "file\n");
    struct timespec old[2] = {{1000000, 0}, {1000000, 0}};
    ::utimensat(AT_FDCWD, f.c_str(), old, 0);
    c.plant(f + "#");
    open(f, "y");
    EXPECT_EQ(logged("Recover newer"), c.offered);
    EXPECT_EQ(d.text(), c.offered ? "mine\n" : std::string("yfile\n"));
    forget("r.txt");
    ::unlink((f + "#").c_str());
  }
  EXPECT_TRUE(secretUntouched());
}

// A name swapped for a link between reading and saving: the save asks,
// naming the link's end, in save-buffer and in save-some-buffers (which
// exit uses); "n" leaves the target alone, "y" writes through the link.
TEST_F(SideFileTest, ANameThatBecameALinkIsWrittenThroughOnlyWhenTheUserSaysSo) {
  struct Case {
    const char* keys;
    const char* answer;
    bool written;
  } cases[] = {
      {"C-x C-s", "n", false},
      {"esc 0 esc x \"save-some-buffers\" return", "n", false},
      {"C-x C-s", "y", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.keys) + " " + c.answer);
    std::string f = path("shared/f.txt");
    put(f, "old\n");
    open(f, "\"x\"");
    ::unlink(f.c_str());
    plantLink(path("secret"), f, kOther);
    d.press(std::string(c.keys) + " " + c.answer);
    EXPECT_TRUE(logged("f.txt is now a symbolic link to " + path("secret") + "; write through it"));
    EXPECT_TRUE(isLink(f));
    EXPECT_EQ(get(path("secret")), c.written ? "xold\n" : "secret\n");
    EXPECT_EQ(ed().curBuffer()->hasMode(Mode::Edit), !c.written);
    put(path("secret"), "secret\n");
    ::unlink(f.c_str());
    forget("f.txt");
  }
}

// A link another user keeps in the shared directory, even one that was
// there when the file was read: the save asks each time.
TEST_F(SideFileTest, AnotherUsersLinkInASharedDirectoryIsFollowedOnlyWhenTheUserSaysSo) {
  std::string f = path("shared/l.txt");
  plantLink(path("secret"), f, kOther);
  open(f, "\"x\" C-x C-s n");
  EXPECT_TRUE(logged("l.txt is another user's symbolic link to " + path("secret") + "; write through it"));
  EXPECT_TRUE(secretUntouched());
  d.press("C-x C-s y");
  EXPECT_EQ(get(path("secret")), "xsecret\n");
  EXPECT_TRUE(isLink(f));
}

// A dangling link is written through (the link stays); a loop is reported.
TEST_F(SideFileTest, DanglingLinksAreWrittenThroughAndLoopsReported) {
  std::string dangling = path("dangling"), loop = path("loop");
  ::symlink("made-by-save", dangling.c_str());
  ::symlink("loop", loop.c_str());
  open(dangling);
  d.press("\"text\" C-x C-s");
  EXPECT_TRUE(isLink(dangling));
  EXPECT_EQ(get(path("made-by-save")), "text\n");
  open(loop);
  d.press("\"text\" C-x C-s");
  EXPECT_EQ(d.message(), "[" + loop + ": " + std::strerror(ELOOP) + "]");
  EXPECT_TRUE(isLink(loop));
  EXPECT_EQ(::readlink(loop.c_str(), std::array<char, 8>{}.data(), 8), 4);
}

// file-op's delete keeping a backup leaves another user's "name~" alone.
TEST_F(SideFileTest, FileOpNeverRenamesOntoAnotherUsersBackup) {
  if constexpr (kReducedBuild) GTEST_SKIP() << "file-op is not in the reduced build";
  std::string f = path("shared/op.txt");
  put(f, "mine\n");
  put(f + "~", "theirs\n");
  ::chown((f + "~").c_str(), kOther, kOther);
  d.press("esc 3 4 esc x \"file-op\" return \"" + f + "\" return");
  EXPECT_EQ(get(f), "mine\n");
  EXPECT_EQ(get(f + "~"), "theirs\n");
  EXPECT_TRUE(logged(f + "~ belongs to another user"));
}

// Set-uid and set-gid bits and the owner survive a save.
TEST_F(SideFileTest, OwnerAndSetIdBitsSurviveASave) {
  std::string f = path("tool");
  put(f, "v1\n");
  ::chown(f.c_str(), kOther, kOther);
  ::chmod(f.c_str(), 06755);
  open(f);
  d.press("\"x\" C-x C-s");
  EXPECT_EQ(get(f), "xv1\n");
  struct stat st = lstatOf(f);
  EXPECT_EQ(st.st_mode & 07777, 06755u);
  EXPECT_EQ(st.st_uid, kOther);
  EXPECT_EQ(st.st_gid, kOther);
}

// A directory that takes no new file: the auto-save goes to the user's own
// directory and says where.
TEST_F(FileTest, AutoSaveThatCannotGoBesideTheFileGoesToTheUsersDirectory) {
  std::string sub = path("ro/"), f = sub + "f";
  ::mkdir(sub.c_str(), 0755);
  put(f, "old\n");
  ::chown(f.c_str(), 65534, 65534);
  ::chmod(sub.c_str(), 0555);
  int code = asNobody([&] {
    ed().settings.userPath = path("nobody/");
    d.press("C-x C-f \"" + f + "\" return \"new \" esc 2 esc z");
    std::string mine = path("nobody/") + f + "#";
    std::replace(mine.begin() + static_cast<long>(path("nobody/").size()), mine.end(), '/', '!');
    int bad = get(mine) == "new old\n" ? 0 : 1;
    if (ed().display.messageLog.back() != "[Cannot auto-save to " + f + "#, auto-saved to " + mine + "]") bad |= 2;
    return bad | (exists(f + "#") ? 4 : 0);
  });
  EXPECT_EQ(code, 0);
}

// Without a home to make $user-path in (a service account's /nonexistent),
// the auto-save goes to the user's own private directory under $TMPDIR
// rather than nowhere, and recovery finds it there.
TEST_F(FileTest, AutoSaveWithoutAHomeGoesToAPrivateTemporaryDirectory) {
  std::string sub = path("ro/"), f = sub + "f", tmp = path("tmp/");
  ::mkdir(sub.c_str(), 0755);
  ::mkdir(tmp.c_str(), 01777);
  ::chmod(tmp.c_str(), 01777);
  put(f, "old\n");
  ::chown(f.c_str(), 65534, 65534);
  ::chmod(sub.c_str(), 0555);
  d.term().env()["TMPDIR"] = tmp;
  int code = asNobody([&] {
    ed().settings.userPath = path("gone/.jotter/");
    d.press("C-x C-f \"" + f + "\" return \"new \" esc 2 esc z");
    std::string mine = tmp + "jotter-65534/" + f + "#";
    std::replace(mine.begin() + static_cast<long>((tmp + "jotter-65534/").size()), mine.end(), '/', '!');
    int bad = get(mine) == "new old\n" ? 0 : 1;
    struct stat st {};
    if (::stat((tmp + "jotter-65534").c_str(), &st) != 0 || (st.st_mode & 0777) != 0700) bad |= 2;
    FileInfo found;
    if (recoverableAutoSave(ed(), f, FileInfo{}, &found) != mine) bad |= 4;
    return bad;
  });
  EXPECT_EQ(code, 0);
}

// Seen as another user, the files this test makes are foreign: their
// "name#" is neither replaced by an auto-save nor offered for recovery.
TEST_F(FileTest, AnotherUsersAutoSaveFileIsLeftAlone) {
  VirtualFileStatus files;
  files.actAs(::geteuid() + 1);
  d.term().bindFileStatus(&files);
  put(path("f"), "file\n");
  struct timespec old[2] = {{1000000, 0}, {1000000, 0}};
  ::utimensat(AT_FDCWD, path("f").c_str(), old, 0);
  put(path("f#"), "theirs\n");
  d.press("C-x C-f \"" + path("f") + "\" return \"x\" esc 2 esc z");
  EXPECT_EQ(get(path("f#")), "theirs\n");
  bool named = false;
  for (const auto& m : ed().display.messageLog) named |= m == "[" + path("f#") + " belongs to another user]";
  EXPECT_TRUE(named);
  d.term().bindFileStatus(nullptr);
}

}  // namespace
}  // namespace jo::test
