// Binding tables and their lookup.
#include "input/bindings.hh"

#include <algorithm>
#include <cstdlib>

#include "core/buffer.hh"
#include "core/build_options.hh"
#include "core/editor.hh"
#include "core/system_bits.hh"
#include "display/message_line.hh"
#include "input/default_bindings.hh"
#include "input/input_state.hh"
#include "input/key_names.hh"
#include "input/translate.hh"
#include "search/search_state.hh"

namespace jo {
namespace {

// Stores key bindings and resolves a key to one. The global table stays sorted by key value and is
// searched by halving, while buffer and message-line tables are unsorted and reuse blanked slots.
// lookupBinding tries the key as given, first in the table for the current context and then
// globally, before it tries other forms of the key; the first hit wins. The lookups return
// pointers into the tables, so a later bind or unbind can make them stale.
const KeyBinding* findLocal(const KeyBinding* table, uint16_t count, KeyCode k) {
  // The newest binding of a key is the last one made: search from the end.
  for (int i = count - 1; i >= 0; --i)
    if (table[i].key == k) return &table[i];
  return nullptr;
}

// While the message line is reading, its table replaces the buffer's, so buffer bindings do not
// apply there. Either way a miss falls through to the global table.
const KeyBinding* lookupOnce(const Editor& ed, KeyCode k) {
  if (ed.input.messageLineReading) {
    const auto& ml = ed.bindings.messageLine;
    if (const KeyBinding* b = findLocal(ml.data(), static_cast<uint16_t>(ml.size()), k)) return b;
  } else if (const Buffer* bp = ed.curBuffer(); bp && bp->localBindings) {
    if (const KeyBinding* b = findLocal(bp->localBindings, bp->localBindingCount, k)) return b;
  }
  return findGlobalBinding(ed, k);
}

// A terminal sends one byte for tab and C-i (and return and C-m, backspace
// and C-h on some terminals, esc and C-[): the other name of such a key,
// with its prefix kept, or an invalid key.
KeyCode terminalAlias(KeyCode k) {
  // The top four bits are the prefix number and the other twelve the key. 0x2009, C-i after prefix
  // 2, becomes 0x2000 combined with the tab key's value.
  const uint16_t prefix = k.v & 0xf000, rest = k.v & 0x0fff;
  static constexpr struct {
    KeyCode special;
    uint16_t control;
  } kPairs[] = {{key::kTab, 0x09}, {key::kReturn, 0x0d}, {key::kBackspace, 0x08}, {key::kEsc, 0x1b}};
  for (const auto& p : kPairs) {
    if (rest == p.special.v) return KeyCode(static_cast<uint16_t>(prefix | p.control));
    if (rest == p.control) return KeyCode(static_cast<uint16_t>(prefix | p.special.v));
  }
  return KeyCode();
}

}  // namespace

const KeyBinding* findGlobalBinding(const Editor& ed, KeyCode k) {
  const auto& g = ed.bindings.global;
  auto it = std::lower_bound(g.begin(), g.end(), k.v, [](const KeyBinding& b, uint16_t v) { return b.key.v < v; });
  // lower_bound gives the first entry not below k, which may be a different key, so equality is
  // still checked.
  return it != g.end() && it->key == k ? &*it : nullptr;
}

const KeyBinding* findBinding(const std::vector<KeyBinding>& table, KeyCode k) {
  auto it = std::lower_bound(table.begin(), table.end(), k.v, [](const KeyBinding& b, uint16_t v) { return b.key.v < v; });
  if (it != table.end() && it->key == k) return &*it;
  // The search by halving can miss in an unsorted table, so a miss is confirmed by trying every
  // entry.
  for (const KeyBinding& b : table)  // a table not kept sorted
    if (b.key == k) return &b;
  return nullptr;
}

const KeyBinding* lookupBinding(const Editor& ed, KeyCode k) {
  // A press on the menu line belongs to the menu whatever the mouse keys do elsewhere.
  if (ed.input.menuClick)
    if (const KeyBinding* b = ed.input.menuClick(ed, k)) return b;
  // The exact key goes before its alias, so tab and C-i can have separate bindings where the
  // terminal tells them apart.
  if (const KeyBinding* b = lookupOnce(ed, k)) return b;
  if (KeyCode alias = terminalAlias(k); alias.valid())
    if (const KeyBinding* b = lookupOnce(ed, alias)) return b;
  if (ed.input.menuHotKey)
    if (const KeyBinding* b = ed.input.menuHotKey(ed, k)) return b;
  // Only a key without a prefix qualifies, because setting 0x1000 gives it prefix 1.
  if ((k.v & KeyCode::kAlt) && (ed.settings.system & sysbit::kAltAsEsc) && k.prefix() == 0) {
    KeyCode asEsc(static_cast<uint16_t>((k.v & ~KeyCode::kAlt) | 0x1000));
    if (const KeyBinding* b = lookupOnce(ed, asEsc)) return b;
    // The translation below then works on the prefixed form.
    k = asEsc;
  }
  const auto& tr = ed.search.tables.keyTranslation;  // set-char-mask "k"
  if (tr.size() == 256 && !k.isSpecial()) {
    // A 0 entry means no translation. The high byte is kept, so if entry 0x41 holds 0x61, key
    // 0x1041 is looked up as 0x1061.
    uint8_t c = tr[k.low()];
    if (c != 0 && c != k.low()) return lookupOnce(ed, KeyCode(static_cast<uint16_t>((k.v & 0xff00) | c)));
  }
  return nullptr;
}

// arg is set on a miss too; 0 means the binding has no argument, and a result of -1 means no
// binding.
int lookup_binding(const Editor& ed, KeyCode k, uint32_t& arg) {
  const KeyBinding* b = lookupBinding(ed, k);
  arg = b ? b->arg : 0;
  return b ? b->command : -1;
}

// Inserting at the lower bound keeps the order that the searches rely on. Rebinding an existing
// key works even in a full table; only a new key is refused.
bool bindGlobal(Editor& ed, KeyCode k, int command, uint32_t arg) {
  auto& g = ed.bindings.global;
  auto it = std::lower_bound(g.begin(), g.end(), k.v, [](const KeyBinding& b, uint16_t v) { return b.key.v < v; });
  if (it != g.end() && it->key == k) {
    it->command = command;
    it->arg = arg;
    return true;
  }
  if (static_cast<int>(g.size()) >= kGlobalBindingMax) return false;
  g.insert(it, KeyBinding{k, command, arg});
  return true;
}

bool unbindGlobal(Editor& ed, KeyCode k) {
  auto& g = ed.bindings.global;
  auto it = std::lower_bound(g.begin(), g.end(), k.v, [](const KeyBinding& b, uint16_t v) { return b.key.v < v; });
  if (it == g.end() || it->key != k) return false;
  g.erase(it);
  return true;
}

bool bindLocal(KeyBinding*& table, uint16_t& count, KeyCode k, int command, uint32_t arg) {
  int freeSlot = -1;
  // The scan runs to the end before a free slot is used, since the key may sit after it and would
  // then be bound twice.
  for (int i = 0; i < count; ++i) {
    if (table[i].key == k) {
      table[i].command = command;
      table[i].arg = arg;
      return true;
    }
    if (!table[i].key.valid()) freeSlot = i;
  }
  if (freeSlot >= 0) {
    table[freeSlot] = KeyBinding{k, command, arg};
    return true;
  }
  // count has 16 bits, so one more entry would wrap it to 0.
  if (count == 0xffff) return false;
  // The result goes into grown first, so on failure the old table is still held and intact. A null
  // table works too, as realloc then allocates a new one.
  auto* grown = static_cast<KeyBinding*>(std::realloc(table, sizeof(KeyBinding) * (count + 1u)));
  if (!grown) return false;
  table = grown;
  table[count++] = KeyBinding{k, command, arg};
  return true;
}

bool bindLocal(std::vector<KeyBinding>& table, KeyCode k, int command, uint32_t arg) {
  int freeSlot = -1;
  for (size_t i = 0; i < table.size(); ++i) {
    if (table[i].key == k) {
      table[i].command = command;
      table[i].arg = arg;
      return true;
    }
    if (!table[i].key.valid()) freeSlot = static_cast<int>(i);
  }
  if (freeSlot >= 0) table[static_cast<size_t>(freeSlot)] = KeyBinding{k, command, arg};
  else table.push_back({k, command, arg});
  return true;
}

// Frees with std::free to match realloc in bindLocal. Clearing the pointer and count lets the
// table be freed again or filled afresh.
void freeLocalBindings(KeyBinding*& table, uint16_t& count) {
  std::free(table);
  table = nullptr;
  count = 0;
}

void bindKey(Editor& ed, std::vector<KeyBinding>& table, KeyCode k, int command, uint32_t arg) {
  // The global table is recognised by its address and must go through bindGlobal to stay sorted;
  // other tables are searched in full and appended to.
  if (&table == &ed.bindings.global) {
    bindGlobal(ed, k, command, arg);
    return;
  }
  for (KeyBinding& b : table)
    if (b.key == k) {
      b.command = command;
      b.arg = arg;
      return;
    }
  table.push_back({k, command, arg});
}

int find_command(Editor& ed, std::string_view name, bool quiet) {
  int id = ed.commands.find(name);
  if (id < 0 && !quiet) mlWrite(ed, ML_ERROR, "[No such command \"%s\"]", std::string(name).c_str());
  return id;
}

void installDefaultBindings(Editor& ed) {
  for (int i = 0; i < kDefaultBindingCount; ++i) {
    const DefaultBinding& d = kDefaultBindings[i];
    int id = commandIndex(d.command);
    // The reduced build has no save-buffers-exit-jotter; C-x C-c must still leave (asking first).
    if (id < 0 && d.command == CommandId::saveBuffersExitJotter) id = commandIndex(CommandId::exitJotter);
    if (id < 0) continue;  // a command the reduced build leaves out
    bool single = isSingleKeyCommand(d.command);
    KeyCode k = parse_key_string(ed.prefixes, d.keys, single);
    if (!k.valid()) continue;
    // The offset keeps a default argument of 0 distinct from none. When two defaults share a key,
    // the later one replaces the earlier.
    bindGlobal(ed, k, id, d.arg == kNoArg ? 0 : kBindingHasArg + static_cast<uint32_t>(d.arg));
  }
  // The editor is built before anything reads a key; the terminal's own
  // sequences go into the translation table here, with the bindings.
  installPlatformTranslations(ed);
}

}  // namespace jo
