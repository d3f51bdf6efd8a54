// The macro tokenizer.
#include "macro/tokenizer.hh"

#include <algorithm>

#include "input/key_names.hh"
#include "platform/key_code.hh"

namespace jo {
namespace {

// Splits a macro line into tokens one at a time: nextToken skips blanks, takes the next token and
// leaves pos after it, so a caller loops until it gets an empty string. Quoted tokens are
// rewritten as they are read: ordinary bytes go through appendByte and keys through
// appendKeyEscape, both marked by the 0x1C lead byte. tokenKind then sorts a token by its first
// character alone.
int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// A zero byte becomes 1C 01 and a 0x1C becomes 1C 1C, so a lead byte in ordinary text can't be
// taken for the start of a key escape.
void appendByte(std::string& out, unsigned char b) {
  if (b == 0) {
    out += kEscapeLead;
    out += '\x01';
  } else if (b == 0x1c) {
    out += kEscapeLead;
    out += kEscapeLead;
  } else {
    out += static_cast<char>(b);
  }
}

// An unknown key name yields key code 0, which the callers still append as an escape.
uint16_t namedKey(std::string_view name) {
  int i = findKeyName(name);
  return i < 0 ? 0 : specialKey(i).v;
}

// The text goes in without appendByte, so it must hold no zero or 0x1C; both callers pass fixed
// command names.
void appendKeySequence(std::string& out, std::string_view text) {
  appendKeyEscape(out, namedKey("x-command"));
  out += text;
  appendKeyEscape(out, namedKey("return"));
  out += '\xfe';
}

}  // namespace

TokenKind tokenKind(std::string_view t) {
  if (t.empty()) return TokenKind::Literal;
  switch (t[0]) {
    case '@': return TokenKind::Argument;
    case '#': return TokenKind::Register;
    case '%': return TokenKind::Global;
    case '$': return TokenKind::System;
    case '&': return TokenKind::Function;
    case '!': return TokenKind::Directive;
    case '*': return TokenKind::Label;
    case '"': return TokenKind::Quoted;
    case ':': return TokenKind::Buffer;
    case '.': return TokenKind::Command;
    // A lone "-" or "-abc" is a Number too, as the rest is not looked at.
    case '-': return TokenKind::Number;
    default: return t[0] >= '0' && t[0] <= '9' ? TokenKind::Number : TokenKind::Literal;
  }
}

void appendKeyEscape(std::string& out, uint16_t k) {
  out += kEscapeLead;
  out += '\x02';
  out += static_cast<char>(k >> 8);
  out += static_cast<char>(k & 0xff);
}

std::string nextToken(std::string_view line, size_t& pos) {
  while (pos < line.size() && (line[pos] == ' ' || line[pos] == '\t')) ++pos;
  std::string out;
  if (pos >= line.size() || line[pos] == ';') return out;
  if (line[pos] != '"') {
    // Only a blank ends a bare token, so "a;b" stays whole; pos passes all of it even when the
    // copy is cut at 1023 bytes.
    size_t start = pos;
    while (pos < line.size() && line[pos] != ' ' && line[pos] != '\t') ++pos;
    out.assign(line.substr(start, std::min<size_t>(pos - start, kMaxToken)));
    return out;
  }
  out += '"';
  ++pos;
  // After "\s" the next two bytes are a key code's, taken as they are (a
  // 0 or 0x1C among them is no escape pair).
  int keyBytes = 0;
  auto put = [&](unsigned char b) {
    if (keyBytes > 0) {
      out += static_cast<char>(b);
      --keyBytes;
    } else {
      appendByte(out, b);
    }
  };
  while (pos < line.size() && line[pos] != '"') {
    unsigned char c = static_cast<unsigned char>(line[pos++]);
    // A backslash that is the line's last byte stands for itself.
    if (c != '\\' || pos >= line.size()) {
      put(c);
      continue;
    }
    char e = line[pos++];
    switch (e) {
      case 'b': put('\x08'); break;
      case 'd': put('\x7f'); break;
      case 'e': put('\x1b'); break;
      case 'f': put('\x0c'); break;
      case 'g': put('\x07'); break;
      case 'n': put('\n'); break;
      case 'r': put('\r'); break;
      case 't': put('\t'); break;
      case 'v': put('\x0b'); break;
      case 'x': {
        int v = 0, digits = 0;
        while (digits < 2 && pos < line.size() && hexValue(line[pos]) >= 0) v = v * 16 + hexValue(line[pos++]), ++digits;
        // "\x4g" gives byte 4 and then "g"; with no hex digit nothing is added.
        if (digits) put(static_cast<unsigned char>(v));
        break;
      }
      case 'C':
        // "\CA" gives 0x41 - 0x40 = 1. The byte after C is consumed whatever it is, even a quote.
        if (pos < line.size()) put(static_cast<unsigned char>((line[pos++] - 0x40) & 0xff));
        break;
      case 'B': appendKeyEscape(out, namedKey("backspace")); break;
      case 'D': appendKeyEscape(out, namedKey("delete")); break;
      case 'E': appendKeyEscape(out, namedKey("esc")); break;
      case 'N': appendKeyEscape(out, namedKey("return")); break;
      case 'T': appendKeyEscape(out, namedKey("tab")); break;
      case 'L': appendKeyEscape(out, namedKey("x-line")); break;
      case 'X': appendKeyEscape(out, namedKey("x-command")); break;
      case 'I': appendKeyEscape(out, static_cast<uint16_t>(KeyCode::kShift | namedKey("tab"))); break;
      case 'i': appendKeyEscape(out, 0x4009); break;
      // The next two put calls supply the code raw, so "\s\x40\x09" yields 1C 02 40 09, the same
      // as "\i".
      case 's': out += kEscapeLead; out += '\x02'; keyBytes = 2; break;
      case 'H': out += kEscapeLead; out += '\x03'; break;
      case '{': out += kEscapeLead; out += '\x04'; break;
      case '}': out += kEscapeLead; out += '\x05'; break;
      case 'p': appendKeySequence(out, "set-alpha-mark"); break;
      case 'P': appendKeySequence(out, "goto-alpha-mark"); break;
      default: put(static_cast<unsigned char>(e)); break;
    }
    // These escapes write to out without put, so a key code still waiting for bytes is dropped
    // here; otherwise later text would be copied unescaped.
    if (std::string_view("BDENTLXIiH{}pP").find(e) != std::string_view::npos) keyBytes = 0;
  }
  if (pos < line.size()) ++pos;  // the closing quote
  // Too long: the first 1022 bytes and the last one (the quote counts as one).
  if (out.size() > kMaxToken + 1) out = out.substr(0, kMaxToken) + out.back();
  return out;
}

}  // namespace jo
