// On-line help: every command, variable and function has a page in the
// shipped help file; page lookup; the pages as a user reaches them.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "core/build_options.hh"
#include "core/command_table.hh"
#include "core/editor.hh"
#include "macro/functions.hh"
#include "macro/help_pages.hh"
#include "macro/macro_exec.hh"
#include "macro/system_variables.hh"
#include "support/editor_driver.hh"
#include "text/buffer_list.hh"

namespace jo::test {
namespace {

// Checks help at three levels: the shipped jo.jhf against the editor's own tables, the page lookup
// on a small hand-made list, and the help keys typed into a running editor. The first two call
// findHelpPage on a vector of lines; the others set $search-path, press the keys and read the
// buffer or message that results. Requests carry a section by kind of name: 2 for commands, 3 for
// macros, 4 for functions, 5 for variables.
std::vector<std::string> shippedHelp() {
  std::ifstream in(std::string(JO_SOURCE_DIR) + "/macros/jo.jhf");
  std::vector<std::string> lines;
  for (std::string l; std::getline(in, l);) lines.push_back(l);
  return lines;
}

bool hasPage(const std::vector<std::string>& lines, const std::string& request) {
  HelpPage page;
  return findHelpPage(lines, parseHelpRequest(request), page);
}

// A row added to a table without a page fails here.
TEST(HelpFile, EveryCommandVariableAndFunctionHasAPage) {
  std::vector<std::string> lines = shippedHelp();
  // A file that cannot be opened gives an empty list; stopping here avoids one failure for each
  // name in the tables.
  ASSERT_FALSE(lines.empty());
  EditorDriver d;
  ASSERT_TRUE(d.start());
  const CommandTable& t = d.ed().commands;
  for (int id = 0; id < t.builtinCount(); ++id)
    EXPECT_TRUE(hasPage(lines, t.byId(id)->name + "(2)")) << t.byId(id)->name;
  // The table holds names without the $, so it is put back to form a request such as $fill-col(5).
  for (int i = 0; i < systemVariableCount(); ++i)
    EXPECT_TRUE(hasPage(lines, "$" + std::string(systemVariableName(i)) + "(5)")) << systemVariableName(i);
  for (int i = 0; i < allFunctionCount(); ++i)
    EXPECT_TRUE(hasPage(lines, "&" + std::string(functionName(i)) + "(4)")) << functionName(i);
  for (const char* topic : {"Jotter", "Command Glossary", "Variable Glossary", "Macro Language", "Global Glossary",
                            "Notice", "Buffers and Windows", "Regular Expressions", "File Hooks", "Start-up File"})
    EXPECT_TRUE(hasPage(lines, topic)) << topic;
}

TEST(HelpPages, HeadersQualifyByLengthAndSection) {
  // After the ! comes a length column, then the section. A blank length asks for the whole name,
  // so forward-line passes over forward-lines and finds "exact". In "!42 forw" the 4 lets any
  // request that starts with those four letters qualify: forward-char does, for is too short.
  // Without a section the first match wins, so mine gives the macro page and mine(2) the command
  // page.
  const std::vector<std::string> lines = {"! 2 forward-lines", "long",   "! 2 forward-line", "exact",
                                          "!42 forw",          "prefix", "! 3 mine",         "macro",
                                          "! 2 mine",          "command"};
  struct Case {
    const char* request;
    const char* body;  // "" when nothing qualifies
  } cases[] = {
      {"forward-line", "exact"}, {"forward-line(2)", "exact"},
      {"forward-lines", "long"}, {"forward-char", "prefix"},
      {"forw", "prefix"},        {"for", ""},
      {"forward-line(3)", ""},   {"mine", "macro"},
      {"mine(2)", "command"},    {"mine(23)", ""},
  };
  for (const Case& c : cases) {
    HelpPage page;
    bool found = findHelpPage(lines, parseHelpRequest(c.request), page);
    // page.body is an index into lines, read only after a hit: 3 for forward-line, the line below
    // its header.
    EXPECT_EQ(found ? lines[page.body] : "", c.body) << c.request;
  }
}

std::string helpText(EditorDriver& d) {
  Buffer* bp = findBuffer(d.ed(), "*help*", 0);
  if (!bp) return "";
  std::string s;
  for (Line* lp = bp->firstLine(); lp != bp->head; lp = lp->next) s += std::string(lp->text(), lp->length) + "\n";
  return s;
}

// An editor already started and reading its help from the source tree. FailuresSayWhy uses the
// plain driver because it needs other search paths.
struct HelpDriver : EditorDriver {
  HelpDriver() {
    start();
    runMacroText(ed(), "set-variable $search-path \"" JO_SOURCE_DIR "/macros/\"", "setup");
  }
};

TEST(Help, CommandPageShowsTheCurrentBindings) {
  if constexpr (!kHasExt) GTEST_SKIP() << "help is not in the reduced build";
  HelpDriver d;
  runMacroText(d.ed(), "global-bind-key forward-line \"esc C-x\"", "setup");
  d.press("C-h C-c \"forward-line\" return");
  std::string text = helpText(d);
  // An octal escape ends after three digits, so this is ESC followed by the letters cA. Written as
  // \x1b, the escape would take in the c and A as well.
  EXPECT_NE(text.find("forward-line\033cA"), std::string::npos) << text;
  EXPECT_NE(text.find("BINDINGS"), std::string::npos) << text;
  EXPECT_NE(text.find("\"C-n\""), std::string::npos) << text;
  EXPECT_NE(text.find("\"esc C-x\""), std::string::npos) << text;
}

TEST(Help, VariablePageShowsTheValue) {
  if constexpr (!kHasExt) GTEST_SKIP() << "help is not in the reduced build";
  HelpDriver d;
  runMacroText(d.ed(), "set-variable $fill-col 61", "setup");
  d.press("C-h C-v \"$fill-col\" return");
  std::string text = helpText(d);
  EXPECT_NE(text.find("VALUE"), std::string::npos) << text;
  EXPECT_NE(text.find("    \"61\""), std::string::npos) << text;
}

TEST(Help, AMacroWithoutACommandPageShowsItsMacroPage) {
  if constexpr (!kHasExt) GTEST_SKIP() << "help is not in the reduced build";
  HelpDriver d;
  // The empty macro makes my-tool a command, while its page is filed under section 3 alone, so the
  // command lookup has to fall back to it. The text after the |other line must stay out of the
  // page shown.
  ASSERT_EQ(runMacroText(d.ed(),
                         "define-macro my-tool\n!emacro\n"
                         "define-help \"my-tool\" \"3\"\nMy tool does things.\n|other\nonly for other\n!ehelp",
                         "setup"),
            1);
  d.press("C-h C-c \"my-tool\" return");
  std::string text = helpText(d);
  EXPECT_NE(text.find("My tool does things."), std::string::npos) << d.message();
  EXPECT_EQ(text.find("only for other"), std::string::npos) << text;
}

TEST(Help, ArgumentZeroShowsTheRawHelpText) {
  if constexpr (!kHasExt) GTEST_SKIP() << "help is not in the reduced build";
  HelpDriver d;
  d.press("esc 0 esc ?");
  EXPECT_EQ(d.ed().curBuffer()->name, "*on-line help*");
  EXPECT_NE(d.text().find("! 2 forward-line\n"), std::string::npos);
}

TEST(Help, FailuresSayWhy) {
  if constexpr (!kHasExt) GTEST_SKIP() << "help is not in the reduced build";
  struct Case {
    const char* path;
    const char* keys;
    const char* message;
  } cases[] = {
      {JO_SOURCE_DIR "/macros/", "C-h C-i \"no-such-thing\" return", "[Can't find help on no-such-thing]"},
      {JO_SOURCE_DIR "/macros/", "C-h C-v \"$no-such\" return", "[Can't find help on $no-such(5)]"},
      {"/nonexistent/", "esc ?", "[Help file \"jo.jhf\" is not on-line]"},
  };
  for (const Case& c : cases) {
    // A fresh editor for each row keeps help loaded from one search path from answering under the
    // next.
    EditorDriver d;
    ASSERT_TRUE(d.start());
    runMacroText(d.ed(), std::string("set-variable $search-path \"") + c.path + "\"", "setup");
    d.press(c.keys);
    EXPECT_EQ(d.message(), c.message) << c.keys;
  }
}

TEST(Help, AMalformedHelpFileFindsNothingAndSaysSo) {
  if constexpr (!kHasExt) GTEST_SKIP() << "help is not in the reduced build";
  char tmpl[] = "/tmp/jo-help-XXXXXX";
  std::string dir = ::mkdtemp(tmpl);
  // The temporary stream closes at the end of this statement, so the file is complete before the
  // editor reads it. In "!  3" the 3 stands one column before the place where names start, so the
  // request for 3 below must find nothing.
  std::ofstream(dir + "/jo.jhf") << "!\n!x\n\x01\x02 junk\n!9\n|\n$\n!  3\n" << std::string(5000, '!') << "\n";
  EditorDriver d;
  ASSERT_TRUE(d.start());
  runMacroText(d.ed(), "set-variable $search-path \"" + dir + "/\"", "setup");
  d.press("esc ?");
  EXPECT_EQ(d.message(), "[Can't find help on Jotter]");
  d.press("C-h C-i \"3\" return");
  EXPECT_EQ(d.message(), "[Can't find help on 3]");
  std::remove((dir + "/jo.jhf").c_str());
  ::rmdir(dir.c_str());
}

}  // namespace
}  // namespace jo::test
