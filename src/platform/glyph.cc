// Clusters are numbered once and kept: a screen shows few distinct ones,
// and the diff then compares numbers.
#include "platform/glyph.hh"

#include <string>
#include <unordered_map>
#include <vector>

namespace jo {
namespace {

// Numbers distinct character clusters and turns cell glyphs back into UTF-8. clusterGlyph looks a
// text up and adds it when it is new; appendGlyphText goes the other way, using the number in the
// glyph as an index. Both share one process-wide table whose two members are the two directions of
// one mapping, so an entry goes into both and must not move while a glyph holds its number.
struct ClusterTable {
  std::vector<std::string> texts;
  std::unordered_map<std::string, uint32_t> numbers;
};

ClusterTable& table() {
  static ClusterTable t;
  return t;
}

// Past this many distinct clusters a new one shows without its marks.
constexpr size_t kMaxClusters = 1u << 20;

// The first code point of valid UTF-8.
uint32_t firstCodePoint(std::string_view s) {
  const auto* p = reinterpret_cast<const unsigned char*>(s.data());
  if (s.empty()) return ' ';
  if (p[0] < 0x80) return p[0];
  const int len = p[0] >= 0xf0 ? 4 : p[0] >= 0xe0 ? 3 : 2;
  if (static_cast<int>(s.size()) < len) return '?';
  // For the bytes e2 82 ac the length is 3, so the lead gives 0x2; the next bytes make it 0x82 and
  // then 0x20ac.
  uint32_t u = p[0] & (0x7f >> len);
  for (int i = 1; i < len; ++i) u = u << 6 | (p[i] & 0x3f);
  return u;
}

}  // namespace

void appendUtf8(std::string& out, uint32_t u) {
  if (u < 0x80) {
    out += static_cast<char>(u);
  } else if (u < 0x800) {
    out += static_cast<char>(0xc0 | (u >> 6));
    out += static_cast<char>(0x80 | (u & 0x3f));
  } else if (u < 0x10000) {
    out += static_cast<char>(0xe0 | (u >> 12));
    out += static_cast<char>(0x80 | ((u >> 6) & 0x3f));
    out += static_cast<char>(0x80 | (u & 0x3f));
  } else {
    out += static_cast<char>(0xf0 | (u >> 18));
    out += static_cast<char>(0x80 | ((u >> 12) & 0x3f));
    out += static_cast<char>(0x80 | ((u >> 6) & 0x3f));
    out += static_cast<char>(0x80 | (u & 0x3f));
  }
}

uint32_t clusterGlyph(std::string_view utf8, bool wide) {
  ClusterTable& t = table();
  // Width is a bit of the glyph and no part of the key, so one text has one number at either
  // width.
  const uint32_t wideBit = wide ? kGlyphWide : 0;
  std::string key(utf8);
  if (auto it = t.numbers.find(key); it != t.numbers.end()) return kGlyphCluster | wideBit | it->second;
  if (t.texts.size() >= kMaxClusters) return kGlyphUnicode | wideBit | firstCodePoint(utf8);
  // The number is the index the text is about to take, so it is read before the push.
  const auto no = static_cast<uint32_t>(t.texts.size());
  t.texts.push_back(key);
  t.numbers.emplace(std::move(key), no);
  return kGlyphCluster | wideBit | no;
}

void appendGlyphText(std::string& out, uint32_t g) {
  if (isByteGlyph(g)) {
    out += static_cast<char>(g);
  } else if (g & kGlyphWideTail) {
    return;
  } else if (g & kGlyphUnicode) {
    appendUtf8(out, g & 0x1fffff);
  } else if (g & kGlyphCluster) {
    const ClusterTable& t = table();
    // A number with no entry appends nothing instead of reading past the end.
    if ((g & kGlyphValueMask) < t.texts.size()) out += t.texts[g & kGlyphValueMask];
  }
}

}  // namespace jo
