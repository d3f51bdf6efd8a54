// &stat through the file layer: canonical names, and the type letters for
// missing files, illegal names and entries that are neither file nor directory.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "core/build_options.hh"
#include "macro/macro_exec.hh"
#include "macro/variables.hh"
#include "support/editor_driver.hh"

namespace jo::test {
namespace {

// Builds a scratch tree under /tmp with a directory, a regular file, a fifo and a bound socket,
// then asks &sta about names in it and compares the answers. The terminal's current directory is
// sub/ and $home is the tree's root, so relative and ~ names resolve to paths the table can spell
// out. Each row runs as a macro line that leaves its answer in %r, which is then evaluated.
TEST(FileStat, ClassifiesAndCanonicalises) {
  if constexpr (kReducedBuild) GTEST_SKIP() << "no &sta";
  EditorDriver d;
  ASSERT_TRUE(d.start());
  char tmpl[] = "/tmp/jo-stat-XXXXXX";
  ASSERT_NE(::mkdtemp(tmpl), nullptr);
  const std::string dir = std::string(tmpl) + "/";
  ::mkdir((dir + "sub").c_str(), 0755);
  std::ofstream(dir + "file.txt") << "x\n";
  ASSERT_EQ(::mkfifo((dir + "fifo").c_str(), 0600), 0);
  int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  std::snprintf(addr.sun_path, sizeof addr.sun_path, "%ssock", dir.c_str());
  ASSERT_EQ(::bind(sock, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
  d.term().changeDir(dir + "sub/");
  Editor& ed = d.ed();
  runCommandLine(ed, "set-variable $home \"" + dir + "\"");
  const struct {
    const char* item;
    const char* name;
    std::string want;
  } cases[] = {
      {"a", "../x", dir + "x"},
      {"a", "~/notes", dir + "notes"},
      {"a", "//host/x", "/host/x"},
      {"a", "http://H/A/../b", "http://H/A/../b"},
      {"a", "..", dir},
      {"a", "../sub", dir + "sub/"},
      {"t", "../file.txt", "R"},
      {"t", "../sub", "D"},
      {"t", "nodir/", "D"},
      {"t", "../missing", "N"},
      {"t", "", "X"},
      {"t", "*.txt", "X"},
      {"t", "fil?", "X"},
      {"t", "../fifo", "X"},
      {"t", "../sock", "X"},
      {"t", "/dev/null", "X"},
      {"s", "../fifo", "-1"},
      {"t", "http://h/x", "H"},
  };
  for (const auto& c : cases) {
    // The quotes keep an empty name as an argument: the row for it runs as set-variable %r &sta
    // "t" "" and must answer X.
    runCommandLine(ed, std::string("set-variable %r &sta \"") + c.item + "\" \"" + c.name + "\"");
    EXPECT_EQ(evaluateToken(ed, "%r"), c.want) << c.item << " " << c.name;
  }
  ::close(sock);
  // Closing a socket leaves its entry in the directory, so the tree is removed whole.
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace jo::test
