// User variables, the token evaluator and the variable setter.
#include "macro/variables.hh"

#include <climits>
#include <cstring>

#include "core/command_table.hh"
#include "core/editor.hh"
#include "display/message_line.hh"
#include "macro/at_variables.hh"
#include "macro/functions.hh"
#include "macro/macro_exec.hh"
#include "macro/macro_state.hh"
#include "macro/system_variables.hh"
#include "macro/tokenizer.hh"
#include "platform/platform.hh"
#include "text/buffer_list.hh"

namespace jo {
namespace {

// The buffer and variable names of ":buffer:name" (buffer empty: current).
bool splitScoped(std::string_view token, char sep, std::string_view& owner, std::string_view& name) {
  // The last separator splits, so ":a:b:c" has owner "a:b" and name "c", while ":x" has no owner
  // and returns false. Both results are views into token and live no longer than it does.
  std::string_view rest = token.substr(1);
  size_t last = rest.rfind(sep);
  if (last == std::string_view::npos) {
    owner = {};
    name = rest;
    return false;
  }
  owner = rest.substr(0, last);
  name = rest.substr(last + 1);
  return true;
}

// Picks the call whose registers a "#" token means, relative to scope: its own, its caller's (the
// top level when it has none) or the top level's. Other letters give null, which the callers turn
// into a failure.
MacroCall* registerCall(Editor& ed, char which, MacroCall* scope) {
  switch (which) {
    case 'l': return scope;
    case 'p': return scope->caller ? scope->caller : &ed.macro.top;
    case 'g': return &ed.macro.top;
    default: return nullptr;
  }
}

Buffer* namedBuffer(Editor& ed, std::string_view owner) {
  if (owner.empty()) return ed.curBuffer();
  return findBuffer(ed, owner, 0);
}

}  // namespace

// A VariableList points at the owner's own head and count, so the set, unset and free routines
// change the owner directly.
VariableList globalList(Editor& ed) { return {&ed.macro.globals, &ed.macro.globalCount}; }
VariableList bufferList(Buffer& bp) { return {&bp.variables, &bp.variableCount}; }
VariableList commandList(CommandEntry& e) { return {&e.variables, &e.variableCount}; }

// Relies on the name order that setUserVariable keeps: looking for "b" in a, c stops at c. The
// result points into the node, so it must not be kept past an unset or free of that variable.
const std::string* findUserVariable(const VariableNode* head, std::string_view name) {
  for (const VariableNode* v = head; v; v = v->next) {
    int c = std::string_view(v->name).compare(name);
    if (c == 0) return &v->value;
    if (c > 0) break;
  }
  return nullptr;
}

bool setUserVariable(Editor& ed, VariableList list, std::string_view name, std::string_view value) {
  // pp walks the links rather than the nodes, so inserting before the first node needs no special
  // case. It stops at the first name not less than the new one, which is both the match and the
  // sorted insertion place.
  VariableNode** pp = list.head;
  while (*pp && std::string_view((*pp)->name) < name) pp = &(*pp)->next;
  if (*pp && (*pp)->name == name) {
    (*pp)->value.assign(value);
    return true;
  }
  auto* node = new (std::nothrow) VariableNode{*pp, std::string(name), std::string(value)};
  // Nothing has been linked or counted yet, so a failed allocation leaves the list as it was.
  if (!node) return false;
  // Each node is entered in ed.macro.nodes while it lives; the routines that delete one must erase
  // it there as well.
  ed.macro.nodes.insert(node);
  *pp = node;
  ++*list.count;
  return true;
}

void freeVariableList(Editor& ed, VariableList list) {
  while (VariableNode* v = *list.head) {
    *list.head = v->next;
    // Unlinked and erased from the set before the delete, so neither the list nor the set holds a
    // dead pointer.
    ed.macro.nodes.erase(v);
    delete v;
  }
  *list.count = 0;
}

bool unsetUserVariable(Editor& ed, VariableList list, std::string_view name) {
  // As in setUserVariable, following links lets the first node be removed by updating the owner's
  // head. An unknown name changes nothing and returns false.
  for (VariableNode** pp = list.head; *pp; pp = &(*pp)->next) {
    if ((*pp)->name != name) continue;
    VariableNode* dead = *pp;
    *pp = dead->next;
    --*list.count;
    ed.macro.nodes.erase(dead);
    delete dead;
    return true;
  }
  return false;
}

std::string intToString(long v) {
  if (v == 0) return "0";
  if (v == 1) return "1";
  return std::to_string(v);
}

// Clamps instead of wrapping: a parsed 3000000000 becomes 2147483647 where long is 64 bits wide.
int32_t macroInt(std::string_view text) {
  long v = parseMacroInt(text);
  if (v > INT32_MAX) return INT32_MAX;
  if (v < INT32_MIN) return INT32_MIN;
  return static_cast<int32_t>(v);
}

// Turns 1C 1C back into one 0x1C. Any other escape, or a lead byte at the very end, ends the text:
// "ab", 1C 01, "cd" gives just "ab", so an encoded zero acts as a terminator.
std::string decodeEscapes(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != kEscapeLead) {
      out += text[i];
      continue;
    }
    if (i + 1 < text.size() && text[i + 1] == kEscapeLead) {
      out += kEscapeLead;
      ++i;
      continue;
    }
    break;
  }
  return out;
}

std::string printableForm(std::string_view text, bool quote, bool escapes, bool strict) {
  std::string out;
  char buf[8];
  for (size_t i = 0; i < text.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    if (escapes && c == 0x1c && i + 1 < text.size()) {
      unsigned char code = static_cast<unsigned char>(text[++i]);
      switch (code) {
        case 0x01: out += '\0'; continue;
        // Only the marker is written here; the two key bytes then pass through the loop like text.
        // 1C 02 40 09 comes out as \s@\CI, which nextToken reads back to the same bytes.
        case 0x02: out += "\\s"; continue;
        case 0x03: out += "\\H"; continue;
        case 0x04: out += "\\{"; continue;
        case 0x05: out += "\\}"; continue;
        // Leaves the switch without continue, so the lead byte itself is printed below as a
        // control byte, and the step back lets the next pass handle the byte after it.
        default: --i; break;
      }
    }
    // Without strict everything from 0x20 up is copied as it is, so the \x form below is reached
    // only with strict, for 0x7F to 0x9F.
    bool printable = strict ? (c >= 0x20 && c <= 0x7e) || c >= 0xa0 : c >= 0x20;
    if (quote && (c == '\\' || c == '"')) {
      out += '\\';
      out += static_cast<char>(c);
    } else if (printable) {
      out += static_cast<char>(c);
    } else if (c > 0x1f) {
      std::snprintf(buf, sizeof buf, "\\x%02X", c);
      out += buf;
    } else {
      out += "\\C";
      // Flipping bit 0x40 gives the letter that \C undoes: 0x01 becomes \CA.
      out += static_cast<char>(c ^ 0x40);
    }
  }
  return out;
}

// Gives a token's value, or in name mode the token that names the variable. kAbort means the token
// can't be evaluated here, such as a label or a malformed register; kError mostly means that the
// named variable, buffer or command was not found.
std::string evaluateToken(Editor& ed, std::string_view t) {
  MacroState& ms = ed.macro;
  if (t.empty()) return std::string(kAbort);
  TokenKind kind = tokenKind(t);
  if (ms.nameMode) {
    switch (kind) {
      case TokenKind::Register:
      case TokenKind::Global:
      case TokenKind::System:
      case TokenKind::Buffer:
      case TokenKind::Command:
        // Records which call the name belongs to, since "#l", "#p" and ownerless "." names mean
        // different variables in different calls.
        ms.nameScope = ms.call;
        return std::string(t);
      case TokenKind::Argument:
        if (argumentIsName(t)) {
          ms.nameScope = ms.call;
          return std::string(t);
        }
        break;
      default: break;
    }
  }
  switch (kind) {
    case TokenKind::Argument: return readArgumentVariable(ed, t);
    case TokenKind::Register: {
      MacroCall* c = t.size() >= 2 ? registerCall(ed, t[1], ms.call) : nullptr;
      // "#l3" is register 3 of the running call. Reading looks at the first three characters only,
      // while setVariableIn wants exactly three.
      if (!c || t.size() < 3 || t[2] < '0' || t[2] > '9') return std::string(kAbort);
      return c->registers[t[2] - '0'];
    }
    case TokenKind::Global: {
      const std::string* v = findUserVariable(ms.globals, t.substr(1));
      return v ? *v : std::string(kError);
    }
    case TokenKind::System: {
      int i = findSystemVariable(t.substr(1));
      if (i >= 0) return getSystemVariable(ed, i);
      // A name that is no system variable falls back to the environment, and setVariableIn does
      // the same when writing.
      auto v = ed.platform.getEnv(t.substr(1));
      return v ? *v : std::string(kError);
    }
    case TokenKind::Function: {
      // Each call nests the evaluator on the stack once more.
      if (ms.functionDepth >= kMaxFunctionDepth) {
        // The flag keeps the message to one per nest of calls; it is cleared once the depth is
        // back to 0.
        if (!ms.functionsTooDeep) mlWrite(ed, ML_ERROR, "[Function calls nested too deeply]");
        ms.functionsTooDeep = true;
        return std::string(kAbort);
      }
      bool saved = ms.nameMode;
      // Tokens evaluated inside the function must give values even when the call itself stands
      // where a name is wanted.
      ms.nameMode = false;
      ++ms.functionDepth;
      std::string r = callFunction(ed, t.substr(1));
      if (--ms.functionDepth == 0) ms.functionsTooDeep = false;
      ms.nameMode = saved;
      return r;
    }
    // Only the leading quote is removed; escape pairs stay in the value until something such as
    // decodeEscapes handles them.
    case TokenKind::Quoted: return std::string(t.substr(1));
    case TokenKind::Buffer: {
      std::string_view owner, name;
      splitScoped(t, ':', owner, name);
      Buffer* bp = namedBuffer(ed, owner);
      if (!bp) return std::string(kError);
      const std::string* v = findUserVariable(bp->variables, name);
      return v ? *v : std::string(kError);
    }
    case TokenKind::Command: {
      std::string_view owner, name;
      const VariableNode* list;
      // ".cmd.name" reads the list of that command, and ".name" the list of the running call,
      // which may have none.
      if (splitScoped(t, '.', owner, name)) {
        int id = ed.commands.find(owner);
        if (id < 0) return std::string(kError);
        list = ed.commands.byId(id)->variables;
      } else {
        if (!ms.call->variables.valid()) return std::string(kAbort);
        list = *ms.call->variables.head;
      }
      const std::string* v = findUserVariable(list, name);
      return v ? *v : std::string(kError);
    }
    case TokenKind::Directive:
    case TokenKind::Label: return std::string(kAbort);
    case TokenKind::Number:
    case TokenKind::Literal: return std::string(t);
  }
  return std::string(kAbort);
}

// Runs evaluateToken in name mode and reports through scope the call in which the result is to be
// resolved. Mode and scope are saved and put back so that an evaluation already under way is not
// disturbed. If no name is found, the result is a plain value and scope is normally the running
// call.
std::string evaluateName(Editor& ed, std::string_view token, MacroCall*& scope) {
  MacroState& ms = ed.macro;
  bool savedMode = ms.nameMode;
  MacroCall* savedScope = ms.nameScope;
  ms.nameMode = true;
  ms.nameScope = ms.call;
  std::string r = evaluateToken(ed, token);
  scope = ms.nameScope;
  ms.nameMode = savedMode;
  ms.nameScope = savedScope;
  return r;
}

// Writes value to the variable t names, with registers and ownerless "." names resolved in scope
// rather than in the running call; a null scope means the running call. A successful write returns
// 1.
int setVariableIn(Editor& ed, std::string_view t, std::string_view value, MacroCall* scope) {
  MacroState& ms = ed.macro;
  if (!scope) scope = ms.call;
  if (t.empty()) return mlWrite(ed, ML_ERROR, "[No such variable]");
  switch (tokenKind(t)) {
    case TokenKind::Register: {
      MacroCall* c = t.size() >= 2 ? registerCall(ed, t[1], scope) : nullptr;
      if (!c || t.size() != 3 || t[2] < '0' || t[2] > '9') return mlWrite(ed, ML_ERROR, "[No such register %s]", std::string(t).c_str());
      // Registers hold at most 1023 bytes and longer values are cut; user variables are passed on
      // at full length.
      c->registers[t[2] - '0'].assign(value.substr(0, kMaxToken));
      return 1;
    }
    case TokenKind::Global: return setUserVariable(ed, globalList(ed), t.substr(1), value) ? 1 : 0;
    case TokenKind::System: {
      int i = findSystemVariable(t.substr(1));
      if (i >= 0) return setSystemVariable(ed, i, value);
      return ed.platform.setEnv(t.substr(1), value) ? 1 : 0;
    }
    case TokenKind::Buffer: {
      std::string_view owner, vname;
      splitScoped(t, ':', owner, vname);
      Buffer* bp = namedBuffer(ed, owner);
      if (!bp) return mlWrite(ed, ML_ERROR, "[No such variable]");
      return setUserVariable(ed, bufferList(*bp), vname, value) ? 1 : 0;
    }
    case TokenKind::Command: {
      std::string_view owner, vname;
      VariableList list;
      if (splitScoped(t, '.', owner, vname)) {
        int id = ed.commands.find(owner);
        if (id < 0) return mlWrite(ed, ML_ERROR, "[No such variable]");
        list = commandList(*ed.commands.byId(id));
      } else {
        list = scope->variables;
        if (!list.valid()) return mlWrite(ed, ML_ERROR, "[No such variable]");
      }
      return setUserVariable(ed, list, vname, value) ? 1 : 0;
    }
    case TokenKind::Argument: {
      if (t.size() >= 2 && t[1] >= '1' && t[1] <= '9') {
        // Written through the caller's token, in the caller's scope.
        MacroCall* target;
        std::string real = evaluateName(ed, t, target);
        // Getting t itself back means that no other variable stands behind the argument, and going
        // on would recurse on the same token forever. If @1 stands for "%count", real is "%count"
        // and the next call sets that global; a plain number ends in the default branch's error.
        if (real == kAbort || real == t) return mlWrite(ed, ML_ERROR, "[Cannot set variable %s]", std::string(t).c_str());
        return setVariableIn(ed, real, value, target);
      }
      return writeArgumentVariable(ed, t, value, scope);
    }
    // Functions, quoted strings, directives, labels, numbers and literals have no storage to write
    // to.
    default: return mlWrite(ed, ML_ERROR, "[Cannot set variable %s]", std::string(t).c_str());
  }
}

int setVariable(Editor& ed, std::string_view name, std::string_view value) {
  return setVariableIn(ed, name, value, ed.macro.call);
}

// Leaves the buffer with an empty list and a zero count.
void freeBufferVariables(Editor& ed, Buffer& bp) { freeVariableList(ed, bufferList(bp)); }

}  // namespace jo
