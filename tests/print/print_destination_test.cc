// Where print output goes and what a bad driver, paper or print command
// gets: spool files made like every temporary file, the print command given
// a quoted name, and the messages.
#include <gtest/gtest.h>

#include <algorithm>

#include "macro/macro_state.hh"
#include "print/print_fixture.hh"

namespace jo::test {
namespace {

using Lines = std::vector<std::string>;

// Print jobs are run with good and bad settings, then judged by the message, the command's status
// and the files left behind. print-buffer runs the driver first and reads "/print" after it, so a
// driver can spoil the settings a test made. Destination 2 writes a spool file, and 3 also hands
// that file to a shell command. A spool file under a temporary name is removed only when the
// command succeeds; otherwise the user is told its name.
TEST_F(PrintTest, BadDriversAndPaperGetTheirMessagesAndPrintNothing) {
  // The requirements in the messages are sums. A left margin of 30 and at least one column of text
  // need 31; two columns of 10 need 20; and a page one column wide that also needs room for the
  // continuation mark needs 2. A paper size of 0 is taken from the page, hence 1 x 66.
  struct Case {
    const char* driver;
    std::map<std::string, std::string> values;
    const char* message;
  } cases[] = {
      {"set-registry \"/print/setup\" \"0\"\n", {}, "[Printer driver not setup]"},
      {"delete-registry \"/print\"\n", {}, "[Printer driver not setup]"},
      {"set-registry \"/print/setup\" \"yes\"\n", {}, "[Printer driver not setup]"},
      {"",
       {{"page-x", "0"}, {"page-y", "0"}, {"paper-x", "20"}, {"paper-y", "10"}, {"mleft", "30"}},
       "Invalid paper size 20 x 10. Page requirements 31 x 10"},
      {"",
       {{"paper-x", "20"}, {"paper-y", "10"}, {"cols", "2"}, {"page-y", "20"}},
       "Invalid paper size 20 x 10. Page requirements 20 x 20"},
      {"", {{"page-x", "1"}, {"flags", "0x180"}}, "Invalid paper size 1 x 66. Page requirements 2 x 66"},
      {"", {{"page-x", "2000000"}}, "Invalid paper size 2000000 x 66. Page requirements 2000000 x 66"},
      {"",
       {{"dest", "2"}, {"file", "/nonexistent-dir/out.prt"}},
       "Unable to open printer spool file /nonexistent-dir/out.prt"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    driver(c.driver);
    // All values are put back before the case's own are laid over them, since one case deletes the
    // whole "/print" tree and others change sizes.
    settings({{"setup", "1"},
              {"page-x", "10"},
              {"page-y", "66"},
              {"paper-x", "0"},
              {"paper-y", "0"},
              {"mleft", "0"},
              {"cols", "1"},
              {"flags", "0x100"},
              {"dest", "2"},
              {"file", ""}});
    settings(c.values);
    d.setText("text\n");
    run("print-buffer", {});
    EXPECT_EQ(message(), c.message);
    EXPECT_EQ(d.status(), 0);
    // A refused job must not leave an empty spool file behind.
    EXPECT_TRUE(leftovers().empty());
  }
  // A driver that fails: the interpreter says where, printing adds nothing.
  driver("!abort\n");
  run("print-buffer", {});
  EXPECT_EQ(message(), "[!abort:: Error executing " + path("drv/print.jmf") + ", line 1]");
  EXPECT_EQ(d.status(), 0);
}

TEST_F(PrintTest, TheDriverIsNeverTakenFromTheCurrentDirectory) {
  // The planted file has the driver's name and the real driver is removed, so the key could be set
  // only by a lookup in the current folder.
  put(path("print.jmf"), "set-registry \"/test/planted\" \"ran\"\n");
  ::unlink(path("drv/print.jmf").c_str());
  d.setText("text\n");
  run("print-buffer", {});
  EXPECT_EQ(ed().registry.find(nullptr, "/test/planted"), nullptr);
  EXPECT_EQ(message(), "[Failed to load file print]");
  // With the driver back on the search path the job succeeds, though the planted file is still
  // there.
  driver("");
  run("print-buffer", {});
  EXPECT_EQ(ed().registry.find(nullptr, "/test/planted"), nullptr);
  EXPECT_EQ(d.status(), 1);
}

TEST_F(PrintTest, ThePrintBufferCannotPrintItself) {
  settings({{"page-y", "1"}});
  print("a\n");
  run("find-buffer", {"*printer*"});
  run("print-buffer", {});
  EXPECT_EQ(message(), "[Cannot print \"*printer*\" buffer]");
  // The refusal is about printing a buffer into itself. With the output sent to another buffer,
  // *printer* is a source like any other.
  settings({{"buffer", "*other*"}, {"flags", "0"}});
  run("print-buffer", {});
  EXPECT_EQ(lines(*buffer("*other*")), (Lines{"a         "}));
  EXPECT_EQ(message(), "Printing - Done. 1 page(s).");
}

TEST_F(PrintTest, ASpoolFileIsATemporaryFileKeptAndNamedWhenNothingTakesIt) {
  settings({{"dest", "2"}, {"page-y", "1"}, {"eol", "\n"}});
  print("a\nb\n");
  ASSERT_EQ(leftovers().size(), 1u);
  // After a job that leaves a spool file, the macro result holds its full path.
  const std::string spool = ed().macro.result;
  EXPECT_EQ(spool, path("tmp/" + leftovers()[0]));
  EXPECT_EQ(get(spool), "a         \nb         \n");
  EXPECT_EQ(modeOf(spool), 0600u);
  // A file the driver names is written where it says.
  settings({{"file", path("out.prt")}});
  print("c\n");
  EXPECT_EQ(get(path("out.prt")), "c         \n");
  // But never over the file being printed, nor into a FIFO.
  put(path("src.txt"), "keep\n");
  ASSERT_EQ(::mkfifo(path("fifo").c_str(), 0600), 0);
  // The second name is the same file spelled differently, which a comparison of the names alone
  // would miss. Opening a FIFO for writing could block, as nothing reads it.
  for (const std::string& target : {path("src.txt"), path("./src.txt"), path("fifo")}) {
    SCOPED_TRACE(target);
    d.press("C-x C-f \"" + path("src.txt") + "\" return");
    settings({{"file", target}});
    run("print-buffer", {});
    EXPECT_EQ(message(), "Unable to open printer spool file " + target);
  }
  EXPECT_EQ(get(path("src.txt")), "keep\n");
}

TEST_F(PrintTest, ThePrintCommandGetsTheSpoolFileAndItGoesOncePrinted) {
  settings({{"dest", "3"}, {"page-y", "1"}, {"eol", "\n"}});
  // %f becomes the spool file's name and %% a single %, so stat receives %a. The mode and the
  // contents are copied by the command itself because the file is gone once it succeeds.
  settings({{"command-line", "stat -c %%a %f > " + path("mode") + "; cp %f " + path("copy") + "; echo 100%"}});
  print("a\n");
  EXPECT_EQ(d.status(), 1);
  EXPECT_EQ(get(path("copy")), "a         \n");
  EXPECT_EQ(get(path("mode")), "600\n");
  EXPECT_TRUE(leftovers().empty());
  // No file is left to name, so the result is "0" and not a path.
  EXPECT_EQ(ed().macro.result, "0");
}

TEST_F(PrintTest, AFileNameInThePrintCommandIsOneQuotedWord) {
  // The command runs in the test folder: an unquoted name would make "pwned" there.
  const std::string hostile = path("it's $(touch pwned) `touch pwned` a;b \"c\".prt");
  // The name mixes both kinds of quotes, blanks, a semicolon and two forms of command
  // substitution, so putting plain quotes around it would not be enough.
  settings({{"dest", "3"}, {"page-y", "1"}, {"file", hostile}, {"command-line", "cp %f " + path("copy")}});
  print("a\n");
  EXPECT_EQ(d.status(), 1);
  // No eol string is set here, so no newline follows the ten columns.
  EXPECT_EQ(get(path("copy")), "a         ");
  EXPECT_FALSE(exists(path("pwned")));
  EXPECT_TRUE(exists(hostile));  // a file the driver named stays
}

TEST_F(PrintTest, AFailingOrMissingPrintCommandKeepsTheSpoolFileAndNamesIt) {
  struct Case {
    const char* command;
    const char* why;
    int status;
  } cases[] = {
      {"exit 3", "exit status 3", 0},
      {"echo no printer >&2; exit 1", "exit status 1: no printer", 0},
      {"kill -9 $$", "killed by signal 9", 0},
      {"no-such-lp-here -d x %f", "no-such-lp-here not found", 0},
      {"/no/such/lp %f", "/no/such/lp not found", 0},
      {"", nullptr, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    // Each case leaves its spool file on purpose; clearing them first lets the count below prove
    // that this case kept exactly one.
    for (const auto& name : leftovers()) ::unlink(path("tmp/" + name).c_str());
    settings({{"dest", "3"}, {"page-y", "1"}, {"command-line", c.command}});
    print("a\n");
    ASSERT_EQ(leftovers().size(), 1u);
    const std::string spool = path("tmp/" + leftovers()[0]);
    EXPECT_EQ(get(spool), "a         ");
    // An empty command line counts as success: the file was written and nothing was asked to take
    // it. Every command that fails gives status 0.
    EXPECT_EQ(d.status(), c.status);
    if (c.why)
      EXPECT_EQ(message(), "[Failed to print file " + spool + ": " + c.why + "]");
    else
      EXPECT_EQ(message(), "No command line specified. Print file " + spool);
  }
}

TEST_F(PrintTest, TheAbortKeyEndsAJobBetweenPages) {
  driver("");  // a driver line would see the key first and fail the driver
  settings({{"page-y", "1"}, {"dest", "2"}});
  d.setText("a\nb\nc\n");
  d.keys("esc x");
  d.type("print-buffer\n");
  // The key is queued behind the command line, so it is already waiting when the job starts.
  d.keys("C-g");
  d.run();
  const auto& log = ed().display.messageLog;
  EXPECT_NE(std::find(log.begin(), log.end(), "[Aborted]"), log.end());
  // What was written so far stays, in a file the result names.
  ASSERT_EQ(leftovers().size(), 1u);
  // The abort comes before any page has reached the file, so the file exists but is empty.
  EXPECT_EQ(get(path("tmp/" + leftovers()[0])), "");
}

}  // namespace
}  // namespace jo::test
