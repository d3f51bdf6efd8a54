// Character boundaries and widths from the Unicode tables of libutf8proc.
#include "core/utf8_chars.hh"

#include <utf8proc.h>

#include <algorithm>

#include "core/buffer.hh"
#include "core/line.hh"
#include "core/text_encoding.hh"

namespace jo {
namespace {

int sequenceAt(const unsigned char* p, int n) { return utf8SequenceLength(p, std::min(n, 4)); }

// Characters that would act on the terminal or draw nothing on their own:
// controls, format characters (bidi overrides, zero-width spaces), line and
// paragraph separators, and code points no version of Unicode has assigned.
bool mustEscapeCategory(int category) {
  switch (category) {
    case UTF8PROC_CATEGORY_CC:
    case UTF8PROC_CATEGORY_CF:
    case UTF8PROC_CATEGORY_ZL:
    case UTF8PROC_CATEGORY_ZP:
    case UTF8PROC_CATEGORY_CN:
    case UTF8PROC_CATEGORY_CS:
      return true;
    default:
      return false;
  }
}

// What the screen needs of a code point, looked up in the library's tables
// once per code point of the basic plane: a screen of text asks for the same
// few hundred again and again.
struct CodePointInfo {
  uint8_t known : 1, escape : 1, width : 2;
  uint8_t boundClass;
};

CodePointInfo lookUp(char32_t cp) {
  const auto c = static_cast<utf8proc_int32_t>(cp);
  const utf8proc_property_t* p = utf8proc_get_property(c);
  CodePointInfo info{};
  info.known = 1;
  info.escape = mustEscapeCategory(p->category) ? 1 : 0;
  info.width = static_cast<uint8_t>(std::clamp(utf8proc_charwidth(c), 0, 2)) & 3;
  info.boundClass = static_cast<uint8_t>(p->boundclass);
  return info;
}

CodePointInfo infoOf(char32_t cp) {
  static CodePointInfo basic[0x10000];
  if (cp >= 0x10000) return lookUp(cp);
  CodePointInfo& e = basic[cp];
  if (!e.known) e = lookUp(cp);
  return e;
}

// A character plainly ends before a code point of these classes, unless the
// one before it is a prepended mark.
bool plainBreak(uint8_t before, uint8_t after) {
  return (after == UTF8PROC_BOUNDCLASS_OTHER || after == UTF8PROC_BOUNDCLASS_CONTROL) &&
         before != UTF8PROC_BOUNDCLASS_PREPEND;
}

}  // namespace

int escapedWidth(char32_t cp) {
  int digits = 4;
  while (digits < 6 && (cp >> (4 * digits))) ++digits;
  return 2 + digits;
}

Utf8Char utf8CharAt(const unsigned char* p, int n) {
  Utf8Char ch;
  const int len = sequenceAt(p, n);
  if (len == 0) {
    ch.width = kInvalidByteWidth;
    return ch;
  }
  ch.cp = utf8CodePoint(p, len);
  ch.len = len;
  const CodePointInfo first = infoOf(ch.cp);
  if (len > 1 && first.escape) {
    ch.kind = Utf8Char::Kind::Escaped;
    ch.width = escapedWidth(ch.cp);
    return ch;
  }
  const int base = first.width;
  ch.kind = base == 0 && len > 1 ? Utf8Char::Kind::Mark : Utf8Char::Kind::Text;
  int width = base == 0 ? 1 : base;
  utf8proc_int32_t state = 0, prev = static_cast<utf8proc_int32_t>(ch.cp);
  uint8_t prevClass = first.boundClass;
  int total = len;
  while (total < n && p[total] >= 0x80) {
    const int l = sequenceAt(p + total, n - total);
    if (l == 0 || total + l > kMaxCharBytes) break;
    const auto c = static_cast<utf8proc_int32_t>(utf8CodePoint(p + total, l));
    const CodePointInfo next = infoOf(static_cast<char32_t>(c));
    if (plainBreak(prevClass, next.boundClass) || utf8proc_grapheme_break_stateful(prev, c, &state)) break;
    width += next.width;
    total += l;
    prev = c;
    prevClass = next.boundClass;
  }
  ch.joined = total > len;
  ch.len = total;
  ch.width = std::clamp(width, 1, 2);
  return ch;
}

int utf8CharLength(const unsigned char* text, int n, int i) {
  if (text[i] < 0x80 && (i + 1 >= n || text[i + 1] < 0x80)) return 1;
  return utf8CharAt(text + i, n - i).len;
}

int utf8CharStartBefore(const unsigned char* text, int n, int i) {
  // Back to a place where a character surely starts (an ASCII byte, or far
  // enough for any character with its marks), then forward again.
  const int limit = std::max(0, i - 2 * kMaxCharBytes);
  int j = utf8PreviousStart(text, i);
  while (j > limit && text[j] >= 0x80) j = utf8PreviousStart(text, j);
  for (;;) {
    const int l = utf8CharLength(text, n, j);
    if (j + l >= i) return j;
    j += l;
  }
}

bool isUtf8(const Buffer& bp) { return bp.encoding == TextEncoding::Utf8; }

int nextCharOffset(const Buffer& bp, const Line* lp, int off) {
  if (!isUtf8(bp) || off >= lp->length) return off + 1;
  const auto* text = reinterpret_cast<const unsigned char*>(lp->text());
  const int n = lp->length;
  if (off > 0 && (text[off] & 0xc0) == 0x80) {
    const int s = utf8CharStartBefore(text, n, off + 1);
    if (s < off) return s + utf8CharLength(text, n, s);
  }
  return off + utf8CharLength(text, n, off);
}

int previousCharOffset(const Buffer& bp, const Line* lp, int off) {
  if (!isUtf8(bp)) return off - 1;
  return utf8CharStartBefore(reinterpret_cast<const unsigned char*>(lp->text()), lp->length, off);
}

int charStartAt(const Buffer& bp, const Line* lp, int off) {
  if (!isUtf8(bp) || off <= 0 || off >= lp->length) return off;
  const auto* text = reinterpret_cast<const unsigned char*>(lp->text());
  const int s = utf8CharStartBefore(text, lp->length, off + 1);
  return s + utf8CharLength(text, lp->length, s) > off ? s : off;
}

int charCountBefore(const Buffer& bp, const Line* lp, int off) {
  if (!isUtf8(bp)) return off;
  const auto* text = reinterpret_cast<const unsigned char*>(lp->text());
  int count = 0;
  for (int i = 0; i < off && i < lp->length; ++count) i += utf8CharLength(text, lp->length, i);
  return count;
}

}  // namespace jo
