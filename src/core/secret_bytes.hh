// Bytes that must not reach swap or a core file (file keys and what is
// derived from them): kept in locked, guarded memory and wiped on release.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace jo {

class SecretBytes {
 public:
  SecretBytes() = default;
  SecretBytes(const SecretBytes&) = delete;
  SecretBytes& operator=(const SecretBytes&) = delete;
  SecretBytes(SecretBytes&& o) noexcept : p_(o.p_), n_(o.n_) { o.p_ = nullptr, o.n_ = 0; }
  SecretBytes& operator=(SecretBytes&& o) noexcept;
  ~SecretBytes() { clear(); }

  // False (and empty) when no locked memory could be had.
  [[nodiscard]] bool assign(std::string_view s);
  // n zero bytes.
  [[nodiscard]] bool allocate(size_t n);
  void clear();

  unsigned char* data() { return p_; }
  const unsigned char* data() const { return p_; }
  size_t size() const { return n_; }
  bool empty() const { return n_ == 0; }
  std::string_view view() const { return {reinterpret_cast<const char*>(p_), n_}; }

 private:
  unsigned char* p_ = nullptr;
  size_t n_ = 0;
};

// A sealing key derived from a buffer's password, with the salt and costs it
// was derived for, so that saving again needs no new derivation.
struct SealKey {
  SecretBytes key;  // empty: none derived
  std::array<uint8_t, 16> salt{};
  uint32_t opsLimit = 0;
  uint64_t memLimit = 0;
};

// Wipes memory that held a secret, in a way the compiler keeps.
void wipeBytes(void* p, size_t n);

}  // namespace jo
