// The interpreter where a macro file cannot look: messages, prompts, the
// abort key, buffers run as macros and the shipped start-up file.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>

#include "app/startup.hh"
#include "core/editor.hh"
#include "display/display_state.hh"
#include "input/bindings.hh"
#include "input/key_names.hh"
#include "input/key_reader.hh"
#include "macro/macro_exec.hh"
#include "macro/macro_state.hh"
#include "macro/variables.hh"
#include "platform/virtual/virtual_terminal.hh"
#include "support/editor_driver.hh"
#include "text/buffer_list.hh"

namespace jo::test {
namespace {

// Runs macro text in a fresh editor and judges it by three things: the value runMacroText returns,
// the lines left in the message log, and variables read back with evaluateToken. Keys that a
// prompt or the abort poll will need are queued before the macro starts, since the run does not
// return until it is over. A variable that was never set reads as "ERROR", which many tests use to
// show that a line did not run. This helper wants a whole log line to match, not a part of one.
bool logged(Editor& ed, const std::string& text) {
  const auto& log = ed.display.messageLog;
  return std::find(log.begin(), log.end(), text) != log.end();
}

// One macro, a line it must log and the value it must return: 1 when it succeeds, 0 when it fails,
// -1 when it is aborted. The runaway recursion counts as an abort, not as a plain failure.
struct MessageCase {
  const char* macro;
  const char* message;
  int result;
};

TEST(Interpreter, FailuresReportTheirMessage) {
  const MessageCase cases[] = {
      {"!foo", "[Unknown directive !foo]", 0},
      {"!emacro", "[Unexpected !emacro]", 0},
      {"no-such-thing", "[No such command \"no-such-thing\"]", 0},
      {"define-macro set-variable", "Error! can't re-define a base function", 0},
      {"execute-file no-such-file", "[Failed to load file no-such-file]", 0},
      {"define-macro unterminated\nset-variable %a 1", "[Missing !emacro termination]", 0},
      {"!done", "No while", 0},
      {"!repeat\n!repeat", "Nested Repeat", 0},
      {"!until 1", "No repeat set", 0},
      {"!goto nowhere", "No such label", 0},
      {"execute-buffer no-such-buffer", "No such buffer", 0},
      {"set-variable %r &div 1 0", "[Divide by zero &div]", 0},
      {"set-variable %r &mod 1 0", "[Modulus of zero &mod]", 0},
      {"set-variable %r &zzz 1", "[Unknown function &zzz]", 0},
      {"set-variable %r &add 1", "[Failed to get argument for function &add]", 0},
      {"set-variable %r @zz", "[Unknown argument @zz]", 0},
      {"set-variable #q1 1", "[No such register #q1]", 0},
      {"set-variable \"lit\" 1", "[Cannot set variable lit]", 0},
      {"unset-variable $tab-width", "[User variable required]", 0},
      {"unset-variable %never-set", "[No such variable]", 0},
      {"set-variable :no-buffer:x 1", "[No such variable]", 0},
      {"describe-variable plainword", "Unknown variable type", 0},
      {"set-variable %shown \"a b\"\ndescribe-variable %shown", "Current setting is \"a b\"", 1},
      {"set-variable @wc \"x\"", "[Cannot set @wc here]", 0},
      {"define-macro self\nself\n!emacro\nself", "[Macro recursion gone too deep]", -1},
  };
  for (const auto& c : cases) {
    if (kReducedBuild && std::string_view(c.macro).starts_with("unset-variable")) continue;
    EditorDriver d;
    ASSERT_TRUE(d.start());
    // Messages from starting up are dropped, so a match below can come only from the macro.
    d.ed().display.messageLog.clear();
    int r = runMacroText(d.ed(), c.macro, "test");
    // The whole log is searched because further messages may follow the one expected.
    EXPECT_TRUE(logged(d.ed(), c.message))
        << c.macro << "\nlast: " << (d.ed().display.messageLog.empty() ? "" : d.ed().display.messageLog.back());
    EXPECT_EQ(r, c.result) << c.macro;
  }
}

TEST(Interpreter, CommandVariablesNeedARunningMacro) {
  EditorDriver d;
  ASSERT_TRUE(d.start());
  d.ed().display.messageLog.clear();
  // A single command line runs outside any macro, so there is no owner for .x to be stored with.
  // Reading it then gives "ABORT", not the "ERROR" of an unset % variable.
  EXPECT_EQ(runCommandLine(d.ed(), "set-variable .x 1"), 0);
  EXPECT_TRUE(logged(d.ed(), "[No such variable]"));
  EXPECT_EQ(evaluateToken(d.ed(), ".x"), "ABORT");
}

TEST(Interpreter, DoubleForceSurvivesTheAbortKey) {
  for (int force = 1; force <= 2; ++force) {
    EditorDriver d;
    ASSERT_TRUE(d.start());
    // The prompt for the missing argument reads the abort key; hold the
    // body's own abort poll off so that it does not take the key first.
    d.keys("C-g");
    d.ed().macro.pollCounter = 100;
    // One !force does not hide an abort, so the run ends with -1. The second one does, the next
    // line is then executed, and its success makes the result 1.
    std::string line = force == 2 ? "!force !force execute-named-command" : "!force execute-named-command";
    int r = runMacroText(d.ed(), line + "\nset-variable %after 1", "test");
    EXPECT_EQ(r, force == 2 ? 1 : -1) << line;
  }
}

TEST(Interpreter, AbortKeyEndsAnEndlessJump) {
  EditorDriver d;
  ASSERT_TRUE(d.start());
  d.keys("C-g");
  // Jumps count from their own line, so !jump 0 lands on itself for ever. pollCounter is left
  // alone here, unlike in the test above, because the body's own poll is what has to take the C-g.
  EXPECT_EQ(runMacroText(d.ed(), "set-variable %n 1\n!jump 0", "test"), -1);
}

TEST(Interpreter, MissingArgumentIsPromptedFor) {
  EditorDriver d;
  ASSERT_TRUE(d.start());
  d.keys("\"typed\" return");
  EXPECT_EQ(runMacroText(d.ed(), "set-variable %v", "test"), 1);
  EXPECT_EQ(evaluateToken(d.ed(), "%v"), "typed");
  // @mn asks even though the line has more.
  d.keys("\"asked\" return");
  // With @mn the quoted text on the line is not used as the value; the queued keys are.
  EXPECT_EQ(runMacroText(d.ed(), "set-variable %w @mn \"ignored\"", "test"), 1);
  EXPECT_EQ(evaluateToken(d.ed(), "%w"), "asked");
}

TEST(Interpreter, PromptValuesFromTheKeyboard) {
  EditorDriver d;
  ASSERT_TRUE(d.start());
  // One queue feeds both prompts in order. @ml reads up to the return, and @mc1 takes the single
  // key y, which is among the choices "xy" and needs no return after it.
  d.keys("\"line\" return y");
  EXPECT_EQ(runMacroText(d.ed(), "set-variable %l @ml \"Say\"\nset-variable %c @mc1 \"Pick\" \"xy\"", "test"), 1);
  EXPECT_EQ(evaluateToken(d.ed(), "%l"), "line");
  EXPECT_EQ(evaluateToken(d.ed(), "%c"), "y");
}

TEST(Interpreter, ExecuteBufferMovesToTheFailingLine) {
  EditorDriver d;
  ASSERT_TRUE(d.start());
  d.setText("set-variable %a 1\n!abort\nset-variable %a 2\n");
  Buffer* bp = d.ed().curBuffer();
  std::string name = bp->name;
  d.ed().display.messageLog.clear();
  EXPECT_EQ(runMacroText(d.ed(), "execute-buffer \"" + name + "\"", "test"), 0);
  // The value 1 shows that the first line ran and the one after !abort did not.
  EXPECT_EQ(evaluateToken(d.ed(), "%a"), "1");
  // dotLineNo counts from 0 and the message from 1, so both name the !abort line.
  EXPECT_EQ(d.ed().curWindow()->dotLineNo, 1);
  EXPECT_TRUE(logged(d.ed(), "[!abort:: Error executing " + name + ", line 2]"));
}

TEST(Interpreter, ListVariablesShowsEverySection) {
  if constexpr (kReducedBuild) GTEST_SKIP() << "list-variables is not in the reduced build";
  EditorDriver d;
  ASSERT_TRUE(d.start());
  // Past the C++ escapes, %g is given v"q written with a backslash before the quote, and #g1 is
  // given "\CA". The listing must write both back in that same escaped form, so that its text
  // could be read as macro arguments again.
  ASSERT_EQ(runMacroText(d.ed(), "set-variable %g \"v\\\"q\"\nset-variable #g1 \"\\CA\"\nlist-variables", "test"), 1);
  Buffer* bp = findBuffer(d.ed(), "*variables*", 0);
  ASSERT_NE(bp, nullptr);
  std::string text;
  for (Line* lp = bp->head->next; lp != bp->head; lp = lp->next) text += std::string(lp->text(), lp->length) + "\n";
  // Matching the heading and two rows as one string also checks their order and that the unset #g0
  // is listed with an empty value.
  EXPECT_NE(text.find("Register variables:\n    #g0 ........................... \"\"\n    #g1 "
                      "........................... \"\\CA\"\n"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("\n\nBuffer variables:\n"), std::string::npos);
  EXPECT_NE(text.find("\n\nSystem variables:\n    $auto-time "), std::string::npos);
  EXPECT_NE(text.find("\n\nGlobal variables:\n    %g ............................ \"v\\\"q\"\n"), std::string::npos)
      << text;
  EXPECT_TRUE(bp->hasMode(Mode::View));
}

TEST(Interpreter, StepDebuggerPromptsBeforeEachLine) {
  if constexpr (kReducedBuild) GTEST_SKIP() << "$debug is not in the reduced build";
  const char* body = "set-variable $debug 2\nset-variable %a 1\nset-variable %b 2";
  {
    EditorDriver d;
    ASSERT_TRUE(d.start());
    d.keys("x c");
    EXPECT_EQ(runMacroText(d.ed(), body, "steps"), 1);
    EXPECT_TRUE(logged(d.ed(), "steps:2:0 [set-variable %a 1] ? "));
    EXPECT_TRUE(logged(d.ed(), "steps:3:0 [set-variable %b 2] ? "));
    EXPECT_EQ(evaluateToken(d.ed(), "%b"), "2");
    EXPECT_EQ(evaluateToken(d.ed(), "$debug"), "0");
  }
  {
    EditorDriver d;
    ASSERT_TRUE(d.start());
    d.ed().macro.pollCounter = 100;
    d.keys("C-g");
    EXPECT_EQ(runMacroText(d.ed(), body, "steps"), -1);
    EXPECT_EQ(evaluateToken(d.ed(), "%a"), "ERROR");
  }
}

// The line numbers the step prompt shows, in the order they were shown.
std::vector<int> steppedLines(Editor& ed, const std::string& name) {
  std::vector<int> numbers;
  // A prompt starts with the macro's name, a colon and the line number. The match is tied to
  // position 0, and atoi stops at the next colon: "numbered:13:0 [" gives 13. Other messages are
  // passed over.
  for (const std::string& m : ed.display.messageLog)
    if (m.rfind(name + ":", 0) == 0) numbers.push_back(std::atoi(m.c_str() + name.size() + 1));
  return numbers;
}

TEST(Interpreter, LineNumbersFollowLoopsAndJumps) {
  if constexpr (kReducedBuild) GTEST_SKIP() << "$debug is not in the reduced build";
  // Tracing (0x08) shows every line's prompt without waiting for a key.
  const std::vector<std::string> lines = {
      "set-variable $debug 10",     // 1
      "set-variable %i 0",          // 2
      "!while &les %i 2",           // 3
      "set-variable %i &add %i 1",  // 4
      "!done",                      // 5
      "!repeat",                    // 6
      "set-variable %i &sub %i 1",  // 7
      "!until &equ %i 0",           // 8
      "!tgoto &equ %i 0 end",       // 9
      "set-variable %i 99",         // 10
      "*end",                       // 11
      "set-variable %j &add %j 1",  // 12
      "!tjump &les %j 2 -2",        // 13: back to *end once
      "set-variable $debug 0",      // 14
  };
  const std::vector<int> want = {2, 3, 4, 5, 3, 4, 5, 3, 6, 7, 8, 7, 8, 9, 11, 12, 13, 11, 12, 13, 14};
  std::string text;
  for (const std::string& l : lines) text += l + "\n";
  {
    EditorDriver d;  // a macro's body: its lines stay as defined
    ASSERT_TRUE(d.start());
    ASSERT_EQ(defineMacroLines(d.ed(), "numbered", lines), 1);
    // Defining the macro may log messages too; only those from running it should be counted.
    d.ed().display.messageLog.clear();
    EXPECT_EQ(runCommand(d.ed(), d.ed().commands.find("numbered"), 0, 1), 1);
    EXPECT_EQ(steppedLines(d.ed(), "numbered"), want);
  }
  {
    EditorDriver d;  // a ring run once, its lines counted again after each jump
    ASSERT_TRUE(d.start());
    d.ed().display.messageLog.clear();
    EXPECT_EQ(runMacroText(d.ed(), text, "counted"), 1);
    EXPECT_EQ(steppedLines(d.ed(), "counted"), want);
  }
}

TEST(Interpreter, MalformedInputEndsCleanly) {
  const std::string big(5000, 'x');
  struct Case {
    std::string macro;
    const char* variable;
    const char* value;
  };
  // An unclosed !if 0 or !while 0 skips to the end of the text, so %v stays unset, while a stray
  // !endif is passed over and the next line runs. A null value marks the rows where only the
  // length matters: 5000 characters in, 1023 kept.
  const Case cases[] = {
      {"!if 0\nset-variable %v 1", "%v", "ERROR"},         // no !endif
      {"!endif\nset-variable %v 2", "%v", "2"},            // no !if
      {"!while 0\nset-variable %v 3", "%v", "ERROR"},      // no !done
      {"set-variable %v \"abc", "%v", "abc"},              // unterminated string
      {"set-variable %v \"" + big + "\"", "%v", nullptr},  // cut to 1023
      {"set-variable %v " + big, "%v", nullptr},
      {"set-variable %v \"\\", "%v", "\\"},  // a backslash at the end stays
  };
  for (const auto& c : cases) {
    EditorDriver d;
    ASSERT_TRUE(d.start());
    // The result is not checked, since these rows are about what ends up in the variable.
    runMacroText(d.ed(), c.macro, "test");
    std::string v = evaluateToken(d.ed(), c.variable);
    if (c.value)
      EXPECT_EQ(v, c.value) << c.macro;
    else
      EXPECT_EQ(v.size(), 1023u) << c.macro.substr(0, 40);
  }
}

TEST(Interpreter, LongFileRuns) {
  char dir[] = "/tmp/jo-macro-XXXXXX";
  ASSERT_NE(mkdtemp(dir), nullptr);
  std::string path = std::string(dir) + "/long.jmf";
  {
    // The inner block closes the stream, so the file is fully written before execute-file opens
    // it.
    std::ofstream out(path);
    for (int i = 0; i < 100000; ++i) out << "set-variable %i &add %i 1\n";
  }
  EditorDriver d;
  ASSERT_TRUE(d.start());
  EXPECT_EQ(runMacroText(d.ed(), "execute-file \"" + path + "\"", "test"), 1);
  // The unset %i counts as 0 in the first &add, so the total equals the number of lines and one
  // lost line would show.
  EXPECT_EQ(evaluateToken(d.ed(), "%i"), "100000");
  std::remove(path.c_str());
  rmdir(dir);
}

// A buffer's variables go with its text: clearing or deleting it frees them.
TEST(Interpreter, BufferVariablesFreedWithTheBuffer) {
  EditorDriver d;
  ASSERT_TRUE(d.start());
  Editor& ed = d.ed();
  Buffer* bp = newBufferForTest(ed, "vars");
  ASSERT_NE(bp, nullptr);
  // The count is compared with this starting point because the editor may hold variables of its
  // own.
  const size_t before = ed.macro.nodes.size();
  ASSERT_EQ(runMacroText(ed, "set-variable :vars:a 1\nset-variable :vars:b 2", "test"), 1);
  EXPECT_EQ(ed.macro.nodes.size(), before + 2);
  ASSERT_EQ(clearBuffer(ed, *bp), 1);
  EXPECT_EQ(evaluateToken(ed, ":vars:a"), "ERROR");
  EXPECT_EQ(bp->variableCount, 0u);
  EXPECT_EQ(ed.macro.nodes.size(), before);
  // The clear above left the buffer without variables, so one is set again to give the delete
  // something to free.
  ASSERT_EQ(runMacroText(ed, "set-variable :vars:c 3", "test"), 1);
  ASSERT_EQ(deleteBuffer(ed, *bp, true), 1);
  EXPECT_EQ(ed.macro.nodes.size(), before);
}

// A content rule picks the hook by the first non-blank lines of the file; a
// file it does not match falls back to the name rule.
TEST(Interpreter, ContentFileHookRunsItsMacro) {
  if constexpr (kReducedBuild) GTEST_SKIP() << "no add-file-hook";
  char dir[] = "/tmp/jo-hook-XXXXXX";
  ASSERT_NE(mkdtemp(dir), nullptr);
  // Both names end in .txt, so the name rule fits both files and only the content can select
  // fhook-script. In a.txt the #! line is the first non-blank one; in b.txt it is the third, past
  // the limit of 2 given to add-file-hook.
  const std::string script = std::string(dir) + "/a.txt", plain = std::string(dir) + "/b.txt";
  std::ofstream(script) << "\n   \n#!jotter run\nbody\n";
  std::ofstream(plain) << "\nfirst\nsecond\n#!jotter run\n";
  EditorDriver d;
  ASSERT_TRUE(d.start());
  Editor& ed = d.ed();
  // The raw string passes the doubled backslashes on to the macro reader, which turns each pair
  // into one before the pattern is used.
  ASSERT_EQ(runMacroText(ed, R"(define-macro fhook-script
  set-variable %hooked &cat "script:" $result
!emacro
define-macro fhook-plain
  set-variable %hooked "plain"
!emacro
add-file-hook ".txt" "fhook-plain"
2 add-file-hook "#!jo\\(tter\\|t\\) " "fhook-script")",
                         "test"),
            1);
  ASSERT_EQ(runMacroText(ed, "find-file \"" + script + "\"", "test"), 1);
  // $result holds just the matched text, so it ends with the pattern's final space and leaves out
  // "run".
  EXPECT_EQ(evaluateToken(ed, "%hooked"), "script:#!jotter ");
  EXPECT_EQ(evaluateToken(ed, "$buffer-fhook"), "fhook-script");
  ASSERT_EQ(runMacroText(ed, "find-file \"" + plain + "\"", "test"), 1);
  EXPECT_EQ(evaluateToken(ed, "%hooked"), "plain") << "the match lies beyond the rule's two lines";
  for (const auto& f : {script, plain}) std::remove(f.c_str());
  rmdir(dir);
}

// "@mn" where a command wants a key reads it from the keyboard, even while
// the macro runs; other arguments are still key strings.
TEST(Interpreter, KeyArgumentFromTheKeyboard) {
  EditorDriver d;
  ASSERT_TRUE(d.start());
  Editor& ed = d.ed();
  // A single key is queued. The second bind must take its key from the text "C-o", and the first
  // must use up the C-t.
  d.keys("C-t");
  ASSERT_EQ(runMacroText(ed, "global-bind-key backward-char @mn\nglobal-bind-key forward-char \"C-o\"", "test"), 1);
  KeyCode typed = parse_key_string(ed.prefixes, "C-t"), given = parse_key_string(ed.prefixes, "C-o");
  const KeyBinding* b = lookupBinding(ed, typed);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->command, ed.commands.find("backward-char"));
  b = lookupBinding(ed, given);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->command, ed.commands.find("forward-char"));
  EXPECT_FALSE(keyWaiting(ed)) << "the typed key was used";
}

// A file the user names is tried as given first; one the editor loads on its
// own (a file macro's file) only along the search path.
TEST(Interpreter, MacroFileLookup) {
  if constexpr (kReducedBuild) GTEST_SKIP() << "no define-macro-file";
  char dir[] = "/tmp/jo-mf-XXXXXX";
  ASSERT_NE(mkdtemp(dir), nullptr);
  // For /tmp/jo-mf-abc123 this gives jo-mf-abc123. The same relative name, jo-mf-abc123/auto, then
  // exists both under the current directory and under p/ on the search path, and the value of
  // %from tells which file was loaded.
  const std::string leaf = std::string(dir).substr(5);  // relative to the terminal's /tmp/
  const std::string pathDir = std::string(dir) + "/p";
  ASSERT_EQ(mkdir(pathDir.c_str(), 0700), 0);
  ASSERT_EQ(mkdir((pathDir + "/" + leaf).c_str(), 0700), 0);
  auto write = [](const std::string& path, const char* from) {
    std::ofstream(path) << "define-macro auto-m\nset-variable %from \"" << from << "\"\n!emacro\n";
  };
  const std::string asGiven = std::string(dir) + "/auto.jmf", onPath = pathDir + "/" + leaf + "/auto.jmf";
  write(asGiven, "given");
  write(onPath, "path");
  EditorDriver d;
  ASSERT_TRUE(d.start());
  // The relative name depends on this directory; anywhere else, the file meant to be passed over
  // would not be reachable at all and the test would prove nothing.
  ASSERT_EQ(d.ed().platform.currentDir().value_or(""), "/tmp/");
  EXPECT_EQ(runMacroText(
                d.ed(),
                "set-variable $search-path \"" + pathDir + "\"\ndefine-macro-file \"" + leaf + "/auto\" auto-m\nauto-m",
                "test"),
            1);
  EXPECT_EQ(evaluateToken(d.ed(), "%from"), "path");
  // Running the other file defines auto-m again, so the call after it reports the new origin.
  EXPECT_EQ(runMacroText(d.ed(), "execute-file \"" + leaf + "/auto\"\nauto-m", "test"), 1);
  EXPECT_EQ(evaluateToken(d.ed(), "%from"), "given");
  for (const auto& f : {asGiven, onPath}) std::remove(f.c_str());
  // rmdir takes only empty directories, so the deepest one goes first.
  for (const auto& f : {pathDir + "/" + leaf, pathDir, std::string(dir)}) rmdir(f.c_str());
}

// The shipped start-up file is found next to the program and loads cleanly.
TEST(StartupFile, LoadsFromTheSourceTreeWithoutFailure) {
  VirtualTerminal term;
  // A home directory that does not exist keeps a start-up file of the person running the tests out
  // of the result.
  term.env()["HOME"] = "/nonexistent";
  Editor ed(term);
  std::vector<std::string> args = {std::string(JO_BINARY_DIR) + "/" + (kReducedBuild ? "ku" : "jo")};
  // The program path in args is how the editor finds the shipped macros, and firstPass has to
  // handle it before startEditor loads them.
  ASSERT_FALSE(firstPass(ed, args).exit);
  ASSERT_TRUE(startEditor(ed));
  for (const auto& m : ed.display.messageLog) EXPECT_EQ(m.find("Failed to load"), std::string::npos) << m;
  // find gives a negative number for an unknown name, so these two lines show that the shipped
  // macros were really defined, which a log without failures does not prove.
  EXPECT_GE(ed.commands.find("fhook-default"), 0);
  EXPECT_GE(ed.commands.find("start-up"), 0);
  // An empty name runs the start-up file found along the search path.
  EXPECT_EQ(runMacroText(ed, "execute-file \"\"", "test"), 1);
}

// The parts the shipped start-up file runs come from the search path, never
// from the current directory, which may belong to someone else.
TEST(StartupFile, PartsAreNotTakenFromTheCurrentDirectory) {
  char dir[] = "/tmp/jo-cwd-XXXXXX";
  ASSERT_NE(mkdtemp(dir), nullptr);
  const char* parts[] = {"jocommon.jmf", "josetup.jmf", "jomenu.jmf"};
  // Each planted file carries the name of a shipped part and records that name in %planted, so a
  // wrong pick would also tell which part it was.
  for (const char* part : parts)
    std::ofstream(std::string(dir) + "/" + part) << "set-variable %planted \"" << part << "\"\n";
  VirtualTerminal term;
  term.env()["HOME"] = "/nonexistent";
  ASSERT_TRUE(term.changeDir(std::string(dir) + "/"));
  Editor ed(term);
  std::vector<std::string> args = {std::string(JO_BINARY_DIR) + "/" + (kReducedBuild ? "ku" : "jo")};
  ASSERT_FALSE(firstPass(ed, args).exit);
  ASSERT_TRUE(startEditor(ed));
  // Still unset after the start, so none of the planted files ran. The next check rules out the
  // other explanation, that no parts were loaded at all.
  EXPECT_EQ(evaluateToken(ed, "%planted"), "ERROR");
  EXPECT_GE(ed.commands.find("scheme-default"), 0) << "the shared part ran";
  // A file the user names is still taken as given.
  EXPECT_EQ(runMacroText(ed, "execute-file \"josetup\"", "test"), 1);
  // The name was given without an extension, so this also shows that .jmf is added when looking in
  // the current directory.
  EXPECT_EQ(evaluateToken(ed, "%planted"), "josetup.jmf");
  for (const char* part : parts) std::remove((std::string(dir) + "/" + part).c_str());
  rmdir(dir);
}

}  // namespace
}  // namespace jo::test
