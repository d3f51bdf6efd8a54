// The first pass over the command line: what it keeps for the second pass,
// what it sets at once, and its errors.
#include <gtest/gtest.h>

#include "app/startup.hh"
#include "core/build_options.hh"
#include "core/editor.hh"
#include "platform/virtual/virtual_terminal.hh"

namespace jo {
namespace {

// Runs firstPass on a fresh editor and keeps the editor and the result together, so each test can
// look at both what was set and what was returned. The constructor puts the program name in front,
// so tests list only the arguments after it. The terminal is declared before the editor built on
// it, and so outlives it.
struct FirstPass {
  VirtualTerminal term;
  Editor ed{term};
  FirstPassResult r;
  explicit FirstPass(std::vector<std::string> args) {
    args.insert(args.begin(), "jo");
    r = firstPass(ed, args);
  }
};

TEST(CommandLine, KeepsFileArgumentsInOrderForTheSecondPass) {
  FirstPass run({"-b", "a.bin", "-l", "12:3", "b.txt", "+7", "-kSecret", "c.txt", "-s", "needle", "d.txt"});
  ASSERT_FALSE(run.r.exit);
  // Options that concern files stay among the file names in their original order, because each
  // one's place decides which file it goes with. A value attached to -k stays attached.
  EXPECT_EQ(run.ed.start.fileArgs, (std::vector<std::string>{"-b", "a.bin", "-l", "12:3", "b.txt", "+7", "-kSecret",
                                                             "c.txt", "-s", "needle", "d.txt"}));
  EXPECT_TRUE(run.ed.start.filesGiven);
}

TEST(CommandLine, SetsWhatTheFirstPassOwns) {
  FirstPass run({"-a", "-B", "-r", "-u", "fred", "@mine", "-R", "-n"});
  ASSERT_FALSE(run.r.exit);
  EXPECT_EQ(run.ed.globalModes.has(Mode::Autosv), kReducedBuild);  // a toggle: ku starts with it off
  EXPECT_EQ(run.ed.globalModes.has(Mode::Backup), kReducedBuild);
  EXPECT_TRUE(run.ed.globalModes.has(Mode::View));
  EXPECT_EQ(run.ed.settings.userName, "fred");
  EXPECT_EQ(run.ed.start.startupFile, "mine");
  EXPECT_TRUE(run.ed.start.reverseScheme);
  // None of these arguments names a file to edit; @mine names the start-up file instead.
  EXPECT_FALSE(run.ed.start.filesGiven);
}

TEST(CommandLine, AttachedValues) {
  FirstPass run({"-ujoe", "-l5"});
  ASSERT_FALSE(run.r.exit);
  EXPECT_EQ(run.ed.settings.userName, "joe");
  // The attached value is split off, so -l5 is kept in the same two-part form as -l 5.
  EXPECT_EQ(run.ed.start.fileArgs, (std::vector<std::string>{"-l", "5"}));
}

TEST(CommandLine, PipedModes) {
  if (kReducedBuild) GTEST_SKIP() << "the reduced build has no piped mode";
  FirstPass p({"-p"});
  // The lower-case option sets both flags, while -P below sets piped alone.
  EXPECT_TRUE(p.ed.start.piped && p.ed.start.quietPiped);
  FirstPass bigP({"-P"});
  EXPECT_TRUE(bigP.ed.start.piped);
  EXPECT_FALSE(bigP.ed.start.quietPiped);
}

TEST(CommandLine, Errors) {
  const struct {
    std::vector<std::string> args;
    const char* err;
  } cases[] = {
      {{"-q"}, "jo Error: Unknown option -q\nOption -h gives further help\n"},
      {{"-xyz"}, "jo Error: Unknown option -xyz\nOption -h gives further help\n"},
      {{"-l"}, "jo Error: Argument expected with option -l\nOption -h gives further help\n"},
      {{"a", "-s"}, "jo Error: Argument expected with option -s\nOption -h gives further help\n"},
      {{"+"}, "jo Error: Argument expected with option +\nOption -h gives further help\n"},
      {{"-v", "noequals"}, "jo Error: Mal-formed -v option\n"},
      {{"-vname=1"}, "jo Error: Cannot set variable [name] from the command-line\n"},
      {{"-v", "no-such-command.x=1"}, "jo Error: Cannot set variable [no-such-command.x] from the command-line\n"},
  };
  // Each case gets its own editor, so nothing set by one command line reaches the next. The whole
  // message is compared, including its newlines.
  for (const auto& c : cases) {
    FirstPass run(c.args);
    EXPECT_TRUE(run.r.exit) << c.args[0];
    EXPECT_EQ(run.r.code, 1) << c.args[0];
    std::string want = c.err;
    EXPECT_EQ(run.r.err, want) << c.args[0];
  }
}

// Both texts come back in err, as error messages do, so the exit code of 0 is what tells them
// apart from a failure.
TEST(CommandLine, HelpAndVersionEndTheProgramWithZero) {
  FirstPass h({"-h"});
  EXPECT_TRUE(h.r.exit);
  EXPECT_EQ(h.r.code, 0);
  EXPECT_EQ(h.r.err.substr(0, 12), "Usage     : ");
  EXPECT_EQ(h.r.err.substr(h.r.err.size() - 2), "\n\n");
  FirstPass v({"-V"});
  EXPECT_EQ(v.r.code, 0);
  EXPECT_EQ(v.r.err, std::string(kReducedBuild ? "Kubit" : "Jotter") + " 06 - Date 2006/09/09 - linux\n");
}

}  // namespace
}  // namespace jo
