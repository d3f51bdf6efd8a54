// Abbreviations as a user reaches them: a word typed, expand-abbrev run by
// name, the expansion played as keys.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "core/build_options.hh"
#include "core/editor.hh"
#include "macro/macro_exec.hh"
#include "support/editor_driver.hh"

namespace jo::test {
namespace {

// Writes small abbreviation files into a temporary directory, names them to an editor by macro,
// types a word and runs expand-abbrev, then checks the buffer text or the message. Naming a file
// does not read it; that happens when a word is expanded, so a file has to be in place by then.
// The fixture holds both the directory and the editor.
struct AbbrevDir {
  std::string dir;
  AbbrevDir() {
    char tmpl[] = "/tmp/jo-abbrev-XXXXXX";
    dir = ::mkdtemp(tmpl);
  }
  ~AbbrevDir() { std::system(("rm -rf '" + dir + "'").c_str()); }
  // Replaces a file of the same name. The stream is a temporary that closes at the end of its
  // statement, so the text is on disk before the path is returned.
  std::string write(const std::string& name, const std::string& text) const {
    std::string path = dir + "/" + name;
    std::ofstream(path) << text;
    return path;
  }
};

struct Abbrev : ::testing::Test {
  // Declared before the editor and so destroyed after it: the directory outlives the editor using
  // it.
  AbbrevDir files;
  EditorDriver d;
  void SetUp() override {
    if constexpr (!kHasAbb) GTEST_SKIP() << "abbreviations are not in the reduced build";
    ASSERT_TRUE(d.start());
    d.setText("{|}");
  }
  // A failed ASSERT here leaves only this helper; the calling test goes on.
  void run(const std::string& macro) { ASSERT_EQ(runMacroText(d.ed(), macro, "setup"), 1) << d.message(); }
  void expand(const std::string& typed) {
    d.type(typed);
    d.press("esc x \"expand-abbrev\" return");
  }
};

TEST_F(Abbrev, TheWordBeforeTheDotIsReplacedByItsExpansion) {
  // teh2 stands first so that a lookup matching only the start of a word would give x. The \N in
  // the last expansion becomes a line end.
  std::string f = files.write("typos.jaf", "teh2 \"x\"\nteh \"the\"\nsig \"--\\Nme\"\n");
  run("buffer-abbrev-file \"" + f + "\"");
  struct Case {
    const char* typed;
    const char* text;
  } cases[] = {
      {"a teh", "a the\n"},
      {"sig", "--\nme\n"},
  };
  for (const Case& c : cases) {
    d.setText("{|}");
    expand(c.typed);
    EXPECT_EQ(d.text(), c.text) << c.typed;
  }
}

TEST_F(Abbrev, NoExpansionSaysSo) {
  std::string f = files.write("typos.jaf", "teh2 \"x\"\n");
  struct Case {
    const char* setup;
    const char* typed;
  } cases[] = {
      {"", "teh"},                           // no file named
      {"buffer-abbrev-file \"@\"", "teh"},   // a word followed by more is another word
      {"buffer-abbrev-file \"@\"", "teh "},  // no word before the dot
  };
  for (const Case& c : cases) {
    std::string setup = c.setup;
    // The path is known only at run time, so @ holds its place in the table.
    if (auto at = setup.find('@'); at != std::string::npos) setup.replace(at, 1, f);
    // A new editor for each case, so that a file named in one case is not still set in the next.
    EditorDriver e;
    ASSERT_TRUE(e.start());
    e.setText("{|}");
    if (!setup.empty()) {
      ASSERT_EQ(runMacroText(e.ed(), setup, "setup"), 1);
    }
    e.type(c.typed);
    e.press("esc x \"expand-abbrev\" return");
    EXPECT_EQ(e.message(), "[No abbrev expansion defined]") << c.typed;
    EXPECT_EQ(e.text(), std::string(c.typed) + "\n");
  }
}

TEST_F(Abbrev, TheBufferFileComesBeforeTheGlobalOne) {
  std::string own = files.write("own.jaf", "teh \"buffer\"\n");
  std::string global = files.write("global.jaf", "teh \"global\"\nadn \"and\"\n");
  run("buffer-abbrev-file \"" + own + "\"\nglobal-abbrev-file \"" + global + "\"");
  // The dot is after adn, which only the global file has, so the lookup goes on to that one.
  expand("teh adn");
  EXPECT_EQ(d.text(), "teh and\n");
  // Back two words to the start of teh, then three characters on, just behind it. Both files have
  // teh, and the buffer's own wins.
  d.press("esc b esc b C-f C-f C-f");
  d.press("esc x \"expand-abbrev\" return");
  EXPECT_EQ(d.text(), "buffer and\n");
}

TEST_F(Abbrev, AFileIsReadOnceUntilArgumentZeroAsksAgain) {
  std::string f = files.write("shared.jaf", "teh \"one\"\n");
  run("buffer-abbrev-file \"" + f + "\"");
  expand("teh");
  EXPECT_EQ(d.text(), "one\n");
  files.write("shared.jaf", "teh \"two\"\n");
  // The file now says two, but the entries already read are still used. The leading space keeps
  // the new word apart from the last expansion.
  expand(" teh");
  EXPECT_EQ(d.text(), "one one\n");
  run("0 buffer-abbrev-file");
  expand(" teh");
  EXPECT_EQ(d.text(), "one one two\n");
}

TEST_F(Abbrev, AMissingFileIsReported) {
  // Naming a missing file still succeeds, as run asserts; the failure shows only at the expansion.
  run("buffer-abbrev-file \"" + files.dir + "/missing\"");
  expand("teh");
  EXPECT_EQ(d.message(), "[Failed to abbrev file " + files.dir + "/missing]");
  EXPECT_EQ(d.text(), "teh\n");
}

TEST_F(Abbrev, TheShippedExampleExpands) {
  run("buffer-abbrev-file \"" JO_SOURCE_DIR "/macros/english\"");
  expand("recieve");
  EXPECT_EQ(d.text(), "receive\n");
}

}  // namespace
}  // namespace jo::test
