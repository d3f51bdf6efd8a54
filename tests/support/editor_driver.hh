// Runs the editor core on the in-memory terminal: feed keys, run the main
// loop until they are used up, then read buffers, messages and the screen.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/editor.hh"
#include "display/display_state.hh"
#include "platform/virtual/virtual_terminal.hh"

namespace jo::test {

class EditorDriver {
 public:
  explicit EditorDriver(int rows = 24, int cols = 80);
  ~EditorDriver();

  // Runs start-up with these arguments (program name first is added).
  // Returns false when start-up asked to leave; firstPassErr() tells why.
  bool start(std::vector<std::string> args = {});
  // Key tokens separated by spaces ("C-x C-f", "esc x"); a token in double
  // quotes types its characters ("\"hello world\"").
  void keys(std::string_view keyString);
  // Types plain text, one key per character ('\n' as return).
  void type(std::string_view text);
  // Runs main-loop steps while keys remain; returns the steps run.
  int run();
  // keys() then run().
  int press(std::string_view keyString) {
    keys(keyString);
    return run();
  }

  // Replaces the current buffer's text; "{|}" marks the dot and "{m}" the mark.
  void setText(std::string_view marked);
  // The current buffer's text with the markers put back.
  std::string markedText() const;
  std::string text() const;  // without markers
  std::string message() const { return ed_->display.message; }
  int status() const { return ed_->exec.status; }
  std::string screen();  // the rows as text, one per line
  std::string row(int r) { return term_.rowText(r); }

  Editor& ed() { return *ed_; }
  VirtualTerminal& term() { return term_; }
  const std::string& firstPassErr() const { return err_; }
  int exitCode() const { return exitCode_; }

 private:
  VirtualTerminal term_;
  std::unique_ptr<Editor> ed_;
  std::string err_;
  int exitCode_ = 0;
};

// Splits a key string into raw keys as a user types them; false on a bad token.
bool parseKeySequence(const PrefixKeys& prefixes, std::string_view keyString, std::vector<KeyCode>& out);

}  // namespace jo::test

namespace jo::test {
// A buffer made through the buffer list, not shown.
Buffer* newBufferForTest(Editor& ed, std::string_view name);
}  // namespace jo::test
