// The file cipher and the commands that set its key.
#include "file/cipher.hh"

#include "core/argument_source.hh"
#include "core/commands.hh"
#include "core/editor.hh"
#include "core/out_of_memory.hh"
#include "display/message_line.hh"
#include "file/auto_save.hh"
#include "platform/platform.hh"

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
  wipeBytes(b, sizeof b);
}

void forgetBufferKey(Buffer& bp) {
  bp.cryptKey.clear();
  bp.sealKey.key.clear();
  bp.hasCryptKey = false;
}

int storeBufferKey(Editor& ed, Buffer& bp, std::string_view key) {
  forgetBufferKey(bp);
  // A new key may be meant for another format: $crypt-format decides again.
  bp.cryptFormat = 0;
  if (key.empty()) {
    bp.modes.clear(Mode::Crypt);
  } else {
    // Once a key has been typed, parts of it may sit in freed memory, so
    // core dumps stay off for the rest of the run.
    ed.platform.keepSecretsFromDumps();
    if (!bp.cryptKey.assign(key)) return reportOutOfMemory(ed) - 1;
    bp.hasCryptKey = true;
    bp.modes.set(Mode::Crypt);
  }
  forEachWindow(ed, [&](Window& w) {
    if (w.buffer == &bp) w.updateFlags |= UPD_MODE;
  });
  return 1;
}

int setBufferKey(Editor& ed, Buffer& bp, const std::string_view* key) {
  if (key) return storeBufferKey(ed, bp, *key);
  std::string prompt = (bp.hasFile() ? bp.fileName : bp.name) + " password";
  std::string answer;
  // Room for the longest answer, so the string never moves and leaves a copy behind.
  answer.reserve(1025);
  int r = fetchArgument(ed, prompt, kSecretPrompt, answer, 1024);
  if (r >= 0) r = storeBufferKey(ed, bp, answer);
  wipeBytes(answer.data(), answer.size());
  return r;
}

int keyCipherForBuffer(Editor& ed, Buffer& bp, CipherState& c) {
  if (!bp.hasCryptKey) {
    int r = setBufferKey(ed, bp, nullptr);
    if (r <= 0) return r;
    // An empty answer leaves the file in clear.
    if (!bp.hasCryptKey) return 1;
  }
  cipherKey(c, bp.cryptKey.view());
  return 1;
}

namespace cmd {

int setEncryptionKey(Editor& ed, int, int) {
  Buffer* bp = ed.curBuffer();
  if (!bp) return 0;
  int r = setBufferKey(ed, *bp, nullptr);
  // The file on disk no longer matches the buffer's key: a save must
  // write it, not say there is nothing to save and leave it in clear.
  if (r > 0 && bp->hasFile() && !bp->isInternal() && !bp->hasMode(Mode::Nact) && !bp->hasMode(Mode::Edit)) {
    bp->modes.set(Mode::Edit);
    scheduleAutoSave(ed, *bp);
  }
  return r;
}

}  // namespace cmd
}  // namespace jo
