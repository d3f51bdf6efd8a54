// Every command, system variable and function name of the full build, present
// or absent in ku as ku's own lists say, and what ku does with the absent ones.
#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "core/build_options.hh"
#include "core/command_rows.hh"
#include "macro/functions.hh"
#include "macro/macro_exec.hh"
#include "macro/system_variables.hh"
#include "macro/variables.hh"
#include "support/editor_driver.hh"

namespace jo::test {
namespace {

// What ku keeps, written out as ku's documentation lists it.
constexpr const char* kKuCommands =
    "abort-command about add-color add-color-scheme backward-char backward-delete-char backward-kill-word "
    "backward-line backward-word beginning-of-buffer beginning-of-line buffer-info buffer-mode capitalize-word "
    "change-font change-frame-depth change-frame-width change-window-depth copy-region define-macro delete-buffer "
    "delete-other-windows delete-window describe-bindings describe-key describe-variable end-kbd-macro "
    "end-of-buffer end-of-line exchange-point-and-mark execute-buffer execute-file execute-kbd-macro execute-line "
    "execute-named-command execute-string exit-jotter find-buffer find-file forward-char forward-delete-char "
    "forward-kill-word forward-line forward-word global-bind-key global-mode global-unbind-key goto-alpha-mark "
    "goto-line hunt-backward hunt-forward insert-file insert-file-name insert-newline insert-space insert-string "
    "insert-tab isearch-backward isearch-forward kill-line kill-region list-buffers lower-case-region "
    "lower-case-word ml-write newline next-buffer next-window popup-window prefix previous-window "
    "query-replace-string quick-exit quote-char read-file recenter replace-string resize-all-windows reyank "
    "save-buffer save-some-buffers screen-update scroll-down scroll-left scroll-right scroll-up search-backward "
    "search-buffer search-forward set-alpha-mark set-mark set-variable sort-lines split-window-vertically "
    "start-kbd-macro tab translate-key transpose-chars transpose-lines undo universal-argument upper-case-region "
    "upper-case-word view-file void write-buffer yank";
constexpr const char* kKuVariables =
    "auto-time box-chars buffer-backup buffer-bname buffer-fmod buffer-fname buffer-indent-width buffer-input "
    "buffer-mask buffer-scheme buffer-tab-width cursor-blink cursor-color cursor-x cursor-y frame-depth "
    "frame-width global-fmod global-scheme home indent-width kept-versions ml-scheme mode-line mode-line-scheme "
    "platform progname result scroll scroll-bar scroll-bar-scheme search-path status system tab-width "
    "trunc-scheme user-name user-path version window-acol window-chars window-col window-line";
constexpr const char* kKuFunctions =
    "abs add and ban bmo bno bor bxo cat div equ gmo gre ind ise lef len les mid mod mul neg not opt or rig seq "
    "sgr sle sub";
constexpr const char* kKuOptions = "col ise mag typ und";
constexpr const char* kAllOptions =
    "abb cal col cry deb dir ext fen fho fra has hil hsp ise lbi mag mou nar nex osd pos pri rcs reg scr spa spe "
    "tag tim typ und wor";

std::set<std::string> words(const char* text) {
  std::set<std::string> out;
  std::istringstream in(text);
  for (std::string w; in >> w;) out.insert(w);
  return out;
}

std::vector<std::string> fullBuildCommands() {
  std::vector<std::string> out;
#define JO_NAME_OF_ROW(name, routine, option, flags, built) out.emplace_back(name);
  JO_COMMAND_ROWS(JO_NAME_OF_ROW)
#undef JO_NAME_OF_ROW
  return out;
}

std::vector<std::string> fullBuildVariables() {
  std::vector<std::string> out;
  for (int i = 0; i < allSystemVariableCount(); ++i) out.emplace_back(allSystemVariableName(i));
  return out;
}

std::vector<std::string> fullBuildFunctions() {
  std::vector<std::string> out;
  for (int i = 0; i < allFunctionCount(); ++i) out.emplace_back(functionName(i));
  return out;
}

// The value of an expression as a macro line computes it ("ERROR" when the
// line could not set it).
std::string valueOf(Editor& ed, const std::string& expression) {
  static int serial = 0;
  const std::string var = "%got" + std::to_string(++serial);
  (void)runMacroText(ed, "set-variable " + var + " " + expression, "test");
  return evaluateToken(ed, var);
}

bool logged(const Editor& ed, const std::string& text) {
  for (const auto& m : ed.display.messageLog)
    if (m == text) return true;
  return false;
}

struct NameKind {
  const char* kind;
  std::vector<std::string> full;
  std::set<std::string> ku;
  size_t fullCount, kuCount;
};

std::vector<NameKind> nameKinds() {
  return {
      {"command", fullBuildCommands(), words(kKuCommands), 202, 107},
      // Two beyond the 108: $crypt-cost and $crypt-format of the sealed file format.
      {"variable", fullBuildVariables(), words(kKuVariables), 113, 43},
      {"function", fullBuildFunctions(), words(kKuFunctions), 69, 30},
  };
}

bool inThisBuild(Editor& ed, const std::string& kind, const std::string& name) {
  if (kind == "command") return ed.commands.find(name) >= 0;
  if (kind == "variable") return findSystemVariable(name) >= 0;
  return functionInBuild(name);
}

// The lists name only what the full build has, and the running build has
// exactly its share of every full-build name.
TEST(ReducedBuildNames, EveryFullBuildNameIsPresentExactlyWhereItsBuildSays) {
  EditorDriver d;
  ASSERT_TRUE(d.start());
  for (const NameKind& k : nameKinds()) {
    EXPECT_EQ(k.full.size(), k.fullCount) << k.kind;
    EXPECT_EQ(k.ku.size(), k.kuCount) << k.kind;
    const std::set<std::string> full(k.full.begin(), k.full.end());
    for (const auto& name : k.ku) EXPECT_TRUE(full.count(name)) << k.kind << " " << name << " is not a full-build name";
    for (const auto& name : k.full) {
      const bool expected = !kReducedBuild || k.ku.count(name);
      EXPECT_EQ(inThisBuild(d.ed(), k.kind, name), expected) << k.kind << " " << name;
    }
  }
}

// A name the build lacks is treated as the macro language treats any unknown
// name: a command line fails, a $ name is the environment's, a function aborts.
TEST(ReducedBuildNames, AbsentNamesInAMacroAreUnknownNames) {
  if constexpr (!kReducedBuild) GTEST_SKIP() << "the full build lacks nothing";
  for (const NameKind& k : nameKinds()) {
    for (const auto& name : k.full) {
      if (k.ku.count(name)) continue;
      EditorDriver d;
      ASSERT_TRUE(d.start());
      Editor& ed = d.ed();
      ed.display.messageLog.clear();
      const std::string kind = k.kind;
      if (kind == "command") {
        EXPECT_EQ(runMacroText(ed, name, "test"), 0) << name;
        EXPECT_TRUE(logged(ed, "[No such command \"" + name + "\"]")) << name;
        // The name is free for a macro of the user's own.
        EXPECT_EQ(runMacroText(ed, "define-macro " + name + "\n  set-variable %ran 1\n!emacro\n" + name, "test"), 1)
            << name;
        EXPECT_EQ(evaluateToken(ed, "%ran"), "1") << name;
      } else if (kind == "variable") {
        d.term().env().erase(name);
        EXPECT_EQ(evaluateToken(ed, "$" + name), "ERROR") << name;
        EXPECT_EQ(runMacroText(ed, "set-variable $" + name + " \"v1\"", "test"), 1) << name;
        EXPECT_EQ(evaluateToken(ed, "$" + name), "v1") << name;
        EXPECT_EQ(d.term().env()[name], "v1") << name << " is the environment variable of that name";
      } else {
        EXPECT_EQ(valueOf(ed, "&" + name + " 1 2 3"), "ERROR") << name;
        EXPECT_TRUE(logged(ed, "[Unknown function &" + name + "]")) << name;
      }
    }
  }
}

// Every place that takes a command name treats one the build lacks as unknown.
TEST(ReducedBuildNames, AbsentCommandWhereverANameIsTaken) {
  if constexpr (!kReducedBuild) GTEST_SKIP() << "the full build lacks nothing";
  const struct {
    const char* macro;
    int result;
    const char* message;  // "" when the command says nothing
  } cases[] = {
      {"shell-command \"ls\"", 0, "[No such command \"shell-command\"]"},
      {"execute-line \"spell-word\"", 0, "[No such command \"spell-word\"]"},
      {"global-bind-key shell-command \"C-x !\"", 0, "[No such command \"shell-command\"]"},
      // !force absorbs what a command does, not a command that is not there.
      {"!force osd\nset-variable %after 1", 0, "[No such command \"osd\"]"},
      {"set-variable %v .shell-command.x\n!if &seq %v \"ERROR\"\n  set-variable %after 1\n!endif", 1, ""},
      {"set-variable $buffer-input directory-tree\n!if &seq $buffer-input \"\"\n  set-variable %after 1\n!endif", 1,
       ""},
  };
  for (const auto& c : cases) {
    EditorDriver d;
    ASSERT_TRUE(d.start());
    d.ed().display.messageLog.clear();
    EXPECT_EQ(runMacroText(d.ed(), c.macro, "test"), c.result) << c.macro;
    if (*c.message) {
      EXPECT_TRUE(logged(d.ed(), c.message)) << c.macro << "\nlast: " << d.message();
    }
    EXPECT_EQ(evaluateToken(d.ed(), "%after"), c.result == 1 ? "1" : "ERROR") << c.macro;
  }
}

// Typed by the user: the prompt does not take a name the build lacks.
TEST(ReducedBuildNames, AbsentCommandTypedAtExecuteNamedCommand) {
  if constexpr (!kReducedBuild) GTEST_SKIP() << "the full build lacks nothing";
  const struct {
    const char* keys;
    const char* message;
  } cases[] = {
      {"esc x \"shell-command\" return", "[No such command \"shell-command\"]"},
      {"esc x \"osd\" return", "[No such command \"osd\"]"},
      {"C-u 3 esc x \"forward-paragraph\" return", "[No such command \"forward-paragraph\"]"},
  };
  for (const auto& c : cases) {
    EditorDriver d;
    ASSERT_TRUE(d.start());
    d.setText("one two{|}");
    d.ed().display.messageLog.clear();
    d.press(c.keys);
    EXPECT_TRUE(logged(d.ed(), c.message)) << c.keys << "\nlast: " << d.message();
    EXPECT_EQ(d.markedText(), "one two{|}") << c.keys;
    // What was bound to the name in the full build is not bound here either.
    d.press("\"x\"");
    EXPECT_EQ(d.markedText(), "one twox{|}") << c.keys << ": the editor still takes keys";
  }
}

TEST(ReducedBuildNames, OptReportsTheOptionsOfThisBuild) {
  EditorDriver d;
  ASSERT_TRUE(d.start());
  const std::set<std::string> ku = words(kKuOptions);
  for (const auto& o : words(kAllOptions)) {
    const bool expected = !kReducedBuild || ku.count(o);
    EXPECT_EQ(valueOf(d.ed(), "&opt " + o), expected ? "1" : "0") << o;
    // Only the first three characters name the option.
    EXPECT_EQ(valueOf(d.ed(), "&opt " + o + "xyz"), expected ? "1" : "0") << o;
  }
  for (const char* other : {"", "un", "zzz", "UND"})
    EXPECT_EQ(valueOf(d.ed(), std::string("&opt \"") + other + "\""), "0") << other;
}

// Both builds know every mode by name; only auto-saving and backups start
// the other way round in ku (crlf and ctrlz start off on POSIX).
TEST(ReducedBuildNames, ModesAreTheSameNamesWithKusDefaults) {
  EditorDriver d;
  ASSERT_TRUE(d.start());
  const std::set<std::string> onInJo = words("auto autosv backup exact fence magic quiet tab undo");
  const std::set<std::string> onInKu = words("auto exact fence magic quiet tab undo");
  const char* all =
      "auto autosv backup binary crlf crypt ctrlz del dir edit exact fence hide indent justify lock magic nact "
      "narrow over pipe quiet rbin save tab time undo usr1 usr2 usr3 usr4 usr5 usr6 usr7 usr8 view wrap";
  EXPECT_EQ(words(all).size(), 37u);
  for (const auto& m : words(all)) {
    const bool on = (kReducedBuild ? onInKu : onInJo).count(m) > 0;
    EXPECT_EQ(valueOf(d.ed(), "&gmo " + m), on ? "1" : "0") << m;
  }
}

// The options ku leaves out are unknown options on its command line; the
// ones it keeps still start it.
TEST(ReducedBuildNames, CommandLineOptionsOfThisBuild) {
  if constexpr (!kReducedBuild) GTEST_SKIP() << "the full build's options are tested with its command line";
  const struct {
    const char* arg;
    bool inKu;
  } cases[] = {
      {"-", false}, {"-c", false}, {"-cmine", false}, {"-P", false}, {"-p", false}, {"-pq", false},
      {"-a", true}, {"-B", true},  {"-r", true},      {"-R", true},  {"-i", true},
  };
  for (const auto& c : cases) {
    EditorDriver d;
    const bool started = d.start({c.arg});
    EXPECT_EQ(started, c.inKu) << c.arg << ": " << d.firstPassErr();
    if (c.inKu) continue;
    EXPECT_EQ(d.exitCode(), 1) << c.arg;
    EXPECT_EQ(d.firstPassErr(), std::string("jo Error: Unknown option ") + c.arg + "\nOption -h gives further help\n")
        << c.arg;
  }
}

}  // namespace
}  // namespace jo::test
