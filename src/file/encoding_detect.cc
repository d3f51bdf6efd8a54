#include "file/encoding_detect.hh"

#include <cctype>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>

#include "core/text_encoding.hh"
#include "platform/system.hh"

namespace jo {

bool localeUsesUtf8(System& sys) {
  for (const char* name : {"LC_ALL", "LC_CTYPE", "LANG"}) {
    std::optional<std::string> v = sys.getEnv(name);
    if (!v || v->empty()) continue;
    std::string s;
    for (char c : *v) s += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s.find("utf-8") != std::string::npos || s.find("utf8") != std::string::npos;
  }
  return false;
}

namespace {

inline bool continuation(unsigned char c) { return (c & 0xc0) == 0x80; }

// The length of the valid sequence at p (room bytes there), 0 when none:
// the common two- and three-byte forms without a call.
inline int sequenceAt(const unsigned char* p, size_t room) {
  unsigned char c = p[0];
  if (room >= 2 && c >= 0xc2 && c <= 0xdf) return continuation(p[1]) ? 2 : 0;
  if (room >= 3 && c >= 0xe1 && c <= 0xef && c != 0xed) return continuation(p[1]) && continuation(p[2]) ? 3 : 0;
  return utf8SequenceLength(p, room < 4 ? static_cast<int>(room) : 4);
}

}  // namespace

void Utf8Detector::feed(const unsigned char* p, size_t n) {
  if (!valid_ || n == 0) return;
  size_t i = 0;
  if (pendingLen_) {
    unsigned char tmp[4];
    int k = pendingLen_, m = 0;
    std::memcpy(tmp, pending_, static_cast<size_t>(k));
    while (k + m < 4 && static_cast<size_t>(m) < n) {
      tmp[k + m] = p[m];
      ++m;
    }
    int len = utf8SequenceLength(tmp, k + m);
    if (len > 0) {
      i = static_cast<size_t>(len - k);
      pendingLen_ = 0;
      multi_ = true;
    } else if (k + m < 4 && static_cast<size_t>(m) == n) {
      std::memcpy(pending_, tmp, static_cast<size_t>(k + m));
      pendingLen_ = k + m;
      return;
    } else {
      valid_ = false;
      return;
    }
  }
  while (i < n) {
    // Plain ASCII, eight bytes at a time.
    while (i + 8 <= n) {
      uint64_t w;
      std::memcpy(&w, p + i, 8);
      if (w & 0x8080808080808080ull) break;
      i += 8;
    }
    while (i < n && p[i] < 0x80) ++i;
    if (i >= n) break;
    size_t room = n - i;
    int len = sequenceAt(p + i, room);
    if (len == 0) {
      if (room < 4) {
        // Perhaps a sequence that the next piece completes.
        std::memcpy(pending_, p + i, room);
        pendingLen_ = static_cast<int>(room);
        return;
      }
      valid_ = false;
      return;
    }
    multi_ = true;
    i += static_cast<size_t>(len);
  }
}

}  // namespace jo
