// What differs between the full and the reduced build, as the running
// program shows it: counts, command-line options, start-up defaults, texts.
#include <gtest/gtest.h>

#include <string>

#include "app/startup.hh"
#include "core/build_options.hh"
#include "core/loop.hh"
#include "macro/functions.hh"
#include "macro/macro_exec.hh"
#include "macro/system_variables.hh"
#include "macro/variables.hh"
#include "platform/virtual/virtual_terminal.hh"
#include "support/editor_driver.hh"

namespace jo::test {
namespace {

// Checks the same facts in whichever build is compiled, picking the expected value through
// kReducedBuild. The first test compares a table of values read from a running editor; the second
// starts an editor with the build's own start-up file and looks for errors, then runs the macros
// in the reduced build.
bool has(const std::string& text, const char* part) { return text.find(part) != std::string::npos; }

TEST(BuildDifferences, EachValueAsTheBuildHasIt) {
  EditorDriver d;
  ASSERT_TRUE(d.start());
  Editor& ed = d.ed();
  const std::string usage = usageText();
  // Leaves the about buffer current, so its row stands last: the rows are evaluated in order, and
  // the ones before it see the editor as it started.
  auto aboutHeading = [&] {
    executeCommand(ed, ed.commands.find("about"), 0, 1);
    std::string t = d.text();
    return t.substr(0, t.find('\n'));
  };
  // Turns a flag into text so that every row can be compared as a string.
  auto yes = [](bool b) { return std::string(b ? "yes" : "no"); };
  const struct {
    const char* what;
    std::string got;
    const char* full;
    const char* reduced;
  } rows[] = {
      {"commands", std::to_string(ed.commands.count()), "202", "107"},
      {"system variables", std::to_string(systemVariableCount()), "113", "43"},
      {"macro functions", std::to_string(functionCount()), "69", "30"},
      {"option -", yes(has(usage, "\n  -       :")), "yes", "no"},
      {"option -c", yes(has(usage, "\n  -c[name]:")), "yes", "no"},
      {"option -P", yes(has(usage, "\n  -P      :")), "yes", "no"},
      {"option -p", yes(has(usage, "\n  -p      :")), "yes", "no"},
      {"auto-saving at start", yes(ed.globalModes.has(Mode::Autosv)), "yes", "no"},
      {"option -a", yes(has(usage, "-a      : Disable auto-saving\n")), "yes", "no"},
      {"backups at start", yes(ed.globalModes.has(Mode::Backup)), "yes", "no"},
      {"option -B", yes(has(usage, "-B      : Disable back-up file creation\n")), "yes", "no"},
      {"start-up file", ed.start.startupFile + ".jmf", "jo.jmf", "ku.jmf"},
      {"mode-line format", evaluateToken(ed, "$mode-line"), "%s%r%u jo (%e) - %l %b (%f) ",
       "%s%r%u ku (%e) - %l %b (%f) "},
      {"*about* heading", aboutHeading(), "Jotter 06 - Date 2006/09/09 - linux", "Kubit 06 - Date 2006/09/09 - linux"},
  };
  // EXPECT_EQ does not stop the test, so one run reports every row that differs, each named by
  // what.
  for (const auto& r : rows) EXPECT_EQ(r.got, kReducedBuild ? r.reduced : r.full) << r.what;
  // The mode line drawn at start names the build.
  d.press("C-x b \"*scratch*\" return");
  EXPECT_TRUE(has(d.row(22), kReducedBuild ? " ku (" : " jo (")) << d.row(22);
}

// The build's own start-up file, found next to the program, runs to its end
// without one error, on dark and light terminals: it calls nothing the build
// lacks. In ku every macro it defines runs cleanly too.
TEST(BuildDifferences, OwnStartupFileRunsWithoutAnError) {
  for (const char* background : {"", "0;15"}) {
    VirtualTerminal term;
    // The home directory and the search path variables are set aside so that files belonging to
    // the user running the test do not take the place of the build's own.
    term.env()["HOME"] = "/nonexistent";
    term.env().erase("JOPATH");
    term.env().erase("JOUSERPATH");
    if (*background) term.env()["COLORFGBG"] = background;
    Editor ed(term);
    // The first argument is the program's path, which is how the start-up file beside it is found.
    const std::vector<std::string> args = {std::string(JO_BINARY_DIR) + "/" + (kReducedBuild ? "ku" : "jo")};
    ASSERT_FALSE(firstPass(ed, args).exit);
    ASSERT_TRUE(startEditor(ed));
    EXPECT_EQ(ed.display.errorCount, 0u) << background << " last error: " << ed.display.lastError;
    // The log is searched as well as the error count, and a failing entry is printed whole.
    for (const auto& m : ed.display.messageLog) EXPECT_EQ(m.find("Failed"), std::string::npos) << m;
    EXPECT_EQ(evaluateToken(ed, "$mode-line"),
              kReducedBuild ? "%s%r%u ku (%e) - %l %b (%f) " : "%s%r%u jo (%e) - %l %b (%f) ");
    EXPECT_EQ(evaluateToken(ed, "%jo-have-color"), "1") << "the colours were set up";
    EXPECT_GE(ed.commands.find("start-up"), 0);
    if (!kReducedBuild) continue;
    // The names are copied before any macro runs, so the walk over the command list does not
    // depend on what a macro does to it.
    std::vector<std::string> macros;
    for (CommandEntry* e = ed.commands.first(); e; e = e->next)
      if (e->isMacro()) macros.push_back(e->name);
    // Without this, an empty list would let the loop below pass having run nothing.
    EXPECT_GE(macros.size(), 6u);
    for (const auto& m : macros) {
      EXPECT_EQ(runMacroText(ed, m, "test"), 1) << m;
      EXPECT_EQ(ed.display.errorCount, 0u) << m << ": " << ed.display.lastError;
    }
  }
}

}  // namespace
}  // namespace jo::test
