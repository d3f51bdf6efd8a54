// The file cipher and the commands that set its key.
#include "file/cipher.hh"

#include "core/commands.hh"
#include "core/editor.hh"
#include "macro/argument.hh"

namespace jo {
namespace {

// Fixed for ever: files enciphered with other values cannot be read back.
constexpr uint32_t kFoldWidth = 20;
constexpr uint32_t kFoldMask = (1u << kFoldWidth) - 1;
constexpr uint32_t kFoldCarryBits = 0x1f;
constexpr int32_t kCounterLimit = 31991;

// Answers shown as asterisks, kept out of every history.
constexpr unsigned kSecretPrompt = 0x20000 | 0x00040 | 0x00400;

}  // namespace

void cipherReset(CipherState& c, int32_t v) {
  c.state = v;
  c.counter = v;
}

void cipherApply(CipherState& c, char* bytes, size_t count) {
  uint32_t s = static_cast<uint32_t>(c.state);
  int32_t k = c.counter;
  for (size_t i = 0; i < count; ++i) {
    s = (s & kFoldMask) ^ ((s >> kFoldWidth) & kFoldCarryBits);
    uint32_t in = static_cast<unsigned char>(bytes[i]);
    uint32_t out = (s - in) & 0xff;
    if (++k > kCounterLimit) k = 0;
    s = s * 2 + (in ^ out) + static_cast<uint32_t>(k);
    bytes[i] = static_cast<char>(out);
  }
  c.state = static_cast<int32_t>(s);
  c.counter = k;
}

void cipherKey(CipherState& c, std::string_view key) {
  cipherReset(c, 0);
  char b[64];
  while (!key.empty()) {
    size_t n = key.size() < sizeof b ? key.size() : sizeof b;
    key.copy(b, n);
    cipherApply(c, b, n);
    key.remove_prefix(n);
  }
  // The transformed key must not linger on the stack.
  volatile char* v = b;
  for (size_t i = 0; i < sizeof b; ++i) v[i] = 0;
}

int setBufferKey(Editor& ed, Buffer& bp, const std::string_view* key) {
  std::string answer;
  if (key) {
    answer = std::string(*key);
  } else {
    std::string prompt = (bp.hasFile() ? bp.fileName : bp.name) + " password";
    int r = fetchArgument(ed, prompt, kSecretPrompt, answer, 1024);
    if (r < 0) return r;
  }
  if (answer.empty()) {
    bp.cryptKey.assign(bp.cryptKey.size(), '\0');
    bp.cryptKey.clear();
    bp.hasCryptKey = false;
    bp.modes.clear(Mode::Crypt);
  } else {
    bp.cryptKey = answer;
    bp.hasCryptKey = true;
    bp.modes.set(Mode::Crypt);
  }
  answer.assign(answer.size(), '\0');
  forEachWindow(ed, [&](Window& w) {
    if (w.buffer == &bp) w.updateFlags |= UPD_MODE;
  });
  return 1;
}

int keyCipherForBuffer(Editor& ed, Buffer& bp, CipherState& c) {
  if (!bp.hasCryptKey) {
    int r = setBufferKey(ed, bp, nullptr);
    if (r <= 0) return r;
    // An empty answer leaves the file in clear.
    if (!bp.hasCryptKey) return 1;
  }
  cipherKey(c, bp.cryptKey);
  return 1;
}

namespace cmd {

int setEncryptionKey(Editor& ed, int, int) {
  Buffer* bp = ed.curBuffer();
  return bp ? setBufferKey(ed, *bp, nullptr) : 0;
}

}  // namespace cmd
}  // namespace jo
