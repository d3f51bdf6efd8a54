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
