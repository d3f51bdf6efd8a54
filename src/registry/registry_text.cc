// The text form of registry files: writing a subtree and parsing it back.
// Names and values are written so that the macro tokenizer reads back the
// very bytes that were stored.
#include <cstdio>
#include <vector>

#include "core/editor.hh"
#include "core/line.hh"
#include "core/registry.hh"
#include "display/message_line.hh"
#include "macro/macro_exec.hh"
#include "macro/tokenizer.hh"
#include "registry/registry_file.hh"
#include "registry/registry_messages.hh"

namespace jo {
namespace {

void appendHex(std::string& out, unsigned char c) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "\\x%02X", c);
  out += buf;
}

// A byte of a key code after "\s": read back as it is, whatever it is.
void appendRawByte(std::string& out, unsigned char c) {
  // Quotes and backslashes get a backslash, since a bare one would end or change the quoted
  // string. Printable ASCII and bytes from 0xA0 up go out as they are, and the rest becomes hex,
  // so 0x07 is written as \x07.
  if (c == '\\' || c == '"') {
    out += '\\';
    out += static_cast<char>(c);
  } else if ((c >= 0x20 && c <= 0x7e) || c >= 0xa0) {
    out += static_cast<char>(c);
  } else {
    appendHex(out, c);
  }
}

// The printable form with backslash quoting, escape pairs shown and the
// strict range.
void appendQuoted(std::string& out, std::string_view s) {
  out += '"';
  for (size_t i = 0; i < s.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    // The lead byte starts a pair only when another byte follows it. At the end of the string, or
    // before a byte with no case here, it falls through to the single-byte branches below.
    if (c == kEscapeLead && i + 1 < s.size()) {
      switch (s[i + 1]) {
        case '\x01':
          out += '\0';
          ++i;
          continue;
        case kEscapeLead:
          appendHex(out, c);
          ++i;
          continue;
        case '\x02':
          out += "\\s";
          i += 2;
          // Up to two key code bytes follow the pair, fewer when the string ends early. With the
          // lead at index 0 the loop reads 2 and 3 and leaves i at 4; the step back to 3 lets the
          // outer ++i land on 4 again.
          for (size_t k = 0; k < 2 && i < s.size(); ++k, ++i) appendRawByte(out, static_cast<unsigned char>(s[i]));
          --i;
          continue;
        case '\x03':
          out += "\\H";
          ++i;
          continue;
        case '\x04':
          out += "\\{";
          ++i;
          continue;
        case '\x05':
          out += "\\}";
          ++i;
          continue;
        default:
          break;
      }
    }
    if (c == '\\' || c == '"') {
      out += '\\';
      out += static_cast<char>(c);
    } else if ((c >= 0x20 && c <= 0x7e) || c >= 0xa0) {
      out += static_cast<char>(c);
    } else if (c > 0x1f) {
      appendHex(out, c);
    } else {
      // Control bytes become \C and the byte with bit 0x40 flipped: a tab, 0x09, is written as
      // \CI.
      out += "\\C";
      out += static_cast<char>(c ^ 0x40);
    }
  }
  out += '"';
}

// Writes one node in the order Parser::token accepts: name, mode digit, value, opening brace. The
// closing brace is left to registryText, which writes it once the children are done.
void appendNodeLine(std::string& out, const RegistryNode& n, size_t depth) {
  out.append(depth, ' ');
  appendQuoted(out, n.name);
  if (n.modes & REG_IN_FILE) {
    out += ' ';
    // The modes are a single character, so the masked value has to stay within 0 to 9.
    out += static_cast<char>('0' + (n.modes & REG_IN_FILE));
  }
  if (n.hasValue()) {
    out += " = ";
    appendQuoted(out, n.value);
  }
  if (!n.children.empty()) out += " {";
  out += '\n';
}

// Token state lives here rather than in line(), so a value or a brace may stand on a later line
// than its name. The tokens "=", "{" and a mode number act on current, the name read last; depth
// counts the levels parent lies below the starting node.
struct Parser {
  Editor& ed;
  RegistryNode* parent;
  std::string where;
  RegistryNode* current = nullptr;
  bool wantValue = false;
  bool valueGiven = false;  // "=" follows a name, not a value
  int depth = 0;

  int fail(const char* fmt, int lineNo) { return mlWrite(ed, ML_ERROR, fmt, where.c_str(), lineNo); }

  int token(const std::string& tok, int lineNo) {
    // A quoted token keeps its opening quote as a marker. An empty string therefore still arrives
    // as a one-character token and is not taken for the end of the line.
    if (tok[0] == '"') {
      std::string_view text = std::string_view(tok).substr(1);
      if (wantValue) {
        current->value.assign(text);
        wantValue = false;
        valueGiven = true;
        return 1;
      }
      // A name with "/" could never be looked up again.
      if (text.empty() || text.find('/') != std::string_view::npos)
        return mlWrite(ed, ML_ERROR, regmsg::kUnexpectedToken, std::string(text).c_str(), lineNo);
      current = ed.registry.childOf(*parent, text);
      valueGiven = false;
      return 1;
    }
    switch (tok[0]) {
      case '=':
        if (!current || wantValue || valueGiven) return fail(regmsg::kExpectedValue, lineNo);
        wantValue = true;
        return 1;
      case '{':
        if (!current || wantValue) return fail(regmsg::kUnexpectedOpen, lineNo);
        parent = current;
        // Clearing current makes a second "{", a "=" or a number fail until a new name is read.
        current = nullptr;
        ++depth;
        return 1;
      case '}':
        // The depth test keeps parent from climbing above the node that parsing started at.
        if (depth == 0 || wantValue) return fail(regmsg::kMismatchedClose, lineNo);
        current = nullptr;
        parent = parent->parent;
        --depth;
        return 1;
      default:
        if (tok[0] >= '0' && tok[0] <= '9' && current && !wantValue) {
          // Mode bits are only added, and just those in REG_STORED; bits the node already has stay
          // set.
          current->modes |= static_cast<uint16_t>(parseMacroInt(tok) & REG_STORED);
          return 1;
        }
        return mlWrite(ed, ML_ERROR, regmsg::kUnexpectedToken, tok.c_str(), lineNo);
    }
  }

  int line(std::string_view text, int lineNo) {
    size_t pos = 0;
    for (std::string tok = nextToken(text, pos); !tok.empty(); tok = nextToken(text, pos))
      if (token(tok, lineNo) <= 0) return 0;
    return 1;
  }
};

}  // namespace

std::string registryText(const RegistryNode& top) {
  std::string out;
  struct Level {
    const RegistryNode* node;
    RegistryChildren::const_iterator next;
  };
  std::vector<Level> stack{{&top, top.children.begin()}};
  while (!stack.empty()) {
    Level& lv = stack.back();
    if (lv.next == lv.node->children.end()) {
      stack.pop_back();
      if (!stack.empty()) {
        // After the pop the stack is as deep as it was when the node's own line was written, so
        // the brace lines up with its name. The top node has no line of its own and gets no brace.
        out.append(stack.size() - 1, ' ');
        out += "}\n";
      }
      continue;
    }
    // The iterator moves on before the push below, because push_back may reallocate the stack and
    // leave lv dangling. The reference n stays good, as it names the node and not the stack entry.
    const RegistryNode& n = **lv.next++;
    appendNodeLine(out, n, stack.size() - 1);
    if (!n.children.empty()) stack.push_back({&n, n.children.begin()});
  }
  return out;
}

int parseRegistryLines(Editor& ed, RegistryNode& node, const Line* head, std::string_view where) {
  Parser p{ed, &node, std::string(where)};
  int lineNo = 0;
  std::string joined;
  for (const Line* lp = head->next; lp != head; lp = lp->next) {
    // A line the reader cut into pieces is parsed whole.
    joined.append(lp->text(), lp->length);
    // Pieces are gathered until one ends its line or the list ends, so three pieces of one line
    // count once in lineNo.
    if ((lp->flags & LINE_NO_EOL) && lp->next != head) continue;
    ++lineNo;
    if (!p.line(joined, lineNo)) return 0;
    joined.clear();
  }
  // These checks wait for the last line, since a value or a closing brace may come on any later
  // line.
  if (p.wantValue) return p.fail(regmsg::kExpectedValue, lineNo);
  if (p.depth > 0) return mlWrite(ed, ML_ERROR, regmsg::kOpenAtEnd, p.depth, p.where.c_str(), lineNo);
  return 1;
}

}  // namespace jo
