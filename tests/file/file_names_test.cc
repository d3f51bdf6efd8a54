// File names: the canonical form, classification and the search path.
#include "file/file_fixture.hh"
#include "file/file_names.hh"

namespace jo::test {
namespace {

TEST(FileNames, CanonicalForms) {
  EditorDriver d;
  ASSERT_TRUE(d.start());
  // Both directories end in a slash and the results build on that: "foo" gives "/work/" plus
  // "foo", while "~" gives "/home/u" without the slash and "~/" keeps it.
  d.term().changeDir("/work/");
  d.ed().settings.home = "/home/u/";
  struct Case {
    const char* in;
    const char* out;
    // When set, "." and ".." stay in the name: "d/.." gives "/work/d/..", where otherwise it drops
    // "d" and leaves "/work/".
    bool keepDots;
  };
  const Case cases[] = {
      {"foo", "/work/foo", false},
      {"../x", "/x", false},
      {"/work//etc/z", "/etc/z", false},
      {"//host/p", "/host/p", false},
      {"/work/~/notes", "/home/u/notes", false},
      {"~", "/home/u", false},
      {"~/", "/home/u/", false},
      {"~nosuchuser/x", "/home/nosuchuser/x", false},
      {"a/./b/../c", "/work/a/c", false},
      {"/../../x", "/x", false},
      {"d/", "/work/d/", false},
      {"d/..", "/work/", false},
      {"d/..", "/work/d/..", true},
      {"d/.", "/work/d/.", true},
      {"Case\\Kept.TXT", "/work/Case\\Kept.TXT", false},
      {"http://host/a/../b", "http://host/a/../b", false},
      {"/x/http://h/p", "http://h/p", false},
      {"ftp://host/a/../b", "ftp://host/b", false},
      {"file:/etc/x", "/etc/x", false},
      {"", "/", false},
  };
  for (const auto& c : cases) EXPECT_EQ(canonicalFileName(d.ed(), c.in, c.keepDots), c.out) << c.in;
  size_t last = 0;
  // last receives an offset into the result. Without a wildcard it is where the last component
  // starts, 5 for "c.c"; here it is 3, the "*" directory, although "b.c" starts at 5.
  canonicalFileName(d.ed(), "/a/*/b.c", false, &last);
  EXPECT_EQ(last, 3u);
  canonicalFileName(d.ed(), "/a/b/c.c", false, &last);
  EXPECT_EQ(last, 5u);
}

TEST(FileNames, Components) {
  EXPECT_EQ(lastNameComponent("/a/b/"), "b/");
  EXPECT_EQ(lastNameComponent("/a/b.c"), "b.c");
  EXPECT_EQ(lastNameComponent("plain"), "plain");
}

TEST_F(FileTest, ClassifiesNames) {
  put(path("reg"), "x");
  ::mkdir(path("sub").c_str(), 0755);
  EXPECT_EQ(statFile(ed(), path("reg"), 0), FK_REGULAR);
  EXPECT_EQ(statFile(ed(), path("sub"), 0), FK_DIRECTORY);
  EXPECT_EQ(statFile(ed(), path("sub/"), 0), FK_DIRECTORY);
  EXPECT_EQ(statFile(ed(), path("none"), 0), FK_MISSING);
  // An illegal name gives the same kind as an absent file; the message, asked for by the flag,
  // tells the two apart.
  EXPECT_EQ(statFile(ed(), path("a?b"), STAT_REPORT_ILLEGAL), FK_MISSING);
  EXPECT_EQ(d.message(), "[" + path("a?b") + " illegal name]");
  EXPECT_EQ(statFile(ed(), "http://x/y", 0), FK_HTTP);
  EXPECT_EQ(statFile(ed(), "ftp://x/y", 0), FK_FTP);
  FileStat fs;
  ::chmod(path("reg").c_str(), 0640);
  statFile(ed(), path("reg"), 0, &fs);
  EXPECT_EQ(fs.size, 1);
  EXPECT_EQ(fs.mode, 0640);
  EXPECT_GT(fs.time, 0);
}

TEST_F(FileTest, SearchPathFromEnvironmentAndProgramDirectory) {
  ::mkdir(path("home").c_str(), 0755);
  ::mkdir(path("home/.jotter").c_str(), 0755);
  ::mkdir(path("home/.jotter/me").c_str(), 0755);
  ::mkdir(path("inst").c_str(), 0755);
  ::mkdir(path("inst/bin").c_str(), 0755);
  ::mkdir(path("inst/macros").c_str(), 0755);
  put(path("inst/bin/jo"), "");
  ::chmod(path("inst/bin/jo").c_str(), 0755);
  put(path("inst/macros/hkc.jmf"), "");
  Settings& s = ed().settings;
  // setupSearchPaths fills these settings, so the second round must start from cleared ones for
  // the environment's effect to show.
  auto reset = [&] {
    s.searchPath.clear();
    s.userPath.clear();
    s.home = path("home/");
    s.userName = "me";
    ed().start.programPath = path("inst/bin/jo");
  };
  reset();
  d.term().env().erase("JOPATH");
  d.term().env().erase("JOUSERPATH");
  d.term().env().erase("JOINSTALLPATH");
  setupSearchPaths(ed());
  // The user's own directory comes first; build/jo finds ../macros.
  EXPECT_EQ(s.searchPath, path("home/.jotter/me") + ":" + path("home/.jotter") + ":" + path("inst/bin") + ":" +
                              path("inst/macros"));
  EXPECT_EQ(s.userPath, path("home/.jotter/me/"));
  std::string found;
  EXPECT_EQ(findFileOnPath(ed(), "hkc", ".jmf", FOP_SEARCH_PATH, found), 1);
  EXPECT_EQ(found, path("inst/macros/hkc.jmf"));
  EXPECT_EQ(findFileOnPath(ed(), "hkc", ".jmf", FOP_AS_GIVEN, found), 0);
  reset();
  d.term().env()["JOPATH"] = "/a:/b";
  d.term().env()["JOUSERPATH"] = "/u";
  setupSearchPaths(ed());
  // JOUSERPATH comes first, and JOPATH replaces the home and program directories altogether.
  // userPath gains a closing slash that the entry in searchPath lacks.
  EXPECT_EQ(s.searchPath, "/u:/a:/b");
  EXPECT_EQ(s.userPath, "/u/");
  EXPECT_EQ(findExecutable(ed(), path("inst/bin/jo"), found), 1);
  // Existing is not enough: the macro file is there but, unlike jo, was not made executable.
  EXPECT_EQ(findExecutable(ed(), path("inst/macros/hkc.jmf"), found), 0);
}

}  // namespace
}  // namespace jo::test
