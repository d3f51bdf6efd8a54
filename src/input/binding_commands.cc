// The binding, unbinding and listing commands.
#include <string>

#include "core/argument_source.hh"
#include "core/commands.hh"
#include "core/editor.hh"
#include "core/loop.hh"
#include "display/message_line.hh"
#include "input/bindings.hh"
#include "input/key_argument.hh"
#include "input/key_names.hh"
#include "input/list_buffer.hh"
#include "input/prompt.hh"
#include "search/buffer_search.hh"
#include "search/regex_pattern.hh"

namespace jo {
namespace {

// Lets the user bind, unbind and list keys. The bind commands share bind_key and the unbind
// commands share unbind_key, with this value choosing the table; Other means a vector supplied by
// the caller. Commands that take a single key also keep that key in ed.prefixes, so both paths
// must update the slot and the global table together. The listing commands build their whole text
// first and then show it in a list buffer.
enum class Table { Global, Local, MessageLine, Other };

constexpr unsigned kCommandCompletion = 0x02;

// A stored argument is kBindingHasArg plus the number, which leaves 0 free to mean no argument.
// The unsigned subtraction wraps, so -1, stored as kBindingHasArg - 1, comes back as -1.
int argOf(uint32_t stored) { return static_cast<int32_t>(stored - kBindingHasArg); }

// The prefix-key slot a special command keeps its key in, or null.
KeyCode* specialSlot(Editor& ed, CommandId c, int n) {
  // For prefix, n indexes the array directly, so the caller must have checked its range first, as
  // bind_key does with 1 to 15.
  switch (c) {
    case CommandId::prefix: return &ed.prefixes.prefix[n];
    case CommandId::universalArgument: return &ed.prefixes.universalArgument;
    case CommandId::abortCommand: return &ed.prefixes.abort;
    default: return nullptr;
  }
}

// Asks for a command name, then for a key, and binds them in the chosen table. Checks that depend
// on the command come before the key is read, so a refused command never prompts for one.
int bind_key(Editor& ed, const char* prompt, int f, int n, Table table, std::vector<KeyBinding>* other = nullptr) {
  std::string name;
  if (fetchArgument(ed, prompt, kCommandCompletion, name, 1024) <= 0) return 0;
  int id = find_command(ed, name, false);
  // find_command has already shown the message, as quiet is false.
  if (id < 0) return 0;
  const CommandId c = commandIdOf(id);
  bool special = isSingleKeyCommand(c);
  if (c == CommandId::prefix && (n < 1 || n > 15)) return mlWrite(ed, ML_ERROR, "[Prefix number is out of range]");
  // These keys live in ed.prefixes, one set for the whole editor, so a binding for one buffer or
  // table would have nowhere to keep its key.
  if (special && table != Table::Global) return mlWrite(ed, ML_ERROR, "Can not locally bind [%s]", name.c_str());
  std::string p = mlFormat("%s [%s] to: ", prompt, name.c_str());
  KeyCode k = read_key_argument(ed, p, special ? KEYARG_SINGLE : 0);
  if (!k.valid()) return jo::abortCommand(ed, 0, 1);
  if (ed.exec.macroRunning <= 0) mlWriteText(ed, 0, p + key_string(ed.prefixes, k));
  uint32_t arg = f ? kBindingHasArg + static_cast<uint32_t>(n) : 0;
  if (special) {
    // The slot holds one key. The old key's global entry goes first, or it would still run the
    // command although the slot no longer names it.
    KeyCode* slot = specialSlot(ed, c, n);
    if (slot->valid()) unbindGlobal(ed, *slot);
    *slot = k;
  }
  switch (table) {
    case Table::Global:
      if (!bindGlobal(ed, k, id, arg)) return mlWrite(ed, ML_ERROR, "Binding table FULL!");
      return 1;
    case Table::Local: {
      Buffer* bp = ed.curBuffer();
      // The array and its count are passed by reference because adding a binding may move the
      // array and raise the count.
      return bindLocal(bp->localBindings, bp->localBindingCount, k, id, arg) ? 1 : 0;
    }
    case Table::MessageLine:
      return bindLocal(ed.bindings.messageLine, k, id, arg) ? 1 : 0;
    case Table::Other:
      return bindLocal(*other, k, id, arg) ? 1 : 0;
  }
  return 0;
}

// Every binding whose key uses prefix number n, in every table.
void removePrefixBindings(Editor& ed, int n) {
  auto& g = ed.bindings.global;
  // Global entries are erased, which keeps the sorted table free of gaps. The other tables only
  // have the key blanked, leaving a slot that bindLocal can fill again.
  std::erase_if(g, [n](const KeyBinding& b) { return b.key.prefix() == n; });
  auto clearIn = [n](KeyBinding* t, uint16_t count) {
    for (int i = 0; i < count; ++i)
      if (t[i].key.prefix() == n) t[i].key = KeyCode(0);
  };
  for (Buffer* bp = ed.buffers; bp; bp = bp->next) clearIn(bp->localBindings, bp->localBindingCount);
  auto& ml = ed.bindings.messageLine;
  clearIn(ml.data(), static_cast<uint16_t>(ml.size()));
}

// n picks the mode: negative empties the table after a yes/no question, 0 reads a single key and
// can release a prefix, and other values read a key without KEYARG_SINGLE.
int unbind_key(Editor& ed, const char* kind, int n, Table table, std::vector<KeyBinding>* other = nullptr) {
  if (n < 0) {
    int r = ml_yes_no(ed, mlFormat("Remove all %s binds", kind));
    if (r <= 0) return jo::abortCommand(ed, 0, 1);
    switch (table) {
      case Table::Global:
        // Emptying the global table also empties the local table of every buffer and the
        // message-line table, along with the special key slots.
        ed.bindings.global.clear();
        ed.prefixes.prefix = {};
        ed.prefixes.universalArgument = KeyCode(0);
        ed.prefixes.abort = KeyCode(0);
        for (Buffer* bp = ed.buffers; bp; bp = bp->next) freeLocalBindings(bp->localBindings, bp->localBindingCount);
        ed.bindings.messageLine.clear();
        break;
      case Table::Local: {
        Buffer* bp = ed.curBuffer();
        freeLocalBindings(bp->localBindings, bp->localBindingCount);
        break;
      }
      case Table::MessageLine: ed.bindings.messageLine.clear(); break;
      case Table::Other: other->clear(); break;
    }
    return 1;
  }
  std::string p = mlFormat("%s unbind: ", kind);
  KeyCode k = read_key_argument(ed, p, n == 0 ? KEYARG_SINGLE : 0);
  if (!k.valid()) return jo::abortCommand(ed, 0, 1);
  // The text is made now because key_string is given the prefix slots, which the code below may
  // clear.
  std::string ks = key_string(ed.prefixes, k);
  if (ed.exec.macroRunning <= 0) mlWriteText(ed, 0, p + ks);
  bool found = false;
  if (table == Table::Global) {
    found = unbindGlobal(ed, k);
    if (found && n == 0) {
      // One key may serve several prefix numbers, so the loop does not stop at the first. Bindings
      // typed through a released prefix go with it.
      for (int i = 1; i <= 15; ++i) {
        if (ed.prefixes.prefix[i] != k) continue;
        ed.prefixes.prefix[i] = KeyCode(0);
        removePrefixBindings(ed, i);
      }
    }
    if (found && ed.prefixes.abort == k) ed.prefixes.abort = KeyCode(0);
    if (found && ed.prefixes.universalArgument == k) ed.prefixes.universalArgument = KeyCode(0);
  } else {
    // For a local unbind vec is only a placeholder; t and count then take the buffer's own array.
    std::vector<KeyBinding>& vec = table == Table::Other ? *other : ed.bindings.messageLine;
    KeyBinding* t = table == Table::Local ? ed.curBuffer()->localBindings : vec.data();
    auto count = table == Table::Local ? ed.curBuffer()->localBindingCount : static_cast<uint16_t>(vec.size());
    for (int i = 0; i < count; ++i)
      if (t[i].key == k) {
        // The slot is blanked, not removed, and the loop goes on so that a second entry for the
        // same key is blanked too.
        t[i].key = KeyCode(0);
        found = true;
      }
  }
  if (!found) return mlWrite(ed, ML_ERROR, "[%s Key \"%s\" not bound]", kind, ks.c_str());
  return 1;
}

std::string bindingLine(Editor& ed, const KeyBinding& b) {
  std::string line = "    \"" + key_string(ed.prefixes, b.key) + "\" ";
  padToColumn36(line);
  // Tests the stored form, so an explicit argument of 0 is still printed.
  if (b.arg) line += std::to_string(argOf(b.arg)) + " ";
  const CommandEntry* e = ed.commands.byId(b.command);
  line += e ? e->name : "";
  line += '\n';
  return line;
}

bool hiddenMacro(const CommandEntry& e) { return e.isMacro() && e.body && (e.body->flags & MACRO_ZERO_ARG); }

// What list-commands and command-apropos show; with apropos only the names
// that ".*" + pattern + ".*" matches.
int listCommandsMatching(Editor& ed, int n, const std::string* pattern) {
  RegexPattern rp;
  RegexEnv env = searchEnv(ed);
  if (pattern) {
    // Compiled before the walk, so a bad pattern reports its error and no list is shown.
    if (int err = compilePattern(rp, ".*" + *pattern + ".*", false, env))
      return mlWrite(ed, ML_ERROR, "[Regex Error: %s]", regexErrorText(err));
  }
  std::string text;
  for (const CommandEntry* e = ed.commands.first(); e; e = e->next) {
    // An odd n leaves out macros flagged MACRO_ZERO_ARG; an even n, such as 0 or 2, lists them.
    if ((n & 0x01) && hiddenMacro(*e)) continue;
    int len = static_cast<int>(e->name.size());
    if (pattern && matchPattern(rp, e->name.data(), len, 0, len, RXM_WHOLE | RXM_BUF_START | RXM_BUF_END, env) <= 0)
      continue;
    bool first = true;
    for (const KeyBinding& b : ed.bindings.global) {
      if (b.command != e->id) continue;
      std::string line = first ? "    " + e->name + " " : std::string();
      if (first) padToColumn36(line);
      else line.assign(36, ' ');
      line += "\"" + key_string(ed.prefixes, b.key) + "\"\n";
      text += line;
      first = false;
    }
    // No global key was found, so the name stands alone. Local and message-line bindings are not
    // looked at.
    if (first) text += "    " + e->name + "\n";
  }
  if (!showListBuffer(ed, "*commands*", text)) return mlWrite(ed, ML_ERROR, "[Failed to create list]");
  return 1;
}

}  // namespace

// Since the table is not Global, commands that take a single key are refused here.
int bindKeyInTable(Editor& ed, const char* prompt, int f, int n, std::vector<KeyBinding>& table) {
  return bind_key(ed, prompt, f, n, Table::Other, &table);
}

int unbindKeyInTable(Editor& ed, const char* kind, int n, std::vector<KeyBinding>& table) {
  return unbind_key(ed, kind, n, Table::Other, &table);
}

namespace cmd {

int globalBindKey(Editor& ed, int f, int n) { return bind_key(ed, "global bind", f, n, Table::Global); }
int bufferBindKey(Editor& ed, int f, int n) { return bind_key(ed, "local bind", f, n, Table::Local); }
int mlBindKey(Editor& ed, int f, int n) { return bind_key(ed, "ml bind", f, n, Table::MessageLine); }
int globalUnbindKey(Editor& ed, int, int n) { return unbind_key(ed, "Global", n, Table::Global); }
int bufferUnbindKey(Editor& ed, int, int n) { return unbind_key(ed, "Local", n, Table::Local); }
int mlUnbindKey(Editor& ed, int, int n) { return unbind_key(ed, "ML", n, Table::MessageLine); }

int describeKey(Editor& ed, int, int) {
  const char* prompt = "Show binding: ";
  KeyCode k = read_key_argument(ed, prompt, 0);
  if (!k.valid()) return jo::abortCommand(ed, 0, 1);
  // The full lookup is used, so local bindings, aliases and translated keys count as well.
  const KeyBinding* b = lookupBinding(ed, k);
  std::string arg = b && b->arg ? std::to_string(argOf(b->arg)) + " " : "";
  const CommandEntry* e = b ? ed.commands.byId(b->command) : nullptr;
  std::string name = e ? e->name : "Not Bound";
  // The key found, which may be the other name of what the terminal sent.
  const KeyCode shown = b ? b->key : k;
  return mlWrite(ed, 0, "%s\"%s\" %s%s", prompt, key_string(ed.prefixes, shown).c_str(), arg.c_str(), name.c_str());
}

int describeBindings(Editor& ed, int, int) {
  std::string text = "Buffer bindings:\n";
  if (const Buffer* bp = ed.curBuffer())
    for (int i = 0; i < bp->localBindingCount; ++i)
      if (bp->localBindings[i].key.valid()) text += bindingLine(ed, bp->localBindings[i]);
  text += "\nMl bindings:\n";
  for (const KeyBinding& b : ed.bindings.messageLine)
    if (b.key.valid()) text += bindingLine(ed, b);
  text += "\nGlobal bindings:\n";
  for (const KeyBinding& b : ed.bindings.global) text += bindingLine(ed, b);
  if (!showListBuffer(ed, "*bindings*", text)) return 0;
  mlErase(ed, 0);
  return 1;
}

int listCommands(Editor& ed, int, int n) { return listCommandsMatching(ed, n, nullptr); }

int commandApropos(Editor& ed, int, int n) {
  std::string s;
  if (fetchArgument(ed, "Apropos string", kCommandCompletion, s, 124) < 0) return 0;
  // If s is empty the pattern becomes ".*.*", which matches every name.
  return listCommandsMatching(ed, n, &s);
}

}  // namespace cmd
}  // namespace jo
