// Every command's prompt as the user sees it on the message line, started
// from its keys (or by name) in a fresh editor and then aborted.
#include <gtest/gtest.h>

#include "core/command_table.hh"
#include "display/display_fixture.hh"

namespace jo::test {
namespace {

// Cuts the last character, the newline that ends the screen, so that the search finds the newline
// before the last row. A screen of one row has none: npos + 1 is 0 and the whole row is returned.
std::string lastRow(const std::string& screen) {
  std::string s = screen.substr(0, screen.size() - 1);
  return s.substr(s.rfind('\n') + 1);
}

TEST(PromptTexts, EachCommandAsksWithItsOwnText) {
  // Several rows share a command because the key or a numeric argument picks the text. For file-op
  // the argument selects the operation: 32 deletes, 64 moves, 128 copies, 256 creates a directory
  // and 512 changes the mode; with none it reports an error. For buffer-mode no argument toggles,
  // 1 adds and -1 deletes.
  const struct {
    // Used just for the lookup that decides whether to skip the row; the command itself is started
    // by the keys, so the two have to be kept in step by hand.
    const char* command;  // must be built for the row to run
    // Text in quotes is typed letter by letter. A row that starts with "esc x" first answers the
    // command prompt, so what is captured is the prompt that follows it. The same holds for the
    // second prompts, such as "Replace [a] with:".
    const char* keys;     // what the user types up to the prompt
    // Compared in full, so a default in brackets or the starting directory is part of what is
    // expected. The file-op error row also holds the blanks that push "[BELL]" to column 74 of 80.
    const char* shown;    // the message line then, trailing blanks dropped
  } rows[] = {
      // Files.
      {"find-file", "C-x C-f", "find-file: /tmp/"},
      {"find-file", "C-x 9", "find-bfile: /tmp/"},
      {"find-file", "C-x 8", "find-cfile: /tmp/"},
      {"find-file", "esc 9 C-x C-f", "find-rfile: /tmp/"},
      {"next-window-find-file", "C-x 4", "Find file: /tmp/"},
      {"read-file", "C-x C-r", "Read file: /tmp/"},
      {"view-file", "C-x C-v", "View file: /tmp/"},
      {"insert-file", "C-x tab", "Insert file: /tmp/"},
      {"write-buffer", "C-x C-w", "Write file: /tmp/"},
      {"append-buffer", "esc x \"append-buffer\" return", "Append to file: /tmp/"},
      {"change-file-name", "C-x n", "New file name: /tmp/"},
      {"file-op", "esc x \"file-op\" return",
       "[No operation set]                                                        [BELL]"},
      {"file-op", "esc 3 2 esc x \"file-op\" return", "Delete file: /tmp/"},
      {"file-op", "esc 6 4 esc x \"file-op\" return", "Move file: /tmp/"},
      {"file-op", "esc 1 2 8 esc x \"file-op\" return", "Copy file: /tmp/"},
      {"file-op", "esc 2 5 6 esc x \"file-op\" return", "Create dir: /tmp/"},
      {"file-op", "esc 5 1 2 esc x \"file-op\" return", "Chmod: /tmp/"},
      // Buffers and modes.
      {"find-buffer", "C-x b", "Find buffer (default [*scratch*]):"},
      {"next-window-find-buffer", "esc x \"next-window-find-buffer\" return", "Use buffer (default [*scratch*]):"},
      {"delete-buffer", "C-x k", "Delete buffer (default [*scratch*]):"},
      {"change-buffer-name", "esc C-n", "New buffer name:"},
      {"named-buffer-mode", "esc x \"named-buffer-mode\" return", "Buffer name (default [*scratch*]):"},
      {"buffer-mode", "C-x m", "Buffer mode to toggle:"},
      {"buffer-mode", "esc 1 C-x m", "Buffer mode to add:"},
      {"buffer-mode", "esc - 1 C-x m", "Buffer mode to delete:"},
      {"global-mode", "esc m", "Global mode to toggle:"},
      {"add-file-hook", "esc x \"add-file-hook\" return", "File id:"},
      // Searching.
      {"search-forward", "C-x s", "Search:"},
      {"search-backward", "C-x r", "Reverse search:"},
      {"search-buffer", "esc x \"search-buffer\" return", "Search Flags:"},
      {"replace-string", "esc r", "Replace:"},
      {"replace-string", "esc r \"a\" return", "Replace [a] with:"},
      {"query-replace-string", "esc %", "Query replace:"},
      {"isearch-forward", "C-s", "f-isearch:"},
      {"isearch-backward", "C-r", "b-isearch:"},
      // Macros and variables.
      {"execute-line", "esc x \"execute-line\" return", ":"},
      {"execute-named-command", "esc x", "Command:"},
      {"execute-named-command", "esc 3 esc x", "Arg 3: Command:"},
      {"execute-file", "esc /", "Execute File:"},
      {"execute-buffer", "esc x \"execute-buffer\" return", "Execute buffer:"},
      {"execute-string", "esc x \"execute-string\" return", "Enter string:"},
      {"define-macro", "esc x \"define-macro\" return", "Macro name:"},
      {"define-macro-file", "esc x \"define-macro-file\" return", "Enter file:"},
      {"set-variable", "C-x v", "Set variable:"},
      {"set-variable", "C-x v \"%x\" return", "Value:"},
      {"unset-variable", "esc x \"unset-variable\" return", "Unset variable:"},
      {"describe-variable", "C-h d", "Show variable:"},
      // Keys, windows and the rest.
      {"describe-key", "C-x ?", "Show binding:"},
      {"global-bind-key", "esc k", "global bind:"},
      {"buffer-bind-key", "esc x \"buffer-bind-key\" return", "local bind:"},
      {"ml-bind-key", "esc x \"ml-bind-key\" return", "ml bind:"},
      {"global-unbind-key", "esc C-k", "Global unbind:"},
      {"buffer-unbind-key", "esc x \"buffer-unbind-key\" return", "Local unbind:"},
      {"ml-unbind-key", "esc x \"ml-unbind-key\" return", "ML unbind:"},
      {"command-apropos", "C-h a", "Apropos string:"},
      {"translate-key", "esc x \"translate-key\" return", "translate-tcap-key code:"},
      {"set-char-mask", "esc x \"set-char-mask\" return", "set-char-mask flags:"},
      {"goto-line", "esc g", "Goto line:"},
      {"popup-window", "esc x \"popup-window\" return", "Popup buffer:"},
      {"ml-write", "esc x \"ml-write\" return", "Message:"},
      {"insert-string", "esc x \"insert-string\" return", "String:"},
      {"screen-poke", "esc x \"screen-poke\" return", "row:"},
      {"quote-char", "C-q", "Quote:"},
      {"set-alpha-mark", "C-x C-a", "Place mark:"},
      {"goto-alpha-mark", "C-x a", "Goto mark:"},
      {"exit-jotter", "esc 4 esc x \"exit-jotter\" return", "Exit code:"},
      {"filter-buffer", "C-x #", "Filter:"},
      {"shell-command", "esc x \"shell-command\" return", "System:"},
  };
  for (const auto& r : rows) {
    // The rows depend on a fresh editor: after an earlier search "C-x s" would show a default in
    // its prompt instead of the bare "Search:", and a second buffer would change the default of
    // "C-x b".
    Screen s(12, 80);
    int id = s.ed().commands.find(r.command);
    // A reduced build may lack some commands. Their rows are passed over without a failure, so a
    // green run there covers fewer prompts.
    if (!isBuilt(commandIdOf(id))) continue;
    s.d.keys(r.keys);
    // The snapshot is queued behind the keys as one more event, so it is taken when the editor has
    // used them up and is waiting at the prompt. Taken after the run, it would show the screen
    // with the prompt already aborted.
    s.d.term().pushSnapshot();
    // This starts the run: the queued keys, the snapshot and then the aborts are handled in that
    // order, so neither C-g can alter what was captured.
    s.d.press("C-g C-g");
    // Guards the index below. Being an ASSERT it ends the whole test, so the rows after a failing
    // one are not tried, whereas a wrong text lets the loop go on.
    ASSERT_EQ(s.d.term().snapshots().size(), 1u) << r.keys;
    EXPECT_EQ(lastRow(s.d.term().snapshots()[0]), r.shown) << r.command << ": " << r.keys;
  }
}

}  // namespace
}  // namespace jo::test
