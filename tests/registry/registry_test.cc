// Registry files on disk: malformed files, files that cannot be written,
// exact read-back, permissions, the user's registry, saving at exit,
// enciphered files, very deep trees, ~alias names and the prompts.
#include "core/registry.hh"

#include "core/options.hh"
#include "display/display_state.hh"
#include "file/file_fixture.hh"
#include "file/file_names.hh"
#include "macro/macro_exec.hh"
#include "registry/registry_file.hh"

namespace jo::test {
namespace {

// Runs registry commands as macro text and compares the files on disk, the node values and the
// message log. read-registry ties a root to a file, set-registry and mark-registry change the tree
// in memory, and a save, a delete or an exit writes it back; the tests follow that route and make
// single steps fail. Where a step needs fewer rights or a file size limit, it runs in a callback
// that returns a number whose bits say which check failed, and the caller expects 0.
class RegistryTest : public FileTest {
 protected:
  void SetUp() override {
    if constexpr (!kHasReg) GTEST_SKIP() << "the reduced build has no registry";
    FileTest::SetUp();
  }
  // The tests expect 1 from a command that worked and 0 from one that failed.
  int run(const std::string& lines) { return runMacroText(ed(), lines, "test"); }
  std::string value(std::string_view p) {
    RegistryNode* n = ed().registry.find(nullptr, p);
    return n ? n->value : "<none>";
  }
  // Searches the whole log for the exact message, since a later message may have followed the one
  // wanted.
  bool logged(const std::string& msg) {
    for (const auto& m : ed().display.messageLog)
      if (m == msg) return true;
    return false;
  }
  // Adds the quotes of a macro string and escapes nothing, so s must not hold a quote itself.
  std::string q(const std::string& s) { return "\"" + s + "\""; }
};

TEST_F(RegistryTest, MalformedFilesReportTheLineAndKeepWhatWasRead) {
  struct Case {
    const char* text;
    const char* message;  // %s: the file name
    const char* kept;     // a path that was read before the error, or ""
  };
  const Case cases[] = {
      {"\"a\" = \"1\"\n= \"x\"\n", "[Registry error: expected <name>=<value> %s:2]", "/m/a"},
      {"{\n", "[Registry error: unexpected '{' %s:1]", ""},
      {"\"a\" = \"1\"\n\"b\" = {\n", "[Registry error: unexpected '{' %s:2]", "/m/a"},
      {"\"a\" = \"1\"\n}\n", "[Registry error: mismatched '}' %s:2]", "/m/a"},
      {"\"a\" = \"1\" foo \"b\" = \"2\"\n", "[Registry error: unexpected token \"foo\":1]", "/m/a"},
      {"\"a\" {\n \"b\" = \"1\"\n \"c\" = \"2\"\n", "[Registry error: mismatched '}' at EOF. 1 levels open %s:3]",
       "/m/a/c"},
      {"\"a\" = \"1\"\n\"b\" =\n", "[Registry error: expected <name>=<value> %s:2]", "/m/a"},
      {"\"x/y\" = \"1\"\n", "[Registry error: unexpected token \"x/y\":1]", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::string file = path("bad.jrf");
    put(file, c.text);
    // A message left by an earlier row could otherwise pass for this one's.
    ed().display.messageLog.clear();
    EXPECT_EQ(run("read-registry \"/m\" " + q(file) + " \"a\""), 0);
    char msg[512];
    // Two of the messages have no %s; the extra argument is then ignored.
    std::snprintf(msg, sizeof msg, c.message, file.c_str());
    EXPECT_TRUE(logged(msg)) << msg << " / " << (ed().display.messageLog.empty() ? "" : ed().display.messageLog.back());
    // The read returned 0, yet the nodes made before the bad token stay in the tree. An empty path
    // marks a row where nothing came before the error.
    if (*c.kept) {
      EXPECT_NE(value(c.kept), "<none>");
    }
    // Nothing is written back unasked, even when a macro marks it changed:
    // the exit asks first, and a save keeps the old file as a backup.
    run("mark-registry \"/m\" \"u\"");
    RegistryNode* m = ed().registry.find(nullptr, "/m");
    ASSERT_NE(m, nullptr);
    // The root was read with "a", but a failed read leaves REG_AUTO off. With it on, the half-read
    // tree could replace the file without a question.
    EXPECT_FALSE(m->has(REG_AUTO));
    EXPECT_EQ(get(file), c.text);
    // An empty file name saves to the file the root was read from.
    EXPECT_EQ(run("save-registry \"/m\" \"\""), 1);
    EXPECT_EQ(get(file + "~"), c.text);
    // The next row reads into /m again; an /m/a left from this one would satisfy its check of what
    // was kept.
    run("delete-registry \"/m\"");
    ::unlink((file + "~").c_str());
  }
}

TEST_F(RegistryTest, AFileThatCannotBeWrittenStaysAsItWas) {
  const std::string old = ";-!- jrf -!-\n\"keep\" = \"me\"\n";
  put(path("ro.jrf"), old);
  ::chmod(path("ro.jrf").c_str(), 0444);
  ::chown(path("ro.jrf").c_str(), 65534, 65534);
  put(path("big.jrf"), old);
  ASSERT_EQ(run("read-registry \"/r\" " + q(path("ro.jrf")) +
                " \"\"\n"
                "read-registry \"/b\" " +
                q(path("big.jrf")) +
                " \"\"\n"
                "set-registry \"/r/new\" \"value\"\n"
                "set-registry \"/b/new\" \"" +
                std::string(900, 'x') + "\""),
            1);
  // With the first value this makes 21 values of 900 bytes, 18900 in all, well past the limit of
  // 4096 set below, so the write breaks off partway.
  for (int i = 0; i < 20; ++i) run("set-registry \"/b/n" + std::to_string(i) + "\" \"" + std::string(900, 'y') + "\"");
  // Mode 0444 does not stop root, so the save is tried as another user. A code of 2 would mean
  // that the save failed as it should but the message was missing.
  int code = asNobody([&] {
    int bad = 0;
    if (run("save-registry \"/r\" \"\"") != 0) bad |= 1;
    if (!logged("[Failed to write registry " + path("ro.jrf") + "]")) bad |= 2;
    return bad;
  });
  EXPECT_EQ(code, 0);
  code = withFileSizeLimit(4096, [&] {
    int bad = 0;
    if (run("save-registry \"/b\" \"\"") != 0) bad |= 1;
    if (!logged("[Failed to write registry " + path("big.jrf") + "]")) bad |= 2;
    return bad;
  });
  EXPECT_EQ(code, 0);
  EXPECT_EQ(get(path("ro.jrf")), old);
  // The write of this file began and then hit the limit, and the old text still has to be whole.
  EXPECT_EQ(get(path("big.jrf")), old);
  int temporaries = 0;
  // Adds 1 for each name that starts with a dot. directory_iterator leaves out . and .., so any
  // count above 0 is a file that a failed save left behind.
  for (const auto& e : std::filesystem::directory_iterator(dir)) temporaries += e.path().filename().string()[0] == '.';
  EXPECT_EQ(temporaries, 0);
}

TEST_F(RegistryTest, AFileThatIsThereButCannotBeReadIsNeverMadeNew) {
  // "c" makes a missing file new; one that cannot be read is an error, so
  // no later save replaces it.
  ::mkdir(path("dir.jrf").c_str(), 0755);
  ::mkfifo(path("fifo.jrf").c_str(), 0600);
  put(path("private.jrf"), "\"k\" = \"v\"\n");
  ::chmod(path("private.jrf").c_str(), 0600);
  // A plain open of a fifo for reading waits until a writer comes, so a read that did not refuse
  // it first would hang the test here.
  for (const char* leaf : {"dir.jrf", "fifo.jrf"}) {
    SCOPED_TRACE(leaf);
    EXPECT_EQ(run("read-registry \"/u\" " + q(path(leaf)) + " \"ca\""), 0);
    EXPECT_TRUE(logged("[Cannot load registry file " + path(leaf) + "]"));
    // No root may remain, since a root tied to this name could be saved over it later.
    EXPECT_EQ(value("/u"), "<none>");
  }
  int code = asNobody([&] {
    int bad = 0;
    if (run("read-registry \"/u\" " + q(path("private.jrf")) + " \"ca\"") != 0) bad |= 1;
    if (!logged("[Cannot load registry file " + path("private.jrf") + "]")) bad |= 2;
    if (ed().registry.find(nullptr, "/u")) bad |= 4;
    return bad;
  });
  EXPECT_EQ(code, 0);
  // A missing file is no error with "c". The name has no extension, so .jrf is added, and the
  // root's value is the resulting file name.
  EXPECT_EQ(run("read-registry \"/u\" " + q(path("absent")) + " \"ca\""), 1);
  EXPECT_EQ(value("/u"), path("absent.jrf"));
}

TEST_F(RegistryTest, AWrittenFileReadsBackByteForByte) {
  // Every byte, the escape pairs of the byte 0 and of 0x1C, key codes (one
  // holding 0x1C, one holding 0) and the keyboard-macro markers, in values
  // and in names.
  std::string all;
  // Byte 0 cannot stand for itself, so the loop starts at 1; 0x1c is doubled because a single one
  // begins an escape pair.
  for (int b = 1; b < 256; ++b) {
    if (b == 0x1c)
      all += "\x1c\x1c";
    else
      all += static_cast<char>(b);
  }
  // The lengths are given where a literal needs them: the 8-byte one holds a 0 before its last
  // byte, and without the length the string would end there.
  all += std::string("\x1c\x01", 2) + "\x1c\x02\x08\x0c" + "\x1c\x02\x0a\x22" +
         std::string("\x1c\x02\x08\x1c\x1c\x02\x00\x41", 8) + "\x1c\x03\x1c\x04\x1c\x05";
  std::string name = all;
  // A slash separates the parts of a path, so it cannot be part of a name.
  name.erase(std::remove(name.begin(), name.end(), '/'), name.end());
  Registry& reg = ed().registry;
  reg.setValue(nullptr, "/src/values", all);
  // The name goes in relative to its parent node, and is looked up below with child, so that it is
  // not put into a longer path.
  reg.setValue(reg.create(nullptr, "/src"), name, "by name");
  reg.setValue(nullptr, "/src/deep/er/est", "3");
  reg.find(nullptr, "/src/deep")->modes |= REG_CLOSED | REG_HIDDEN;
  ASSERT_EQ(saveRegistry(ed(), *reg.find(nullptr, "/src"), path("one.jrf"), 0), 1);
  ASSERT_NE(readRegistry(ed(), "/dst", path("one.jrf"), REG_FILE), nullptr);
  EXPECT_EQ(value("/dst/values"), all);
  RegistryNode* byName = reg.find(nullptr, "/dst")->child(name);
  ASSERT_NE(byName, nullptr);
  EXPECT_EQ(byName->value, "by name");
  // Only the modes that the file stores are compared; the mask removes the others.
  EXPECT_EQ(reg.find(nullptr, "/dst/deep")->modes & REG_IN_FILE, REG_CLOSED | REG_HIDDEN);
  ASSERT_EQ(saveRegistry(ed(), *reg.find(nullptr, "/dst"), path("two.jrf"), 0), 1);
  // Saving what was read must give the same bytes again, which also catches a loss that the single
  // checks above do not look at.
  EXPECT_EQ(get(path("one.jrf")), get(path("two.jrf")));
  EXPECT_EQ(get(path("one.jrf")).rfind(";-!- jrf -!-\n", 0), 0u);
}

TEST_F(RegistryTest, TheWrittenFormAndAnEmptyValue) {
  run("set-registry \"/w/a\" \"1\"\nset-registry \"/w/b/c\" \"2\"\nset-registry \"/w/b/d\" \"\"\n"
      "mark-registry \"/w/b\" \"h\"\nset-registry \"/w/a\" \"\"");
  ASSERT_EQ(run("save-registry \"/w\" " + q(path("w.jrf"))), 1);
  // An empty value is written as the name alone: a was set to 1 and then to nothing. The 2 after b
  // carries the "h" mark, and each level indents by one blank.
  EXPECT_EQ(get(path("w.jrf")), ";-!- jrf -!-\n\"a\"\n\"b\" 2 {\n \"c\" = \"2\"\n \"d\"\n}\n");
  // The example of a file over any number of lines, one token a word.
  put(path("x.jrf"), "\"a\"\n{ \"b\"\n=\n\"1\" \"c\" = \"2\" }\n");
  ASSERT_EQ(run("read-registry \"/x\" " + q(path("x")) + " \"\""), 1);
  EXPECT_EQ(value("/x/a/b"), "1");
  EXPECT_EQ(value("/x/a/c"), "2");
}

TEST_F(RegistryTest, NewFilesAreTheOwnersOnlyAndOldOnesKeepTheirMode) {
  run("set-registry \"/n/k\" \"v\"");
  ASSERT_EQ(run("save-registry \"/n\" " + q(path("new.jrf"))), 1);
  EXPECT_EQ(modeOf(path("new.jrf")), 0600u);
  put(path("shared.jrf"), "\"k\" = \"old\"\n");
  ::chmod(path("shared.jrf").c_str(), 0644);
  // The content is replaced but the mode of the file already there is carried over, so a file
  // others may read stays readable to them.
  ASSERT_EQ(run("save-registry \"/n\" " + q(path("shared.jrf"))), 1);
  EXPECT_EQ(modeOf(path("shared.jrf")), 0644u);
  EXPECT_EQ(get(path("shared.jrf")), ";-!- jrf -!-\n\"k\" = \"v\"\n");
}

TEST_F(RegistryTest, TheUsersRegistryIsMadeInTheUserPathAndReadAtTheNextStart) {
  // A first start: no $HOME/.jotter yet, the shipped macros found through
  // the install path.
  std::string user = path("home/.jotter/");
  ::mkdir(path("home").c_str(), 0755);
  {
    EditorDriver e;
    ASSERT_TRUE(startAsUser(e));
    EXPECT_EQ(e.ed().settings.userPath, user);
    runMacroText(e.ed(), "set-registry \"/history/setup/tab-width\" \"4\"\nmark-registry \"/history\" \"u\"", "t");
    e.press("esc z");  // quick-exit saves first; the user's registry without asking
    EXPECT_TRUE(e.ed().exitRequested);
  }
  EXPECT_EQ(modeOf(user), 0700u);
  EXPECT_EQ(modeOf(user + "tester.jrf"), 0600u);
  {
    // The second editor shares only the disk with the first, which is gone by now, so the 4 found
    // below came through the saved file.
    EditorDriver e;
    ASSERT_TRUE(startAsUser(e));
    RegistryNode* n = e.ed().registry.find(nullptr, "/history/setup/tab-width");
    ASSERT_NE(n, nullptr);
    EXPECT_EQ(n->value, "4");
  }
}

TEST_F(RegistryTest, ExitAsksAboutAChangedRegistryAndSavesIt) {
  run("read-registry \"/ask\" " + q(path("ask")) +
      " \"c\"\nset-registry \"/ask/k\" \"v\"\n"
      "mark-registry \"/ask\" \"u\"");
  // The n answers the question whether to leave, so the editor stays and the change is still
  // unsaved for the next step.
  d.press("esc x \"exit-jotter\" return n");
  EXPECT_TRUE(logged("Modified registry exists, leave anyway (?/y/n) ? n"));
  EXPECT_FALSE(ed().exitRequested);
  // quick-exit saves first and asks for a root without `a`.
  d.press("esc z y");
  // Here y means save and then leave, while in the question before it would have meant leaving
  // without a save.
  EXPECT_TRUE(logged("Save registry " + path("ask.jrf") + " (?/y/n) ? y"));
  EXPECT_TRUE(ed().exitRequested);
  EXPECT_EQ(get(path("ask.jrf")), ";-!- jrf -!-\n\"k\" = \"v\"\n");
  EXPECT_FALSE(ed().registry.hasUnsaved());
}

TEST_F(RegistryTest, DeletingAChangedFileRootSavesItFirst) {
  // With "ca" the missing file is accepted and the later save needs no answer, so the delete can
  // run without a prompt.
  run("read-registry \"/del\" " + q(path("del")) +
      " \"ca\"\nset-registry \"/del/k\" \"v\"\n"
      "mark-registry \"/del\" \"u\"");
  ASSERT_EQ(run("delete-registry \"/del\""), 1);
  EXPECT_EQ(get(path("del.jrf")), ";-!- jrf -!-\n\"k\" = \"v\"\n");
  // A root whose save fails is not deleted.
  run("read-registry \"/stay\" \"/nonexistent-dir/x\" \"ca\"\nmark-registry \"/stay\" \"u\"");
  // The directory does not exist, so the save must fail; the delete then returns 0 and the root
  // stays, or its changes would be lost.
  EXPECT_EQ(run("delete-registry \"/stay\""), 0);
  EXPECT_NE(value("/stay"), "<none>");
}

TEST_F(RegistryTest, AnEncipheredFileHasNoHeaderAndReadsBack) {
  run("set-registry \"/c/secret\" \"hidden text\"\nmark-registry \"/c\" \"y\"");
  ASSERT_EQ(run("save-registry \"/c\" " + q(path("c.jrf"))), 1);
  std::string bytes = get(path("c.jrf"));
  // Even the header that plain files start with must not show, nor any of the text.
  EXPECT_EQ(bytes.find("jrf"), std::string::npos);
  EXPECT_EQ(bytes.find("hidden"), std::string::npos);
  // The file has no header to tell how it was written, so the read has to be given "y" as well.
  ASSERT_EQ(run("read-registry \"/back\" " + q(path("c.jrf")) + " \"y\""), 1);
  EXPECT_EQ(value("/back/secret"), "hidden text");
}

TEST_F(RegistryTest, AVeryDeepFileIsReadIndexedAndFreed) {
  // Code that called itself once a level would need 300000 frames; at only 48 bytes each that is
  // 14.4 MB, more than the usual 8 MB stack.
  const int depth = 300000;
  std::string text;
  for (int i = 0; i < depth; ++i) text += "\"n\" {\n";
  text += "\"leaf\" = \"end\"\n";
  for (int i = 0; i < depth; ++i) text += "}\n";
  put(path("deep.jrf"), text);
  ASSERT_EQ(run("read-registry \"/d\" " + q(path("deep.jrf")) + " \"\""), 1);
  // There are 300000 nodes named n and one leaf below /d; the argument 300001 makes the command
  // count its way down through them.
  ASSERT_EQ(run(std::to_string(depth + 1) + " mark-registry \"/d\" \"?\""), 1);
  ASSERT_EQ(run("delete-registry \"/d\""), 1);
  EXPECT_EQ(value("/d"), "<none>");
  ASSERT_EQ(run("read-registry \"/d2\" " + q(path("deep.jrf")) + " \"\""), 1);
  // The editor's own teardown frees it too.
}

TEST_F(RegistryTest, TildeAliasesComeFromTheRegistryFirst) {
  run("set-registry \"/history/alias-path/proj\" \"/srv/project/\"\n"
      "set-registry \"/history/alias-path/notes\" \"~/my notes\"");
  // Set by hand, so the results below do not depend on who runs the test.
  ed().settings.home = "/home/me/";
  // The alias is put in first and the .. is resolved after it: /srv/project/a/../b.txt becomes
  // /srv/project/b.txt.
  EXPECT_EQ(canonicalFileName(ed(), "~proj/a/../b.txt"), "/srv/project/b.txt");
  EXPECT_EQ(canonicalFileName(ed(), "~proj"), "/srv/project");
  // A ~ after a slash starts the name anew, so /tmp is dropped; the alias value itself begins with
  // ~/ and is expanded in turn.
  EXPECT_EQ(canonicalFileName(ed(), "/tmp/~notes/x"), "/home/me/my notes/x");
  EXPECT_EQ(canonicalFileName(ed(), "~root/x"), "/root/x");
  // A name that is neither an alias nor a user still gives a path, /home with that name.
  EXPECT_EQ(canonicalFileName(ed(), "~nosuchuserhere/x"), "/home/nosuchuserhere/x");
  ASSERT_EQ(run("find-file \"~proj/c.txt\""), 1);
  EXPECT_EQ(ed().curBuffer()->fileName, "/srv/project/c.txt");
}

TEST_F(RegistryTest, ThePromptsTakeTypedAnswers) {
  put(path("typed.jrf"), "\"k\" = \"from file\"\n");
  d.press("esc x \"set-registry\" return \"/t/k\" return \"typed value\" return");
  EXPECT_EQ(value("/t/k"), "typed value");
  // The file name is typed without .jrf, and the last return leaves the modes empty.
  d.press("esc x \"read-registry\" return \"/f\" return \"" + path("typed") + "\" return return");
  EXPECT_EQ(value("/f/k"), "from file");
  d.press("esc x \"list-registry\" return");
  std::string screen = d.screen();
  EXPECT_NE(screen.find("+- \"f\" = \"" + path("typed.jrf") + "\""), std::string::npos) << screen;
  // The bar in front of this k marks that another root follows f; the k under t has a blank there
  // instead.
  EXPECT_NE(screen.find("|+- \"k\" = \"from file\""), std::string::npos) << screen;
  EXPECT_NE(screen.find(" +- \"k\" = \"typed value\""), std::string::npos) << screen;
}

}  // namespace
}  // namespace jo::test
