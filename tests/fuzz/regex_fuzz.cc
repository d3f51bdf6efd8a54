// libFuzzer target over the pattern compiler and the matcher. Input: one
// byte of options, then the pattern, a NUL, and the subject.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "core/char_tables.hh"
#include "core/utf8_boundary.hh"
#include "search/regex_pattern.hh"

namespace {

// Stands in for the user pressing the abort key once a match runs long.
bool abortAfterAWhile(void* ctx) { return ++*static_cast<int*>(ctx) > 200; }

void check(bool ok) {
  if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  uint8_t opts = data[0];
  std::string_view rest(reinterpret_cast<const char*>(data + 1), size - 1);
  size_t nul = rest.find('\0');
  std::string_view pattern = rest.substr(0, nul);
  std::string_view subject = nul == std::string_view::npos ? std::string_view() : rest.substr(nul + 1);
  if (pattern.size() > 512 || subject.size() > 4096) return 0;

  static jo::CharTables tables;
  int polls = 0;
  jo::RegexEnv env;
  env.tables = &tables;
  env.wordMask = static_cast<uint8_t>(opts & 0xf0 ? opts & 0xf0 : 7);
  env.pollAbort = &abortAfterAWhile;
  env.ctx = &polls;
  env.utf8 = opts & 0x20;  // the text as UTF-8
  jo::RegexPattern rp;
  int err = jo::compilePattern(rp, pattern, opts & 1, env);
  check(err >= 0 && err <= 12 && err != 1 && err != 6);
  check((err == 0) == rp.compiled());
  if (err) return 0;
  // The same text again must hit the cache and still work.
  check(jo::compilePattern(rp, pattern, opts & 1, env) == 0);

  int len = static_cast<int>(subject.size());
  int flags = (opts >> 1) & 0x0f;
  int from = len ? (opts * 7) % (len + 1) : 0;
  int r = jo::matchPattern(rp, subject.data(), len, from, len, flags, env);
  check(r >= -1 && r <= 1);
  if (r != 1) return 0;
  auto [s, e] = rp.positions[0];
  check(0 <= s && s <= e && e <= len);
  const auto* bytes = reinterpret_cast<const unsigned char*>(subject.data());
  if (env.utf8) check(jo::utf8CharacterStart(bytes, len, s) == s);
  if (flags & jo::RXM_WHOLE) check(s == 0 && e == len);
  for (int g = 1; g <= rp.groups; ++g) {
    auto [gs, ge] = rp.positions[g];
    check((gs < 0 && ge < 0) || (0 <= gs && gs <= ge && ge <= len));
  }
  return 0;
}
