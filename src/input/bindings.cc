// Binding tables and their lookup.
#include "input/bindings.hh"

#include <string_view>

#include "core/buffer.hh"
#include "core/editor.hh"

namespace jo {

const KeyBinding* findBinding(const std::vector<KeyBinding>& table, KeyCode k) {
  for (const KeyBinding& b : table)
    if (b.key == k) return &b;
  return nullptr;
}

const KeyBinding* lookupBinding(const Editor& ed, KeyCode k) {
  if (const Buffer* bp = ed.curBuffer(); bp && bp->localBindings) {
    for (int i = 0; i < bp->localBindingCount; ++i)
      if (bp->localBindings[i].key == k) return &bp->localBindings[i];
  }
  return findBinding(ed.bindings.global, k);
}

void bindKey(Editor& ed, std::vector<KeyBinding>& table, KeyCode k, int command, uint32_t arg) {
  for (KeyBinding& b : table) {
    if (b.key == k) {
      b.command = command;
      b.arg = arg;
      return;
    }
  }
  table.push_back({k, command, arg});
  (void)ed;
}

namespace {

struct DefaultBinding {
  std::string_view keys;
  std::string_view command;
};

constexpr DefaultBinding kDefaults[] = {
    {"C-g", "abort-command"},
    {"C-u", "universal-argument"},
    {"C-x C-c", "exit-jotter"},
    {"redraw", "screen-update"},
    {"C-a", "beginning-of-line"},
    {"C-b", "backward-char"},
    {"C-e", "end-of-line"},
    {"C-f", "forward-char"},
    {"C-i", "insert-tab"},
    {"C-n", "forward-line"},
    {"C-o", "insert-newline"},
    {"C-p", "backward-line"},
    {"C-w", "kill-region"},
    {"C-y", "yank"},
    {"C-_", "undo"},
    {"C-space", "set-mark"},
    {"down", "forward-line"},
    {"up", "backward-line"},
    {"left", "backward-char"},
    {"right", "forward-char"},
    {"home", "beginning-of-buffer"},
    {"end", "end-of-buffer"},
    {"esc space", "set-mark"},
    {"esc .", "set-mark"},
    {"esc <", "beginning-of-buffer"},
    {"esc >", "end-of-buffer"},
    {"esc [", "backward-paragraph"},
    {"esc ]", "forward-paragraph"},
    {"esc g", "goto-line"},
    {"esc n", "forward-paragraph"},
    {"esc p", "backward-paragraph"},
    {"esc w", "copy-region"},
    {"esc y", "reyank"},
    {"esc C-w", "kill-rectangle"},
    {"esc C-y", "yank-rectangle"},
    {"C-x C-a", "set-alpha-mark"},
    {"C-x a", "goto-alpha-mark"},
    {"C-x C-l", "lower-case-region"},
    {"C-x C-u", "upper-case-region"},
    {"C-x C-x", "exchange-point-and-mark"},
    {"C-x u", "undo"},
};

}  // namespace

void installDefaultBindings(Editor& ed) {
  for (const DefaultBinding& d : kDefaults) {
    int id = ed.commands.find(d.command);
    KeyCode k = parse_key_string(ed.prefixes, d.keys);
    if (id >= 0 && k.valid()) bindKey(ed, ed.bindings.global, k, id);
  }
}

}  // namespace jo
