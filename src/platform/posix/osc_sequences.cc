// Clipboard and title sequences.
#include "platform/posix/osc_sequences.hh"

#include "core/text_encoding.hh"
#include "platform/posix/char_map.hh"
#include "platform/terminal.hh"

namespace jo {

// Turns editor text into the byte strings that set a terminal's clipboard and title; the results
// are returned and nothing is written here. Clipboard text is first made UTF-8 by
// editorTextAsUtf8, then clipboardSequence encodes it with base64 and adds the framing, once more
// for tmux if asked. A title needs no such pass, because titleSequence decodes, filters and frames
// in one walk. The functions share no state.
std::string base64(std::string_view in) {
  static constexpr char kDigits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  out.reserve((in.size() + 2) / 3 * 4);
  size_t i = 0;
  for (; i + 2 < in.size(); i += 3) {
    uint32_t v =
        static_cast<uint8_t>(in[i]) << 16 | static_cast<uint8_t>(in[i + 1]) << 8 | static_cast<uint8_t>(in[i + 2]);
    for (int s = 18; s >= 0; s -= 6) out += kDigits[(v >> s) & 63];
  }
  // One byte left over gives two digits and "==", two give three digits and "=": "M" becomes
  // "TQ==".
  if (i < in.size()) {
    uint32_t v = static_cast<uint8_t>(in[i]) << 16;
    if (i + 1 < in.size()) v |= static_cast<uint8_t>(in[i + 1]) << 8;
    out += kDigits[(v >> 18) & 63];
    out += kDigits[(v >> 12) & 63];
    out += i + 1 < in.size() ? kDigits[(v >> 6) & 63] : '=';
    out += '=';
  }
  return out;
}

std::string editorTextAsUtf8(std::string_view bytes, bool utf8Text) {
  std::string out;
  out.reserve(bytes.size());
  auto p = reinterpret_cast<const unsigned char*>(bytes.data());
  int n = static_cast<int>(bytes.size());
  for (int i = 0; i < n;) {
    if (p[i] < 0x80) {
      out += static_cast<char>(p[i++]);
      continue;
    }
    // A length of 0 or 1 means no multi-byte sequence starts here, so this one byte is drawn as
    // its glyph.
    int len = utf8Text ? utf8SequenceLength(p + i, n - i) : 0;
    if (len > 1) {
      out.append(bytes.substr(static_cast<size_t>(i), static_cast<size_t>(len)));
      i += len;
    } else {
      appendUtf8(out, glyphOf(p[i++]));
    }
  }
  return out;
}

std::string clipboardSequence(std::string_view utf8, bool underTmux) {
  // The limit counts the text before base64 makes it a third longer.
  if (utf8.size() > kClipboardMax) return {};
  std::string body = "\x1b]52;c;" + base64(utf8) + "\x07";
  if (!underTmux) return body;
  // tmux takes the plain form with "set-clipboard on"; the wrapped one with
  // "allow-passthrough on" (each ESC inside doubled).
  std::string wrapped = "\x1bPtmux;";
  for (char c : body) {
    if (c == '\x1b') wrapped += '\x1b';
    wrapped += c;
  }
  wrapped += "\x1b\\";
  return body + wrapped;
}

std::string titleSequence(std::string_view bytes, bool utf8Text, bool utf8Terminal) {
  std::string out = "\x1b]0;";
  auto p = reinterpret_cast<const unsigned char*>(bytes.data());
  int n = static_cast<int>(bytes.size());
  for (int i = 0; i < n;) {
    unsigned char c = p[i];
    if (c < 0x20 || c == 0x7f) {
      out += ' ';
      ++i;
      continue;
    }
    if (c < 0x80) {
      out += static_cast<char>(c);
      ++i;
      continue;
    }
    int len = utf8Text ? utf8SequenceLength(p + i, n - i) : 0;
    char32_t u = len > 1 ? utf8CodePoint(p + i, len) : glyphOf(c);
    // Without this a length of 0 would leave i in place and the loop would never end.
    if (len < 2) len = 1;
    i += len;
    // Tested after decoding, because a C1 control can arrive as two bytes: C2 9C is U+009C.
    if (u >= 0x80 && u < 0xa0) {
      out += ' ';
    } else if (utf8Terminal) {
      appendUtf8(out, u);
    } else {
      // An 8-bit terminal takes Latin-1 and nothing else.
      out += u <= 0xff ? static_cast<char>(u) : '?';
    }
  }
  out += '\x07';
  return out;
}

}  // namespace jo
