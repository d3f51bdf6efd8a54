// A started editor and a scratch directory for tests that touch real files.
#pragma once

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "core/editor.hh"
#include "file/file_io.hh"
#include "file/file_read.hh"
#include "support/editor_driver.hh"
#include "text/buffer_list.hh"

namespace jo::test {

class FileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(d.start());
    char tmpl[] = "/tmp/jo-file-test-XXXXXX";
    ASSERT_NE(::mkdtemp(tmpl), nullptr);
    dir = tmpl;
    dir += '/';
    ::chmod(dir.c_str(), 0777);
    d.term().changeDir(dir);
    // The user's own directory (auto-save and staging files) stays inside.
    ed().settings.userPath = dir + "home/";
  }
  void TearDown() override {
    std::error_code ec;
    std::filesystem::permissions(dir, std::filesystem::perms::all, ec);
    std::filesystem::remove_all(dir, ec);
  }

  Editor& ed() { return d.ed(); }
  std::string path(const std::string& leaf) const { return dir + leaf; }

  // Starts e as a user's start would be: the test folder's "home" as $HOME,
  // no search-path variables, the shipped macros found through the install
  // path.
  bool startAsUser(EditorDriver& e) {
    ::mkdir(path("home").c_str(), 0755);
    e.term().changeDir(dir);
    e.term().env().erase("JOPATH");
    e.term().env().erase("JOUSERPATH");
    e.term().env()["JOINSTALLPATH"] = JO_SOURCE_DIR;
    e.term().env()["HOME"] = path("home");
    e.term().env()["JONAME"] = "tester";
    return e.start();
  }

  static void put(const std::string& p, const std::string& bytes) {
    std::ofstream(p, std::ios::binary | std::ios::trunc) << bytes;
  }
  static std::string get(const std::string& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
  }
  static bool exists(const std::string& p) { return ::access(p.c_str(), F_OK) == 0; }
  static mode_t modeOf(const std::string& p) {
    struct stat st;
    return ::stat(p.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0;
  }

  // A buffer holding the file, read as showing it would read it.
  Buffer* load(const std::string& p, unsigned flags = 0) {
    Buffer* bp = findBuffer(ed(), p, BFND_CREATE | BFND_UNIQUE | flags);
    if (!bp) return nullptr;
    bp->fileName = p;
    readFileIntoBuffer(ed(), *bp, p);
    bp->modes.clear(Mode::Nact);
    return bp;
  }
  int save(Buffer& bp, const std::string& p, unsigned flags = 0) { return writeBufferFile(ed(), &p, flags, bp); }
  // A key the user presses once the clock reaches at (ms).
  void keyAt(int64_t at, KeyCode k) {
    InputEvent ev;
    ev.kind = InputEvent::Kind::Key;
    ev.key = k;
    d.term().pushEventAt(at, ev);
  }

  std::vector<std::string> lines(const Buffer& bp) {
    std::vector<std::string> out;
    for (const Line* lp = bp.firstLine(); lp != bp.head; lp = lp->next) out.emplace_back(lp->text(), lp->length);
    return out;
  }

  // Runs fn in a child process as an unprivileged user (so permissions
  // bite even when the tests run as root); its return value is the exit code.
  static int asNobody(const std::function<int()>& fn) {
    pid_t pid = ::fork();
    if (pid == 0) {
      if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(99);
      ::_exit(fn());
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 98;
  }
  // Runs fn in a child process under a file-size limit.
  static int withFileSizeLimit(rlim_t bytes, const std::function<int()>& fn) {
    pid_t pid = ::fork();
    if (pid == 0) {
      struct rlimit rl{bytes, bytes};
      ::setrlimit(RLIMIT_FSIZE, &rl);
      ::_exit(fn());
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 98;
  }

  EditorDriver d;
  std::string dir;
};

}  // namespace jo::test
